#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

class Texture;

// A texture drawn as a moving, spinning rectangle on the flat screen; position and size in
// screen cells, the position being the centre.
class Sprite : public Shareable
{
public:
    void SetTexture(Texture* texture) { m_texture = texture; }
    void SetPos(float x, float y) { m_x = x; m_y = y; }
    void SetSize(float width, float height) { m_width = width; m_height = height; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    // Screen cells per second.
    void SetVelocity(float x, float y) { m_velocityX = x; m_velocityY = y; }
    // Degrees per second.
    void SetRotationSpeed(float degreesPerSecond) { m_rotationSpeed = degreesPerSecond; }

    // Nothing without a texture.
    void Draw() const;
    // Moves and spins by the Engine's frame time.
    void Update();

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetRotation() const { return m_rotation; }
    float GetRotationSpeed() const { return m_rotationSpeed; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetVelocityX() const { return m_velocityX; }
    float GetVelocityY() const { return m_velocityY; }
    Texture* GetTexture() const { return m_texture; }

private:
    Texture* m_texture = nullptr; // belongs to the texture server
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_rotation = 0.0f;
    float m_rotationSpeed = 0.0f;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

} // namespace Tovu
