#pragma once

#include "world/play/PlayerScreen.h"

namespace Tovu
{

// A viewport of the play state: the play state owns it and draws its scene and overlay.
class RoadScreen : public PlayerScreen
{
};

} // namespace Tovu
