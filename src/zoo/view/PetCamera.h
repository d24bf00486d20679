#pragma once

#include "world/camera/FirstPersonCamera.h"
#include "world/camera/SimpleTargetCamera.h"
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// The play view's camera. It follows its target from above and from the +z side, easing into
// place; it rises to a near top-down view while something is positioned, can look up into the
// sky and let the gaze sink back, and glides down into a first-person view and out again over
// one second each way. Every setting is read when it is made.
class PetCamera : public SimpleTargetCamera
{
public:
    static constexpr unsigned KIND = ZooKind::PET_CAMERA;

    PetCamera();

    // The target becomes the game object whose id is the message's code; a code that names
    // no object keeps the target.
    void ReceiveMessage(const Message& message) override;
    // The first-person view while in first person, else the view at the look-at point.
    void Draw() override;
    // One frame: a glide step, the first-person camera, or the third-person easing.
    void Update() override;
    // Looking through, the first-person camera's, so that a drag begun in the glide goes on
    // turning the view; else the camera's own.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    // On starts a glide in unless in first person; off starts a glide out only from first
    // person; otherwise nothing.
    void SetFirstPerson(bool on);
    bool IsFirstPerson() const { return m_firstPerson; }
    // In first person or gliding into it: the mouse is the view's, not the walk's.
    bool IsLookingThrough() const { return m_firstPerson || m_switchState == 0; }
    void SetOverhead(bool overhead) { m_overhead = overhead; }
    bool IsOverhead() const { return m_overhead; }
    void SetLookUp(float lookUp) { m_lookUp = lookUp; }
    float GetLookUp() const { return m_lookUp; }
    float GetFollowHeight() const { return m_height; }
    float GetFollowDistance() const { return m_distance; }
    // 0 gliding into first person, 1 gliding out, 2 steady.
    int GetSwitchState() const { return m_switchState; }
    FirstPersonCamera& GetFirstPersonCamera() { return m_firstPersonCamera; }

private:
    // The place at t of the full offset above and behind the target (0 on it).
    void Glide(float t);
    void FollowTarget(float dt);

    float m_height;
    float m_distance;
    float m_lookUp = 0.0f;
    bool m_overhead = false;
    float m_maxHeight;
    float m_normalDistance;
    float m_minHeight;
    float m_riseSpeed;
    float m_sinkSpeed;
    bool m_firstPerson = false;
    FirstPersonCamera m_firstPersonCamera;
    float m_switchProgress = 0.0f;
    int m_switchState = 2;
};

} // namespace Tovu
