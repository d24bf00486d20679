#pragma once

#include "core/maths/Orientation.h"
#include "zoo/items/Footprint.h"

#include <array>

namespace Tovu
{

// The ring of fading prints an avatar leaves behind it. Each avatar owns its own trail and
// hands it its own place every frame; when all prints are in use the oldest is taken again.
class FootprintTrail
{
public:
    static constexpr int PRINT_COUNT = 100;

    // Every print loads the billboard of "pet-trail-bb"; false at the first that fails.
    bool Load();
    // The prints fade; a new one falls at the owner's place (1.0 higher) when more than 0.05 s
    // passed since the last and the owner moved or turned.
    void Update(const Orientation& owner);
    // Every print, without depth writes.
    void Draw() const;

    const Footprint& GetPrint(int i) const { return m_prints[static_cast<size_t>(i)]; }
    int GetNextIndex() const { return m_next; }

private:
    std::array<Footprint, PRINT_COUNT> m_prints;
    int m_next = 0;
    float m_timer = 0.0f;
    Orientation m_last;
};

} // namespace Tovu
