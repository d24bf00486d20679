/*
 * Runs the current room of one level: StartLevel takes the level, enters its room and settles who
 * stands on which platform; after that Update moves the room on and the draw methods show it.
 * Walks that call into objects use snapshots of counted references, because such calls can change
 * the Engine's map. The sky is handled in two halves: DrawSky notes the view and colour early, and
 * DrawBackdrop draws with them later. A null m_level is accepted and makes the walks empty.
 */
#include "world/play/EngineRunningBase.h"

#include "core/maths/Frustum.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/shadows/ShadowBatch.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/CollisionCandidates.h"
#include "world/play/DayNightSkyBase.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/objects/Platform.h"
#include "world/levels/Room.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tovu
{

namespace
{

VisibleGameObject* AsVisible(GameObject* object)
{
    return object->IsVisible() ? KindCast<VisibleGameObject>(object) : nullptr;
}

} // namespace

EngineRunningBase::~EngineRunningBase()
{
    m_level = nullptr;
}

RCPtr<Level> EngineRunningBase::GetLevel() const
{
    return m_level;
}

void EngineRunningBase::StartLevel()
{
    m_level = LevelServer::Instance()->GetCurrentLevel();
    if (!m_level) {
        return;
    }
    SetRoom(m_level->GetCurrentRoomId());
    FindPlatforms();
}

void EngineRunningBase::SetRoom(int roomId)
{
    if (!m_level) {
        return;
    }
    // Made current before the hooks run, so an OnEnterRoom that asks the level for its room gets
    // the new one.
    m_level->SetCurrentRoom(roomId);
    for (const RCPtr<GameObject>& object : SnapshotObjectsIn(roomId)) {
        object->SetLevel(m_level.GetPtr());
        object->OnEnterRoom();
    }
}

std::vector<RCPtr<GameObject>> EngineRunningBase::SnapshotRoomObjects() const
{
    return m_level ? SnapshotObjectsIn(m_level->GetCurrentRoomId()) : std::vector<RCPtr<GameObject>>();
}

// The references in the result keep each object alive while the caller walks it, even if it is
// erased meanwhile. Being alive does not mean being still filed; IsStillInRoom answers that.
std::vector<RCPtr<GameObject>> EngineRunningBase::SnapshotObjectsIn(int roomId) const
{
    std::vector<RCPtr<GameObject>> objects;
    // Negative rooms (a level without a current room, the camera room) are no room to walk.
    if (!m_level || roomId < 0) {
        return objects;
    }
    const Engine::GameObjectMap& filed = Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), roomId);
    objects.reserve(filed.size());
    for (const auto& [id, recipient] : filed) {
        if (GameObject* object = AsGameObject(recipient.GetPtr())) {
            objects.push_back(object);
        }
    }
    return objects;
}

bool EngineRunningBase::IsStillInRoom(const GameObject* object) const
{
    if (!m_level || m_level->GetCurrentRoomId() < 0) {
        return false;
    }
    const Engine::GameObjectMap& filed =
        Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), m_level->GetCurrentRoomId());
    // Both id and pointer must match, since the id alone would also accept another object filed
    // under it later. The caller must hold a reference, because the object is read for its id even
    // when it has been erased.
    const auto it = filed.find(object->GetId());
    return it != filed.end() && it->second.GetPtr() == object;
}

void EngineRunningBase::Update()
{
    EngineState::Update();
    for (const RCPtr<ControlStyle>& style : m_controlStyles) {
        style->Update();
    }
    const RCPtr<DayNightSkyBase> sky = Engine::Instance()->GetSky();
    if (sky) {
        sky->Update();
    }
    if (m_level) {
        const RCPtr<SolidComponent> scene = m_level->GetCurrentScene();
        if (scene) {
            scene->Update();
        }
    }
    UpdateGameObjects();
}

void EngineRunningBase::UpdateGameObjects()
{
    // Updates may erase objects, move them to another room or restart the level, so the room's
    // map is walked through a snapshot and each object checked before it is updated.
    const std::vector<RCPtr<GameObject>> objects = SnapshotRoomObjects();
    // Holding the old level makes the comparisons below reliable: its address cannot be reused by
    // a new level while this reference lasts.
    const RCPtr<Level> level = m_level;
    for (const RCPtr<GameObject>& object : objects) {
        if (m_level != level || !IsStillInRoom(object.GetPtr())) {
            continue;
        }
        // Platforms move in a pass of their own, so that riders updated in the second pass follow
        // this frame's platform position.
        if (KindCast<Platform>(object.GetPtr()) &&
            object->GetState() != GameObject::STATE_REMOVED) {
            object->Update();
        }
    }
    if (!level) {
        return;
    }
    CollisionCandidates::Scope candidates(level->GetId(), level->GetCurrentRoomId());
    for (const RCPtr<GameObject>& object : objects) {
        if (m_level != level || !IsStillInRoom(object.GetPtr()) ||
            KindCast<Platform>(object.GetPtr())) {
            continue;
        }
        VisibleGameObject* visible = AsVisible(object.GetPtr());
        if (!visible) {
            object->Update();
        } else if (object->GetState() != GameObject::STATE_REMOVED) {
            // The surroundings are gathered before the update, so that the movement in it collides
            // with the geometry round where the object stands now.
            visible->RecalcCollisionVolume();
            object->Update();
            candidates.Moved(visible);
        }
    }
}

