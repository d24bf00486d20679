#pragma once

#include "core/maths/Orientation.h"
#include "scene/solids/BillBoard.h"

namespace Tovu
{

// One print of the avatar's trail: a billboard placed where the avatar stood, fading out over
// one second.
class Footprint : public BillBoard
{
public:
    // Unless hidden the print fades by the frame time; at 0 it hides.
    void Update() override;
    // Nothing while hidden; otherwise the billboard at its place under its alpha.
    void Draw() const override;

    // Shown at o under alpha 1.
    void Place(const Orientation& o);
    bool IsHidden() const { return m_hidden; }
    float GetAlpha() const { return m_alpha; }
    const Orientation& GetPlace() const { return m_place; }

private:
    Orientation m_place;
    float m_alpha = 0.0f;
    bool m_hidden = true;
};

} // namespace Tovu
