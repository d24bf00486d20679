/*
 * Measures solid geometry in two ways: AddSolid walks the tree and grows a box from leaf meshes,
 * while GetSolidWidth measures the collision volume that the component itself collects.
 */
#include "scene/solids/SolidBounds.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Matrix.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeaf.h"

namespace Tovu
{

void AddSolid(BoundingBox* box, const SolidComponent& solid)
{
    // Classes derived from these two match as well.
    if (const auto* leaf = dynamic_cast<const SolidLeaf*>(&solid)) {
        AddSolidLeaf(box, *leaf);
    } else if (const auto* composite = dynamic_cast<const SolidComposite*>(&solid)) {
        AddSolidComposite(box, *composite);
    }
}

void AddSolidLeaf(BoundingBox* box, const SolidLeaf& leaf)
{
    if (leaf.IsSolid()) {
        leaf.AddToBoundingBox(box, Matrix::Identity());
    }
}

void AddSolidComposite(BoundingBox* box, const SolidComposite& composite)
{
    for (int i = 0; i < composite.GetNumChildren(); ++i) {
        const RCPtr<SolidComponent> child = composite.GetChild(i);
        if (child) {
            AddSolid(box, *child);
        }
    }
}

float GetSolidWidth(SolidComponent* solid)
{
    const Matrix identity = Matrix::Identity();
    // The sphere comes first because collecting tests it against the region. Both caches are left
    // in identity space, so a placed component needs them computed again.
    solid->CalcBoundingSphere(identity);
    solid->CalcCollisionVolume(identity);
    CollisionVolume volume;
    solid->CollectCollisionVolume(&volume, BoundingSphere(Vec3f(0.0f, 0.0f, 0.0f), 1000.0f));
    const BoundingBox& box = volume.GetBoundingBox();
    const float width = box.GetXMax() - box.GetXMin();
    // An x range of -2 to 3 gives 5; a maximum below the minimum gives 0.
    return width < 0.0f ? 0.0f : width;
}

} // namespace Tovu