RCPtr<GameObject> EngineRunningBase::TakeCollisionTurn(int* cursor) const
{
    // Nothing runs while the room's map is read here, so it is walked as it is, with no copy
    // each frame.
    GameObject* second = nullptr;
    if (m_level && m_level->GetCurrentRoomId() >= 0) {
        int count = 0;
        for (const auto& [id, recipient] :
             Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), m_level->GetCurrentRoomId())) {
            GameObject* object = AsGameObject(recipient.GetPtr());
            if (!object) {
                continue;
            }
            // The first id not below the cursor wins, which relies on the map's ascending ids.
            // With ids 3, 7 and 9 and the cursor at 0, successive turns give 3, 7 and 9, then 7 as
            // the cursor wraps to 0, then 3 again.
            if (object->GetId() >= *cursor) {
                *cursor = object->GetId() + 1;
                return RCPtr<GameObject>(object);
            }
            if (++count == 2) {
                second = object;
            }
        }
    }
    // Past the last id: start again, the first object coming at the next turn.
    *cursor = 0;
    return RCPtr<GameObject>(second);
}

void EngineRunningBase::CollideWithRoom(GameObject* object, const std::function<void(GameObject*)>& nearby)
{
    // Collisions may erase objects, move them to another room (portals) or change the room or
    // the level, so the others are walked through a snapshot and each checked at its turn.
    const RCPtr<GameObject> held = object;
    const RCPtr<Level> level = m_level;
    const int roomId = m_level ? m_level->GetCurrentRoomId() : -1;
    for (const RCPtr<GameObject>& other : SnapshotRoomObjects()) {
        if (m_level != level || m_level->GetCurrentRoomId() != roomId || !IsStillInRoom(object) ||
            IsOutOfPlay(*object)) {
            return;
        }
        if (other == held || !IsStillInRoom(other.GetPtr())) {
            continue;
        }
        // The callback runs before the other's state is tested, so it also receives objects that
        // are removed or dying, and a change it makes to that state counts in the test.
        if (nearby) {
            nearby(other.GetPtr());
        }
        if (!IsOutOfPlay(*other) && object->Intersects(other.GetPtr())) {
            object->OnCollision(other.GetPtr());
        }
    }
}

bool EngineRunningBase::IsOutOfPlay(const GameObject& object)
{
    return object.GetState() == GameObject::STATE_REMOVED || object.GetState() == GameObject::STATE_DYING;
}

void EngineRunningBase::DrawScene()
{
    SetUpViewAndLights();
    DrawSceneObjects();
    // The sky set pending during PreDraw is drawn here at the latest, once the room's depth is in
    // place.
    TovuGL::DrawPendingBackdrop();
}

void EngineRunningBase::SetUpViewAndLights()
{
    PreDraw();
    if (!m_level) {
        return;
    }
    if (IsCurrentRoomIndoors()) {
        m_level->ApplyRoomLighting();
    } else {
        const RCPtr<DayNightSkyBase> sky = Engine::Instance()->GetSky();
        if (sky) {
            sky->ApplyLighting();
        }
    }
}

void EngineRunningBase::PreDraw()
{
    if (Camera* camera = GetCamera()) {
        camera->Update();
    }
    DrawSkyAndView();
}

void EngineRunningBase::DrawSkyAndView()
{
    Camera* camera = GetCamera();
    // The rotation is on the stack only while DrawSky reads the matrix. The camera's full view is
    // applied after the pop, which keeps its position out of the sky's matrix.
    TovuGL::PushMatrix();
    if (camera) {
        camera->ApplyRotation();
    }
    DrawSky();
    TovuGL::PopMatrix();
    if (camera) {
        camera->Draw();
    }
}

void EngineRunningBase::DrawSky()
{
    // Indoors too: a room open to the sky, as the hall is, would show a black void over its walls.
    if (!m_level) {
        return;
    }
    // No sky until the game installs one: the room is drawn against the clear colour.
    if (!Engine::Instance()->GetSky()) {
        return;
    }
    // Copied now because the caller pops this matrix as soon as the method returns, and the
    // current colour may differ when DrawBackdrop runs.
    TovuGL::GetMatrix(TovuGL::MODELVIEW, m_skyView);
    m_skyColour = Engine::Instance()->GetColour();
    TovuGL::SetPendingBackdrop(this);
}

