/*
 * Runs and draws the current room of one level. StartLevel comes first: it takes the level, enters
 * its room and links objects to platforms; until then the room snapshots are empty. Update moves
 * the frame on, ending with the room's objects, and DrawScene sets the view and lights before it
 * draws. Both work from snapshots of the Engine's map for the room, whose references keep an
 * object alive even if it is erased midway.
 */
#include "world/EngineRunningBase.h"

#include "core/Frustum.h"
#include "render/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/SolidComponent.h"
#include "world/DayNightSkyBase.h"
#include "world/FreeMovingGameObject.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/Platform.h"
#include "world/Room.h"

namespace Tovu
{

namespace
{

// Null both for a hidden object and for one that is no VisibleGameObject, so callers need one test
// for the two cases.
VisibleGameObject* AsVisible(GameObject* object)
{
    return object->IsVisible() ? dynamic_cast<VisibleGameObject*>(object) : nullptr;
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
    m_level->SetCurrentRoom(roomId);
    const Engine::GameObjectMap& filed =
        Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), roomId);
    // The references are gathered before the first OnEnterRoom, so a call that files or erases
    // objects cannot upset the walk over the Engine's map.
    std::vector<RCPtr<GameObject>> objects;
    for (const auto& [id, recipient] : filed) {
        if (GameObject* object = dynamic_cast<GameObject*>(recipient.GetPtr())) {
            objects.push_back(object);
        }
    }
    for (const RCPtr<GameObject>& object : objects) {
        object->SetLevel(m_level.GetPtr());
        object->OnEnterRoom();
    }
}

std::vector<RCPtr<GameObject>> EngineRunningBase::SnapshotRoomObjects() const
{
    std::vector<RCPtr<GameObject>> objects;
    if (!m_level) {
        return objects;
    }
    const Engine::GameObjectMap& filed =
        Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), m_level->GetCurrentRoomId());
    objects.reserve(filed.size());
    for (const auto& [id, recipient] : filed) {
        if (GameObject* object = dynamic_cast<GameObject*>(recipient.GetPtr())) {
            objects.push_back(object);
        }
    }
    return objects;
}

bool EngineRunningBase::IsStillInRoom(const GameObject* object) const
{
    if (!m_level) {
        return false;
    }
    const Engine::GameObjectMap& filed =
        Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), m_level->GetCurrentRoomId());
    const auto it = filed.find(object->GetId());
    // The pointer is compared as well as the id, so another object since filed under the same id
    // does not pass for this one.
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
    // Held, not just compared: while this reference lives, a new level cannot take the old one's
    // address and pass for it. Once an update has put another level in place, the rest of the
    // snapshot is skipped.
    const RCPtr<Level> level = m_level;
    for (const RCPtr<GameObject>& object : objects) {
        if (m_level != level || !IsStillInRoom(object.GetPtr())) {
            continue;
        }
        if (dynamic_cast<Platform*>(object.GetPtr()) &&
            object->GetState() != GameObject::STATE_REMOVED) {
            object->Update();
        }
    }
    for (const RCPtr<GameObject>& object : objects) {
        if (m_level != level || !IsStillInRoom(object.GetPtr()) ||
            dynamic_cast<Platform*>(object.GetPtr())) {
            continue;
        }
        VisibleGameObject* visible = AsVisible(object.GetPtr());
        // Hidden objects are updated here whatever their state; the check for STATE_REMOVED covers
        // only visible ones.
        if (!visible) {
            object->Update();
        } else if (object->GetState() != GameObject::STATE_REMOVED) {
            visible->RecalcCollisionVolume();
            object->Update();
        }
    }
}

void EngineRunningBase::DrawScene()
{
    SetUpViewAndLights();
    DrawSceneObjects();
}

void EngineRunningBase::SetUpViewAndLights()
{
    PreDraw();
    if (!m_level) {
        return;
    }
    // Comes after PreDraw, so the lights are applied with the camera's view already set.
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
    Camera* camera = GetCamera();
    if (camera) {
        camera->Update();
    }
    TovuGL::PushMatrix();
    if (camera) {
        camera->ApplyRotation();
    }
    // The sky is drawn under the camera's rotation alone, so it comes no nearer as the camera
    // moves. The matrix is restored before the camera's Draw sets the view, or this rotation would
    // still be in it.
    DrawSky();
    TovuGL::PopMatrix();
    if (camera) {
        camera->Draw();
    }
}

