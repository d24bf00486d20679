#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Vec3f.h"
#include "runtime/MouseModifiers.h"
#include "world/objects/FreeMovingGameObject.h"

namespace Tovu
{

// A game object that sets the view of one viewport. Cameras are made in code and have no file
// form; a state that wants game messages to reach them files them with the Engine under the
// camera room (CameraFiling), which rooms never gather or draw. The mouse reaches them through
// control styles and the game's states.
class Camera : public FreeMovingGameObject
{
public:
    Camera();
    ~Camera() override;

    // Sets the full view.
    void Draw() override = 0;
    // Radius 0.05, recentred on the position each time.
    BoundingSphere* GetBoundingSphere() override;
    void UpdateBoundingSphere(const Matrix& m) override;
    const char* GetTypeName() const override { return "cam"; }
    bool Save(File& file) const override;
    void Update() override {}
    void RecalcOwnCollisionVolume() override {}
    // The camera's own six values, copied as they are.
    void SetOrientation(const Orientation& o) override;

    // Applies the view's rotation alone (for the sky).
    virtual void ApplyRotation() = 0;
    // Ends any drag.
    virtual void Reset();
    virtual void SetPlayer(GameObject* player) { m_player = player; }
    virtual GameObject* GetPlayer() const { return m_player; }
    virtual void OnUpKey(bool /*down*/) {}
    virtual void OnDownKey(bool /*down*/) {}
    virtual void OnLeftKey(bool /*down*/) {}
    virtual void OnRightKey(bool /*down*/) {}
    virtual void OnJoystickX(float /*value*/) {}
    virtual void OnJoystickY(float /*value*/) {}
    // While dragging, a move of more than one pixel on either axis is a drag (dy positive
    // upwards). The camera's first move only sets the start: a camera made for a new game or a
    // new screen has no last position to drag from.
    virtual void OnMouseMove(int x, int y);
    // The left button starts and ends a drag; Ctrl at the press is remembered.
    virtual void OnMouseButton(bool left, MouseModifiers modifiers);
    virtual void OnMouseDrag(int /*dx*/, int /*dy*/) {}

    // Turns the position round the vertical axis through centre and the y rotation with it.
    void RotateAbout(float degrees, const Vec3f& centre);

    const Vec3f& GetLookAt() const { return m_lookAt; }
    void SetLookAtPoint(const Vec3f& point) { m_lookAt = point; }
    bool IsDragging() const { return m_dragging; }
    bool WasMovedWhileDragging() const { return m_movedWhileDragging; }

protected:
    // LookAt from the position to the look-at point, y up.
    void LookAtPoint() const;

    Vec3f m_lookAt;
    // Not owned: the object the camera belongs to.
    GameObject* m_player = nullptr;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    bool m_movedWhileDragging = false;
    bool m_dragging = false;
    bool m_ctrlAtPress = false;
    bool m_firstMove = true;
    BoundingSphere m_sphere;
};

} // namespace Tovu
