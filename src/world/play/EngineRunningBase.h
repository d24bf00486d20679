#pragma once

#include "core/maths/Colour.h"
#include "core/base/RCPtr.h"
#include "render/gl/TovuGL.h"
#include "world/play/EsSplitScreen.h"

#include <functional>
#include <vector>

namespace Tovu
{

class GameObject;
class Level;
class VisibleGameObject;

// The engine state that runs a level: every frame it updates the control styles, the sky, the
// current room's scene and the room's game objects, and it draws the room once per viewport
// (view and sky, lights, scene, objects, shadows, draw-last objects, overlay). The game's play
// and demo states derive from it. The sky is its view's backdrop: drawn behind the room's
// opaque surfaces instead of under them, it fills only the pixels they leave.
class EngineRunningBase : public EsSplitScreen, public TovuGL::Backdrop
{
public:
    ~EngineRunningBase() override;

    // Takes the level server's current level, enters its current room and finds platforms.
    void StartLevel() override;
    void Update() override;

    // The 3-D scene of the current viewport, its sky included.
    virtual void DrawScene();
    // The overlay of the current viewport; empty here.
    virtual void Draw2dViewport() {}
    // Updates the camera, draws the sky (outdoors, rotation only) and sets the view.
    virtual void PreDraw();
    // Finds what each visible object stands on.
    virtual void FindPlatforms();
    // The room and its objects, drawn by DrawSceneObjects: the room, the early objects, their
    // shadows, then the draw-last objects.
    virtual void DrawRoomObjects();
    // Called by DrawGameObjects just before each object is drawn; nothing here.
    virtual void BeforeDrawingObject(VisibleGameObject& /*object*/) {}

    // Makes the room current, then gives each of its objects this level and OnEnterRoom.
    void SetRoom(int roomId);
    // Platforms first; objects erased or moved away by an earlier update are skipped.
    void UpdateGameObjects();
    // Which objects of a pass a DrawGameObjects call draws.
    enum class PassPart
    {
        // All, in id order.
        ALL,
        // Those of steady opacity whose last draw was opaque, in id order: drawn before what
        // lies behind them, what they hide fails the depth test before it is shaded.
        OPAQUE_FIRST,
        // The others, in id order, right after OPAQUE_FIRST of the same pass (no other
        // DrawGameObjects between).
        REST,
    };
    // The objects of a pass: those whose draw-last and second-pass flags are these.
    struct DrawFlags {
        bool drawLast = false;
        bool secondPass = false;
    };
    // Each object drawn notes whether its draw was opaque.
    void DrawGameObjects(DrawFlags flags, PassPart part = PassPart::ALL);
    // The shadows of the objects in view, gathered into one batch.
    void DrawShadows();

    // The collision pass's next object of the current room: the first whose id is not below
    // the cursor, the cursor moving past it; past the last id the cursor restarts at 0 and the
    // second object is taken (null with fewer than two), the first coming at the next turn.
    RCPtr<GameObject> TakeCollisionTurn(int* cursor) const;
    // One object against the other objects of the current room, in id order: each goes to
    // nearby (when set), then, unless removed or dying and when the spheres meet, to the
    // object's OnCollision. An other that an earlier collision erased or moved away is
    // skipped; the walk stops once the object leaves the room or play, or the room or level
    // changes.
    void CollideWithRoom(GameObject* object, const std::function<void(GameObject*)>& nearby);

    RCPtr<Level> GetLevel() const;
    int GetPolygonCount() const { return m_polygonCount; }

protected:
    // The objects the Engine files under the current room, in id order.
    std::vector<RCPtr<GameObject>> SnapshotRoomObjects() const;
    std::vector<RCPtr<GameObject>> SnapshotObjectsIn(int roomId) const;
    // Still filed in the current room of this state's level.
    bool IsStillInRoom(const GameObject* object) const;
    void SetUpViewAndLights();
    // The sky with the current camera's rotation only, then the camera's view.
    void DrawSkyAndView();
    // The frustum from the view, then DrawRoomObjects, tinted while the camera is inside a
    // volume.
    void DrawSceneObjects();
    // The current room's scene; its polygons become the polygon count.
    void DrawRoom();
    // Sets the sky pending as the backdrop, with the view and colour it would be drawn with now.
    void DrawSky();
    // The sky, with the view and colour DrawSky found.
    void DrawBackdrop() override;
    bool IsCurrentRoomIndoors() const;
    // Removed (state 2) or dying (state 9): neither collides nor is collided with.
    static bool IsOutOfPlay(const GameObject& object);

    RCPtr<Level> m_level;
    int m_polygonCount = 0;
    // Ids of the objects drawn by the last OPAQUE_FIRST, in order.
    std::vector<int> m_drawnEarly;

private:
    float m_skyView[16] = {};
    Colour m_skyColour;
};

} // namespace Tovu