void EngineRunningBase::DrawSky()
{
    if (!m_level || IsCurrentRoomIndoors()) {
        return;
    }
    // No sky until the game installs one: the room is drawn against the clear colour.
    const RCPtr<DayNightSkyBase> sky = Engine::Instance()->GetSky();
    if (sky) {
        sky->Draw();
    }
}

bool EngineRunningBase::IsCurrentRoomIndoors() const
{
    return m_level && m_level->IsCurrentRoomIndoors();
}

bool EngineRunningBase::IsCameraInVolume()
{
    Camera* camera = GetCamera();
    return camera && camera->GetEnclosingPlatform() != nullptr;
}

void EngineRunningBase::DrawSceneObjects()
{
    // Needs the view that SetUpViewAndLights has just set. DrawGameObjects and DrawShadows cull
    // against the result, so it is renewed for each viewport.
    Frustum::Instance()->Update();
    Engine* engine = Engine::Instance();
    // Asked once and kept, so that PushColour and PopColour stay paired. The tint covers the room,
    // its objects and their shadows alike.
    const bool tinted = IsCameraInVolume();
    if (tinted) {
        engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    }
    m_polygonCount = m_level ? m_level->DrawRoom() : 0;
    DrawGameObjects(false, false);
    // Shadows go between the two object passes, so draw-last objects are drawn over a scene that
    // already has its shadows.
    DrawShadows();
    DrawGameObjects(true, false);
    if (tinted) {
        engine->PopColour();
    }
}

void EngineRunningBase::DrawGameObjects(bool drawLast, bool secondPass)
{
    const Frustum& frustum = *Frustum::Instance();
    for (const RCPtr<GameObject>& object : SnapshotRoomObjects()) {
        VisibleGameObject* visible = AsVisible(object.GetPtr());
        if (!visible || object->IsDrawLast() != drawLast || object->IsSecondPass() != secondPass ||
            object->GetState() == GameObject::STATE_REMOVED) {
            continue;
        }
        TovuGL::PushMatrix();
        visible->DrawIfInFrustum(frustum);
        TovuGL::PopMatrix();
    }
}

void EngineRunningBase::DrawShadows()
{
    const Frustum& frustum = *Frustum::Instance();
    for (const RCPtr<GameObject>& object : SnapshotRoomObjects()) {
        VisibleGameObject* visible = AsVisible(object.GetPtr());
        if (!visible || object->GetState() == GameObject::STATE_REMOVED) {
            continue;
        }
        const BoundingSphere* sphere = object->GetBoundingSphere();
        // The object's own sphere is tested, not its shadow: an object out of view, or without a
        // sphere, gets no shadow even where the shadow would reach into view.
        if (sphere && frustum.Contains(*sphere)) {
            visible->DrawShadow();
        }
    }
}

void EngineRunningBase::FindPlatforms()
{
    const std::vector<RCPtr<GameObject>> objects = SnapshotRoomObjects();
    std::vector<VisibleGameObject*> visibles;
    std::vector<Platform*> platforms;
    for (const RCPtr<GameObject>& object : objects) {
        if (VisibleGameObject* visible = AsVisible(object.GetPtr())) {
            // Visible objects are unlinked and their volumes renewed before the first Intersects
            // below, so none is tested with an old volume.
            visible->SetPlatform(nullptr);
            visible->RecalcOwnCollisionVolume();
            visibles.push_back(visible);
        }
        if (Platform* platform = dynamic_cast<Platform*>(object.GetPtr())) {
            platforms.push_back(platform);
        }
    }
    for (VisibleGameObject* visible : visibles) {
        for (Platform* platform : platforms) {
            if (platform != visible && visible->Intersects(platform)) {
                // The search goes on after a hit, so the last platform in id order wins: if
                // platforms 3 and 7 both intersect the object, 7 is set after 3.
                visible->SetPlatform(platform);
            }
        }
    }
}

void RegisterWorldStates()
{
    Engine::Instance()->AddState("running", new EngineRunningBase);
}

} // namespace Tovu
