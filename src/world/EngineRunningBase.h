#pragma once

#include "core/RCPtr.h"
#include "world/EsSplitScreen.h"

#include <vector>

namespace Tovu
{

class GameObject;
class Level;

// The engine state that runs a level: every frame it updates the control styles, the sky, the
// current room's scene and the room's game objects, and it draws the room once per viewport
// (view and sky, lights, scene, objects, shadows, draw-last objects, overlay). The game's play
// and demo states derive from it.
class EngineRunningBase : public EsSplitScreen
{
public:
    ~EngineRunningBase() override;

    // Takes the level server's current level, enters its current room and finds platforms.
    void StartLevel() override;
    void Update() override;

    // The 3-D scene of the current viewport.
    virtual void DrawScene();
    // The overlay of the current viewport; empty here.
    virtual void Draw2dViewport() {}
    // Updates the camera, draws the sky (outdoors, rotation only) and sets the view.
    virtual void PreDraw();
    // Finds what each visible object stands on.
    virtual void FindPlatforms();

    // Makes the room current, then gives each of its objects this level and OnEnterRoom.
    void SetRoom(int roomId);
    // Platforms first; objects erased or moved away by an earlier update are skipped.
    void UpdateGameObjects();
    void DrawGameObjects(bool drawLast, bool secondPass);
    void DrawShadows();

    RCPtr<Level> GetLevel() const;
    int GetPolygonCount() const { return m_polygonCount; }

protected:
    // The objects the Engine files under the current room, in id order.
    std::vector<RCPtr<GameObject>> SnapshotRoomObjects() const;
    // Still filed in the current room of this state's level.
    bool IsStillInRoom(const GameObject* object) const;
    void SetUpViewAndLights();
    void DrawSceneObjects();
    void DrawSky();
    bool IsCameraInVolume();
    bool IsCurrentRoomIndoors() const;

    RCPtr<Level> m_level;
    int m_polygonCount = 0;
};

// Registers the running-game state with the Engine under "running".
void RegisterWorldStates();

} // namespace Tovu
