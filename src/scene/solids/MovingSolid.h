#pragma once

#include "core/maths/Orientation.h"
#include "scene/functions/Function.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu
{

// A scene component that owns one inner solid and moves it every frame: a motion function
// writes the inner solid's orientation in Update. The moving solid's own orientation is its
// fixed placement in its parent; the inner solid's is the animated placement inside it.
//
// Only Draw shows the motion. DrawIfVisible (the way a room's scene is drawn), the collision
// volume and the transforms ignore the inner orientation, so a room shows the solid still where
// it collides. The bounding sphere takes the inner orientation of the moment it is computed;
// Update recomputes neither sphere nor volume: their owner does when it needs the new place.
//
// Its ".move" file (versioned text): the inner solid's file name (loaded by LoadSolidComponent),
// the inner solid's orientation (six floats), the function's name and the function's body.
class MovingSolid : public SolidComponent
{
public:
    MovingSolid() = default;

    // The inner solid cloned, the function shared (one clock for all clones), no last move.
    RCPtr<SolidComponent> Clone() const override;
    void Draw() const override;
    int DrawIfVisible(const Frustum& frustum) const override;
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override;
    // The function moves the inner solid; the change is kept as the last move.
    void Update() override;
    void CalcCollisionVolume(const Matrix& m) override;
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override;
    void ApplyTransform(const Matrix& m) override;
    // The inner solid's sphere under the matrix times the inner orientation.
    void CalcBoundingSphere(const Matrix& m) override;
    // The inner solid's sphere; without one, this component's own sphere of radius 0.
    BoundingSphere* GetBoundingSphere() override;
    // Moves the inner solid's sphere by the last move, so that it follows the motion.
    void DrawBoundingSpheres() const override;
    bool IntersectsCapsule(const LineSeg& seg, float radius) const override;

    RCPtr<SolidComponent> GetSolid() const { return m_solid; }
    // The inner orientation after the last Update minus the one before it (angles not wrapped).
    void GetLastMove(Orientation* out) const { *out = m_lastMove; }

private:
    RCPtr<SolidComponent> m_solid;
    RCPtr<Function> m_function;
    Orientation m_lastMove;
};

} // namespace Tovu
