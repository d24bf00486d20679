#pragma once

#include "world/camera/Camera.h"

namespace Tovu
{

// Sits on its player and looks along the player's heading, turned by look offsets that the
// arrow keys drive by speed and a mouse drag by its length.
class FirstPersonCamera : public Camera
{
public:
    FirstPersonCamera();

    void Draw() override;
    // Offsets move by their speeds, the speeds decay by "pet_fp_cam_acc" a frame, pitch stays
    // in [-87, 87] and yaw in [-90, 90]; the camera takes the player's place 1.0 higher.
    void Update() override;
    void ApplyRotation() override { Draw(); }
    void Reset() override;
    void OnUpKey(bool down) override;
    void OnDownKey(bool down) override;
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    // The offsets follow the drag at once, a quarter turn across the view's width.
    void OnMouseDrag(int dx, int dy) override;

    float GetPitchOffset() const { return m_pitchOffset; }
    float GetYawOffset() const { return m_yawOffset; }
    float GetYawSpeed() const { return m_yawSpeed; }

private:
    float m_pitchOffset = 0.0f;
    float m_yawOffset = 0.0f;
    // Degrees per 1/60 s.
    float m_pitchSpeed = 0.0f;
    float m_yawSpeed = 0.0f;
};

} // namespace Tovu