void EngineRunningBase::DrawBackdrop()
{
    const RCPtr<DayNightSkyBase> sky = Engine::Instance()->GetSky();
    if (!sky) {
        return;
    }
    Engine* engine = Engine::Instance();
    // This can run in the middle of the scene, so the matrix and colour current at that moment are
    // put back afterwards.
    TovuGL::PushMatrix();
    TovuGL::LoadMatrix(m_skyView);
    engine->PushAbsoluteColour(m_skyColour.r, m_skyColour.g, m_skyColour.b, m_skyColour.a);
    sky->Draw();
    engine->PopColour();
    TovuGL::PopMatrix();
}

bool EngineRunningBase::IsCurrentRoomIndoors() const
{
    return m_level && m_level->IsCurrentRoomIndoors();
}

void EngineRunningBase::DrawSceneObjects()
{
    UpdateFrustum(Frustum::Instance());
    DrawRoomObjects();
}

void EngineRunningBase::DrawRoom()
{
    m_polygonCount = m_level ? m_level->DrawRoom() : 0;
}

void EngineRunningBase::DrawRoomObjects()
{
    DrawRoom();
    // Objects with the second-pass flag are drawn by neither call here, though DrawShadows does
    // include them.
    DrawGameObjects({.drawLast = false, .secondPass = false});
    DrawShadows();
    DrawGameObjects({.drawLast = true, .secondPass = false});
}

void EngineRunningBase::DrawGameObjects(const DrawFlags flags, const PassPart part)
{
    const Frustum& frustum = *Frustum::Instance();
    // Collected aside because REST still reads m_drawnEarly during the walk. ALL and REST add
    // nothing to it, so the assignment at the end empties the member after them.
    std::vector<int> drawnEarly;
    for (const RCPtr<GameObject>& object : SnapshotRoomObjects()) {
        VisibleGameObject* visible = AsVisible(object.GetPtr());
        if (!visible || object->IsDrawLast() != flags.drawLast || object->IsSecondPass() != flags.secondPass ||
            object->GetState() == GameObject::STATE_REMOVED) {
            continue;
        }
        if (part == PassPart::OPAQUE_FIRST && !(visible->HasSteadyOpacity() && visible->DrewOpaque())) {
            continue;
        }
        // The list is searched rather than DrewOpaque asked again, because the early draw may have
        // changed that answer: an object that turned out see-through would otherwise be drawn
        // twice.
        if (part == PassPart::REST && std::binary_search(m_drawnEarly.begin(), m_drawnEarly.end(), object->GetId())) {
            continue;
        }
        if (part == PassPart::OPAQUE_FIRST) {
            drawnEarly.push_back(object->GetId());
        }
        BeforeDrawingObject(*visible);
        const TovuGL::DrawCounts before = TovuGL::GetDrawCounts();
        TovuGL::PushMatrix();
        visible->DrawIfInFrustum(frustum);
        TovuGL::PopMatrix();
        const TovuGL::DrawCounts after = TovuGL::GetDrawCounts();
        // An object that drew nothing leaves the counts alone and keeps its earlier answer. If
        // draws goes from 10 to 13 while seeThrough stays at 2, the object counts as opaque; if
        // seeThrough reaches 3, it does not.
        if (after.draws != before.draws) {
            visible->SetDrewOpaque(after.seeThrough == before.seeThrough);
        }
    }
    // Ids come in id order.
    m_drawnEarly = std::move(drawnEarly);
}

void EngineRunningBase::DrawShadows()
{
    const Frustum& frustum = *Frustum::Instance();
    ShadowBatch* batch = ShadowBatch::Instance();
    batch->Begin();
    for (const RCPtr<GameObject>& object : SnapshotRoomObjects()) {
        VisibleGameObject* visible = AsVisible(object.GetPtr());
        if (!visible || object->GetState() == GameObject::STATE_REMOVED) {
            continue;
        }
        const BoundingSphere* sphere = object->GetBoundingSphere();
        if (sphere && frustum.Contains(*sphere)) {
            visible->DrawShadow();
        }
    }
    batch->End();
}

void EngineRunningBase::FindPlatforms()
{
    const std::vector<RCPtr<GameObject>> objects = SnapshotRoomObjects();
    // Two rounds are needed: SetPlatform looks at the candidate's own volume, so the volumes are
    // rebuilt before the first pairing. Old platforms are dropped in the first round, even where
    // no new one is found.
    std::vector<VisibleGameObject*> visibles;
    std::vector<Platform*> platforms;
    for (const RCPtr<GameObject>& object : objects) {
        if (VisibleGameObject* visible = AsVisible(object.GetPtr())) {
            visible->SetPlatform(nullptr);
            visible->RecalcOwnCollisionVolume();
            visibles.push_back(visible);
        }
        if (Platform* platform = KindCast<Platform>(object.GetPtr())) {
            platforms.push_back(platform);
        }
    }
    for (VisibleGameObject* visible : visibles) {
        for (Platform* platform : platforms) {
            // A visible platform is in both lists, so that it can stand on another one, and must
            // be kept from pairing with itself.
            if (platform != visible && visible->Intersects(platform)) {
                visible->SetPlatform(platform);
            }
        }
    }
}

} // namespace Tovu
