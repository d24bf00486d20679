#pragma once

#include "core/maths/BoundingBox.h"
#include "core/maths/BoundingSphere.h"
#include "scene/attribs/FadeAttrib.h"
#include "world/objects/SolidGameObject.h"

namespace Tovu
{

class SolidComponent;

// Scenery that turns see-through while the avatar is inside its box, so that the player keeps
// sight of the avatar (trees, houses), and solid again once it has left. Every occluder alive is
// on one list, which owns none of them; the play state makes them all opaque each frame before
// the collision pass decides anew which fade.
class Occluder : public SolidGameObject
{
public:
    // Opaque, alpha 1, minimum alpha 0.1, an empty box; on the list.
    Occluder();
    // Off the list.
    ~Occluder() override;

    // Blended at its alpha, which moves one unit a second towards the minimum while fading and
    // back to 1 while not; nothing drawn at alpha 0.
    void Draw() override;
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    // The solid's sphere; the box's where the solid's has no radius.
    void UpdateBoundingSphere(const Matrix& m) override;
    // Starts fading when the box round the avatar's sphere meets the box (touching is not
    // meeting).
    void OnPlayerCollision(CharacterGameObject* player) override;
    // Opaque: not fading.
    virtual void SetOpaque(bool opaque);
    // While wholly opaque: through a fading one the player sees, and clicks, what lies behind.
    bool StopsClicks() const override { return m_fade.GetAlpha() >= 1.0f; }
    // Starts fading when its own shape's box lies across the line from the eye to the point.
    void FadeIfBetween(const Vec3f& eye, const Vec3f& point);

    void SetBox(const BoundingBox& box) { m_box = box; }
    const BoundingBox& GetBox() const { return m_box; }
    bool IsFading() const { return m_fade.IsFading(); }
    float GetAlpha() const { return m_fade.GetAlpha(); }
    void SetMinAlpha(float alpha) { m_fade.SetMinAlpha(alpha); }

    // Every occluder alive.
    static void MakeAllOpaque();
    // The occluders of the room that stand between the eye and the sphere (across a line from
    // the eye to its centre or to a point near its top, bottom, left or right) start fading, so
    // that scenery in front of the avatar lets the player see it as it does with the avatar
    // inside its box.
    static void FadeThoseHiding(int roomId, const Vec3f& eye, const BoundingSphere& sphere);
    // The same for the see-through parts of a room's scene (its "fade" decorators): each fades
    // while its geometry lies across one of those lines and comes back while none does.
    static void FadeSceneryHiding(SolidComponent* scene, const Vec3f& eye, const BoundingSphere& sphere);
    static size_t GetCount();

private:
    Fade m_fade;
    BoundingBox m_box{1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f};
    BoundingSphere m_sphere;
};

} // namespace Tovu
