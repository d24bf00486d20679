#pragma once

namespace Tovu
{

// The keys held down with a mouse button: a camera turns or zooms with them held.
struct MouseModifiers {
    bool ctrl = false;
    bool shift = false;
};

} // namespace Tovu
