/*
 * Runs a character's movement, animation, lean, tint, shadow and collision shape, and loads and
 * saves its setup. Update moves it through the controller, while UpdatePhysics picks an animation
 * from speed and turn rate, advances the meshes and adjusts the tint and lean that Draw applies.
 * The state gates parts of this: a held character skips Update, and a dying or fading one casts no
 * shadow and offers no collision volume.
 */
#include "world/characters/CharacterGameObject.h"

#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "core/base/Tolerance.h"
#include "render/models/Character.h"
#include "render/models/CharacterManager.h"
#include "render/models/CharacterMd2.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/shadows/Shadow.h"
#include "scene/solids/SolidComponent.h"
#include "world/characters/CharacterControl.h"
#include "world/objects/CollisionCandidates.h"
#include "world/objects/GameObjectLevel.h"
#include "world/objects/PlayerMessage.h"

#include <climits>
#include <cmath>

namespace Tovu
{

namespace
{

// Turn rates beyond this lean the character.
constexpr float LEAN_TURN_RATE = 5.0f;
// A lean this close to upright snaps to it.
constexpr float LEAN_SNAP = 0.1f;
// The own volume is gathered from everything of the solid.
constexpr float WHOLE_SOLID = 1000.0f;

} // namespace

CharacterGameObject::CharacterGameObject()
{
    m_lastGatherCentre = Vec3f(0.0f, 0.0f, 0.0f);
    SetController(new CharacterControl);
}

CharacterGameObject::~CharacterGameObject() = default;

// Replaces the mesh list with a count followed by that many names, the layout Save writes. A
// failure part-way returns false with the meshes read so far still in the list.
bool CharacterGameObject::Load(File& file)
{
    ClearMeshes();
    int count = 0;
    if (!file.GetInteger(&count, 0, INT_MAX)) {
        file.ReportError("Expected number of meshes.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string id;
        if (!file.GetDataLine(&id)) {
            file.ReportError("Expected mesh name.");
            return false;
        }
        const RCPtr<Character> mesh = CharacterManager::Instance()->GetCharacter(id);
        if (!mesh) {
            file.ReportError("Bad mesh name: " + id);
            return false;
        }
        AddMesh(mesh);
    }
    return true;
}

bool CharacterGameObject::Save(File& file) const
{
    file.WriteComment("// no of meshes");
    file.WriteInteger(static_cast<int>(m_meshes.size()));
    for (const RCPtr<Character>& mesh : m_meshes) {
        file.WriteString(mesh->GetName());
    }
    return !file.HasError();
}

void CharacterGameObject::ReceiveMessage(const Message& message)
{
    const int code = message.GetCode();
    if (!IsPlayerMessage(code)) {
        FreeMovingGameObject::ReceiveMessage(message);
        return;
    }
    // The cast gives null for a message that carries only a player code. A jump needs no data and
    // works regardless, while the speed and turn-rate setters need the full message. Other player
    // codes end here and do not reach the base class.
    const auto* player = dynamic_cast<const PlayerMessage*>(&message);
    if (code == PlayerMessage::JUMP) {
        Jump();
    } else if (code == PlayerMessage::SET_SPEED && player) {
        SetSpeedFromMessage(*player);
    } else if (code == PlayerMessage::SET_TURN_RATE && player) {
        SetTurnRateFromMessage(*player);
    }
}

void CharacterGameObject::UpdateBoundingSphere(const Matrix& /*m*/)
{
    m_boundingSphere.SetRadius(m_sphereRadius);
    // The heading's sine and cosine carry the centre forward with the character. With sine 0,
    // cosine 1 and offsets of 0.5, the centre lies 0.5 further along z and unmoved in x.
    m_boundingSphere.SetCentre(Vec3f(m_orientation.GetX() + static_cast<float>(m_headingSine) * m_sphereXOffset,
                                     m_orientation.GetY() + m_sphereYOffset,
                                     m_orientation.GetZ() + static_cast<float>(m_headingCosine) * m_sphereZOffset));
}

void CharacterGameObject::Update()
{
    if (GetState() == STATE_HELD) {
        return;
    }
    FreeMovingGameObject::Update();
    // Read after the base Update, so the distance below measures the controller's move alone.
    const float oldX = m_orientation.GetX();
    const float oldZ = m_orientation.GetZ();
    RunController();
    const float dx = m_orientation.GetX() - oldX;
    const float dz = m_orientation.GetZ() - oldZ;
    const float moved = std::sqrt(dx * dx + dz * dz);
    const float dt = Engine::Instance()->GetDeltaTime();
    // Stuck means covering less than half the distance the speed asks for. At speed 4 and a frame
    // of 0.05 s that distance is 0.2, so a move of 0.08 counts, as 0.16 is below 0.2. Standing and
    // backward movement do not count, and height is left out.
    CountStuck(m_speed > 0.0f && moved * 2.0f < dt * m_speed);
}

void CharacterGameObject::UpdatePhysics()
{
    static const float walkLimit = Engine::Instance()->GetConfigFloat("walk_limit");
    // Without a mesh there is no one-shot animation to wait for.
    const bool repeating = m_meshes.empty() || m_meshes[0]->IsAnimRepeating();
    const float s = m_speed;
    // Any backward speed beyond the tolerance walks, however fast. Walking, running and idling
    // wait until the first mesh's animation is a repeating one, so a one-shot animation is not cut
    // short by them.
    if ((s > TOLERANCE && s <= walkLimit) || s < -TOLERANCE) {
        if (repeating) {
            SetAnimWalk();
        }
    } else if (s > walkLimit) {
        if (repeating) {
            SetAnimRun();
        }
    } else if (std::fabs(m_turnRate) > TOLERANCE) {
        PlayTurnAnim();
    } else if (repeating) {
        PlayIdleAnim();
    }
    ForEachMesh(&Character::Update);
    FreeMovingGameObject::UpdatePhysics();
    m_painTime -= Engine::Instance()->GetDeltaTime();
    // Once the time has run out, this restores white and sets the timer back to 0, so it does not
    // sink further with each frame.
    if (!(m_painTime > 0.0f)) {
        SetTint(0.0f, 1.0f, 1.0f, 1.0f);
    }
    UpdateLean();
}

// Leans against the sign of the turn rate and returns towards upright when the rate is small. The
// limit is tested before the step, so the lean can pass it by less than one step: with a limit of
// 10 and a step of 0.4, 9.9 becomes 10.3.
void CharacterGameObject::UpdateLean()
{
    const float step = Engine::Instance()->GetDeltaTime() * m_leanSpeed;
    if (m_turnRate > LEAN_TURN_RATE) {
        if (m_lean > -m_maxLean) {
            m_lean -= step;
        }
    } else if (m_turnRate < -LEAN_TURN_RATE) {
        if (m_lean < m_maxLean) {
            m_lean += step;
        }
    } else if (m_lean > LEAN_SNAP) {
        m_lean -= step;
        // Also catches a step that crosses zero. A lean of 0.3 less a step of 0.5 is -0.2, which
        // becomes 0 instead of swinging to the other side.
        if (!(m_lean > LEAN_SNAP)) {
            m_lean = 0.0f;
        }
    } else if (m_lean < -LEAN_SNAP) {
        m_lean += step;
        if (!(m_lean < -LEAN_SNAP)) {
            m_lean = 0.0f;
        }
    }
}

// The pops mirror the pushes in reverse order, so the caller gets its lighting, colour and matrix
// back. The lean is applied inside the character's orientation, and to the drawing alone: the
// bounding sphere and collision volume do not tilt.
void CharacterGameObject::Draw()
{
    Engine* engine = Engine::Instance();
    TovuGL::PushAttrib(TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::PushMatrix();
    DrawOrientation(m_orientation);
    engine->PushColour(m_tint[0], m_tint[1], m_tint[2], 1.0f);
    TovuGL::PushMatrix();
    TovuGL::RotateZ(m_lean);
    CharacterMd2::DrawInOrder(m_meshes);
    TovuGL::PopMatrix();
    engine->PopColour();
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
}

void CharacterGameObject::DrawShadow()
{
    const int state = GetState();
    if (state == STATE_REMOVED || state == STATE_DYING || state == STATE_FADING || !m_shadow ||
        !(m_shadowSize > 0.0f)) {
        return;
    }
    DrawShadowOnFloors(*m_shadow, m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ(), m_shadowSize,
                       &m_shadowGround);
}

// Adds the height polygons of nearby obstacles to the ground the base class gathers, so the shadow
// can fall on them too.
void CharacterGameObject::GatherShadowGround(const BoundingSphere& region, CollisionVolume* const ground)
{
    FreeMovingGameObject::GatherShadowGround(region, ground);
    const GameObjectLevel* level = GetLevel();
    if (!level) {
        return;
    }
    std::vector<VisibleGameObject*> candidates;
    CollisionCandidates::Find(level->GetId(), level->GetCurrentRoomId(), region, &candidates);
    for (VisibleGameObject* other : candidates) {
        const CollisionVolume* volume = other->GetOwnCollisionVolume();
        const BoundingSphere* sphere = other->GetBoundingSphere();
        // Leaving out the character itself keeps its shadow off its own volume. Dying and fading
        // characters return no volume and so drop out here.
        if (other != this && volume && sphere && sphere->Intersects(region) && IsObstacle(*other)) {
            ground->MergeHeightPolys(*volume);
        }
    }
}

// Callers must allow for null, as GatherShadowGround does. Otherwise the pointer is to a member
// and must not outlive the character.
CollisionVolume* CharacterGameObject::GetOwnCollisionVolume()
{
    const int state = GetState();
    if (state == STATE_DYING || state == STATE_FADING) {
        return nullptr;
    }
    return &m_ownVolume;
}

// Places the solid at the character's orientation, recalculates it with the matching matrix and
// then collects the result. The order matters: collecting before CalcCollisionVolume would take
// the previous placement. Without a solid the own volume stays as it is.
void CharacterGameObject::RecalcOwnCollisionVolume()
{
    if (!m_collisionSolid) {
        return;
    }
    m_collisionSolid->GetOrientation() = m_orientation;
    Matrix m;
    m.SetIdentity();
    m_orientation.ApplyToMatrix(&m);
    m_collisionSolid->CalcCollisionVolume(m);
    m_ownVolume.Clear();
    m_collisionSolid->CollectCollisionVolume(&m_ownVolume, BoundingSphere(Vec3f(0.0f, 0.0f, 0.0f), WHOLE_SOLID));
}

void CharacterGameObject::PlayIdleAnim() { SetAnimStand(); }

void CharacterGameObject::PlayTurnAnim() { SetAnimTurn(); }

void CharacterGameObject::AddMesh(const RCPtr<Character>& mesh)
{
    // Null meshes are kept out of the list, so the loops over it can dereference each entry
    // without a test.
    if (mesh) {
        m_meshes.push_back(mesh);
    }
}

void CharacterGameObject::ClearMeshes() { m_meshes.clear(); }

// Takes a pointer to a member function so that one loop serves the animation setters, the update
// and the pain animation. An empty list does nothing.
void CharacterGameObject::ForEachMesh(void (Character::*operation)())
{
    for (const RCPtr<Character>& mesh : m_meshes) {
        (mesh.GetPtr()->*operation)();
    }
}

void CharacterGameObject::SetAnimDeath() { ForEachMesh(&Character::SetAnimDeath); }
void CharacterGameObject::SetAnimStand() { ForEachMesh(&Character::SetAnimStand); }
void CharacterGameObject::SetAnimWalk() { ForEachMesh(&Character::SetAnimWalk); }
void CharacterGameObject::SetAnimRun() { ForEachMesh(&Character::SetAnimRun); }
void CharacterGameObject::SetAnimJump() { ForEachMesh(&Character::SetAnimJump); }
void CharacterGameObject::SetAnimTurn() { ForEachMesh(&Character::SetAnimTurn); }

void CharacterGameObject::SetBoundingSphereParams(const float radius, const float xOffset, const float yOffset,
                                                  const float zOffset)
{
    m_sphereRadius = radius;
    m_sphereXOffset = xOffset;
    m_sphereYOffset = yOffset;
    m_sphereZOffset = zOffset;
}

void CharacterGameObject::SetTint(const float painTime, const float r, const float g, const float b)
{
    m_painTime = painTime;
    m_tint[0] = r;
    m_tint[1] = g;
    m_tint[2] = b;
}

// The red tint lasts until UpdatePhysics has counted the time down: with a setting of 0.5, about
// half a second. Another call meanwhile starts the time afresh.
void CharacterGameObject::Pain()
{
    SetTint(Engine::Instance()->GetConfigFloat("character_pain_time"), 1.0f, 0.0f, 0.0f);
    ForEachMesh(&Character::SetAnimPain);
}

// Raises the character at once by 1 unit, or by 0.5 when a wall blocks the full lift, and then
// marks it as falling. If both sweeps of the bounding sphere hit a wall, nothing changes and no
// sound plays. The falling test stops a second jump in mid-air.
void CharacterGameObject::Jump()
{
    if (m_falling) {
        return;
    }
    const BoundingSphere from = m_boundingSphere;
    const auto raised = [&from](const float h) {
        BoundingSphere to = from;
        to.SetCentre(from.GetCentre() + Vec3f(0.0f, h, 0.0f));
        return to;
    };
    float lift = 1.0f;
    if (CharacterControl::HitsWall(this, from, raised(lift))) {
        lift = 0.5f;
        if (CharacterControl::HitsWall(this, from, raised(lift))) {
            return;
        }
    }
    SetFalling(true);
    SetHeight(GetHeight() + lift);
    Engine* engine = Engine::Instance();
    engine->PlayWav(engine->GetConfigValue("wav_jump"), 1.0f);
    SetAnimJump();
}

bool CharacterGameObject::LoadCollisionVolumeName(File* file)
{
    std::string name;
    if (!file->GetDataLine(&name)) {
        file->ReportError("Expected collision volume name.");
        return false;
    }
    const RCPtr<SolidComponent> solid = LoadSolidComponent(name);
    // Returning before SetCollisionSolid leaves the present solid in place when the name cannot be
    // loaded.
    if (!solid) {
        file->ReportError("Bad collision volume name.");
        return false;
    }
    SetCollisionSolid(solid);
    return true;
}

bool CharacterGameObject::SaveCollisionVolumeName(File* file) const
{
    file->WriteComment("// collision vol name");
    file->WriteString(m_collisionSolid ? m_collisionSolid->GetName() : std::string());
    return !file->HasError();
}

bool CharacterGameObject::LoadBoundingSpheres(File* file)
{
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected number of bounding spheres.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        float radius = 0.0f;
        float yOffset = 0.0f;
        float xzOffset = 0.0f;
        if (!file->GetFloat(&radius) || !file->GetFloat(&yOffset) || !file->GetFloat(&xzOffset)) {
            file->ReportError("Failed to load bounding sphere.");
            return false;
        }
        // Each sphere overwrites the one before, so of three in the file the third remains, and a
        // count of 0 keeps the present values. The file's order is radius, y, then one value for
        // both x and z, unlike the parameter order here.
        SetBoundingSphereParams(radius, xzOffset, yOffset, xzOffset);
    }
    return true;
}

bool CharacterGameObject::SaveBoundingSpheres(File* file) const
{
    file->WriteComment("// No of bounding spheres");
    // One set of sphere values is held, so the count is fixed at 1, which LoadBoundingSpheres
    // reads back as a single pass.
    file->WriteInteger(1);
    file->WriteComment("// Sphere radius, y offset, x/z offset");
    file->WriteFloat(m_sphereRadius);
    file->WriteFloat(m_sphereYOffset);
    file->WriteFloat(m_sphereXOffset);
    return !file->HasError();
}

} // namespace Tovu
