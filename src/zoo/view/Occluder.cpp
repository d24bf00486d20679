#include "zoo/view/Occluder.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"

#include <algorithm>
#include <vector>

namespace Tovu
{

namespace
{

// One unit of alpha a second.
constexpr float FADE_SPEED = 1.0f;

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
    const float step = FADE_SPEED * Engine::Instance()->GetDeltaTime();
    if (m_fading) {
        m_alpha = std::max(m_minAlpha, m_alpha - step);
    } else {
        m_alpha = std::min(1.0f, m_alpha + step);
    }
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    Engine* engine = Engine::Instance();
    engine->PushColour(1.0f, 1.0f, 1.0f, m_alpha);
    if (m_alpha > 0.0f) {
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

void Occluder::SetOpaque(const bool opaque) { m_fading = !opaque; }

void Occluder::FadeIfBetween(const Vec3f& eye, const Vec3f& point)
{
    const CollisionVolume* shape = GetOwnCollisionVolume();
    if (shape && shape->GetBoundingBox().IntersectsSegment(eye, point)) {
        SetOpaque(false);
    }
}

void Occluder::FadeThoseHiding(const int roomId, const Vec3f& eye, const BoundingSphere& sphere)
{
    // Most of the sphere's outline, a little inside it: a thin trunk that hides only a strip of
    // the avatar leaves the rest in sight.
    const float r = sphere.GetRadius() * 0.7f;
    const Vec3f& c = sphere.GetCentre();
    const Vec3f points[] = {c, c + Vec3f(0.0f, r, 0.0f), c - Vec3f(0.0f, r, 0.0f), c + Vec3f(r, 0.0f, 0.0f),
                            c - Vec3f(r, 0.0f, 0.0f)};
    for (Occluder* occluder : Occluders()) {
        if (occluder->GetRoomId() != roomId || occluder->GetState() == STATE_REMOVED) {
            continue;
        }
        for (const Vec3f& point : points) {
            occluder->FadeIfBetween(eye, point);
        }
    }
}

void Occluder::MakeAllOpaque()
{
    for (Occluder* occluder : Occluders()) {
        occluder->SetOpaque(true);
    }
}

size_t Occluder::GetCount() { return Occluders().size(); }

} // namespace Tovu
