#include "zoo/view/Occluder.h"

#include "core/maths/LineSeg.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/AttribDecorator.h"
#include "world/characters/CharacterGameObject.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Tovu
{

namespace
{

// The lines of sight to scenery's own triangles are swept this thick: a swept sphere of no
// radius meets nothing.
constexpr float SIGHT_RADIUS = 0.01f;

using SightPoints = std::array<Vec3f, 5>;

// Most of the sphere's outline, a little inside it: a thin trunk that hides only a strip of
// the avatar leaves the rest in sight.
SightPoints PointsOf(const BoundingSphere& sphere)
{
    const float r = sphere.GetRadius() * 0.7f;
    const Vec3f& c = sphere.GetCentre();
    return {c, c + Vec3f(0.0f, r, 0.0f), c - Vec3f(0.0f, r, 0.0f), c + Vec3f(r, 0.0f, 0.0f), c - Vec3f(r, 0.0f, 0.0f)};
}

// A "fade" decorator fades as a whole, by its whole subtree's geometry; other composites pass
// the question down to their children.
void FadeSceneBelow(SolidComponent* node, const Vec3f& eye, const SightPoints& points)
{
    auto* composite = dynamic_cast<SolidComposite*>(node);
    if (!composite) {
        return;
    }
    const auto* decorator = dynamic_cast<const AttribDecorator*>(composite);
    const RCPtr<Attrib> attrib = decorator ? decorator->GetAttrib() : nullptr;
    if (auto* fade = dynamic_cast<FadeAttrib*>(attrib.GetPtr())) {
        const bool across = std::any_of(points.begin(), points.end(), [&](const Vec3f& point) {
            return composite->IntersectsCapsule(LineSeg(eye, point - eye), SIGHT_RADIUS);
        });
        fade->GetFade().SetFading(across);
        return;
    }
    for (int i = 0; i < composite->GetNumChildren(); ++i) {
        FadeSceneBelow(composite->GetChild(i).GetPtr(), eye, points);
    }
}

// Never destroyed: trees of a level that the level server frees at exit, after the statics of
// this file, still leave it.
std::vector<Occluder*>& Occluders()
{
    static std::vector<Occluder*>* const occluders = new std::vector<Occluder*>;
    return *occluders;
}

} // namespace

Occluder::Occluder() { Occluders().push_back(this); }

Occluder::~Occluder()
{
    std::vector<Occluder*>& occluders = Occluders();
    occluders.erase(std::remove(occluders.begin(), occluders.end(), this), occluders.end());
}

void Occluder::Draw()
{
    Engine* engine = Engine::Instance();
    m_fade.Step(engine->GetDeltaTime());
    const float alpha = m_fade.GetAlpha();
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    engine->PushColour(1.0f, 1.0f, 1.0f, alpha);
    if (alpha > 0.0f) {
        SolidGameObject::Draw();
    }
    engine->PopColour();
    TovuGL::PopAttrib();
}

void Occluder::UpdateBoundingSphere(const Matrix& m)
{
    SolidGameObject::UpdateBoundingSphere(m);
    const BoundingSphere* solid = SolidGameObject::GetBoundingSphere();
    m_sphere = solid ? *solid : BoundingSphere();
    // An empty box has no sphere: its corners lie 1000 out.
    if (m_sphere.GetRadius() == 0.0f && m_box.GetXMin() <= m_box.GetXMax()) {
        m_sphere = m_box.GetBoundingSphere();
    }
}

void Occluder::OnPlayerCollision(CharacterGameObject* player)
{
    const BoundingSphere* sphere = player ? player->GetBoundingSphere() : nullptr;
    if (sphere && m_box.IntersectsSphere(*sphere)) {
        SetOpaque(false);
    }
}

void Occluder::SetOpaque(const bool opaque) { m_fade.SetFading(!opaque); }

void Occluder::FadeIfBetween(const Vec3f& eye, const Vec3f& point)
{
    const CollisionVolume* shape = GetOwnCollisionVolume();
    if (shape && shape->GetBoundingBox().IntersectsSegment(eye, point)) {
        SetOpaque(false);
    }
}

void Occluder::FadeThoseHiding(const int roomId, const Vec3f& eye, const BoundingSphere& sphere)
{
    const SightPoints points = PointsOf(sphere);
    for (Occluder* occluder : Occluders()) {
        if (occluder->GetRoomId() != roomId || occluder->GetState() == STATE_REMOVED) {
            continue;
        }
        for (const Vec3f& point : points) {
            occluder->FadeIfBetween(eye, point);
        }
    }
}

void Occluder::FadeSceneryHiding(SolidComponent* const scene, const Vec3f& eye, const BoundingSphere& sphere)
{
    FadeSceneBelow(scene, eye, PointsOf(sphere));
}

void Occluder::MakeAllOpaque()
{
    for (Occluder* occluder : Occluders()) {
        occluder->SetOpaque(true);
    }
}

size_t Occluder::GetCount() { return Occluders().size(); }

} // namespace Tovu
