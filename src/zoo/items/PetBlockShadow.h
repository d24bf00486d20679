#pragma once

#include "core/maths/BoundingBox.h"
#include "scene/shadows/DecalShadow.h"

namespace Tovu
{

// Where a carried block will go: the rectangle of its placement box on the ground, drawn with
// the block's stripe texture repeating once a unit, at full strength whatever the height.
class PetBlockShadow : public DecalShadow
{
public:
    // The placement box's corners on the ground.
    void MakeOutline() override;
    // The stripes repeat once per unit of world space, whatever the size.
    void GetTexCoords(float centreX, float centreZ, float pointX, float pointZ, float size, float* u,
                      float* v) override;
    // Always 1.
    void SetAlphaFromHeight(float casterHeight, float groundHeight) override;

    // The outline the next rebuild cuts.
    void SetPlacementBox(const BoundingBox& box) { m_box = box; }

private:
    BoundingBox m_box;
};

} // namespace Tovu
