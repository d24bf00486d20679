#pragma once

namespace Tovu
{

class CharacterGameObject;

// Turns a character's drawn y rotation smoothly, the short way round, toward a target heading;
// the direction of travel changes at once.
class HeadingSmoother
{
public:
    // A new target is applied to the heading at the next Update.
    void SetTarget(float degrees);
    // 4.5 x dt of the remaining turn per frame; nothing within 1 degree.
    void Update(CharacterGameObject* character);

    float GetTarget() const { return m_target; }

private:
    float m_target = 0.0f;
    bool m_changePending = false;
};

} // namespace Tovu
