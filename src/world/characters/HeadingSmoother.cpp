#include "world/characters/HeadingSmoother.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"

#include <cmath>

namespace Tovu
{

void HeadingSmoother::SetTarget(const float degrees)
{
    if (degrees != m_target) {
        m_target = degrees;
        m_changePending = true;
    }
}

void HeadingSmoother::Update(CharacterGameObject* character)
{
    if (m_changePending) {
        m_changePending = false;
        character->SetHeading(m_target);
    }
    Orientation* o = character->GetOrientation();
    float c = o->GetYRot();
    // The difference wrapped into [-180, 180): one correction by 360 is not enough for angles
    // more than 540 apart. Within a degree the turn is over, also for a target a whole turn
    // away, which would otherwise be crept up on for ever.
    float wrapped = std::fmod(m_target - c + 180.0f, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    if (std::fabs(wrapped - 180.0f) < 1.0f) {
        return;
    }
    const float t = c + (wrapped - 180.0f);
    const float rate = 450.0f * Engine::Instance()->GetDeltaTime() * 0.01f;
    if (c > t) {
        c -= (c - t) * rate;
    } else if (c < t) {
        c += (t - c) * rate;
    }
    o->SetYRot(c);
}

} // namespace Tovu
