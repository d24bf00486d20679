#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Timestamp.h"
#include "scene/solids/BillBoard.h"
#include "scene/solids/SolidComponent.h"
#include "world/play/DayNightSkyBase.h"
#include "world/levels/Lighting.h"
#include "zoo/view/MixedSkyBox.h"

namespace Tovu
{

// The zoo's sky, following the local clock: a day box by day, a night box by night and a
// cross-fade of the two at dawn and at dusk. It is seen only while the view camera looks up
// into it or is in first person; its lighting is the zoo's default.
class PetDayNightSky : public DayNightSkyBase
{
public:
    // The clock the sky reads, Timestamp's (null restores the system's).
    using Clock = Timestamp::Clock;
    static void SetClock(Clock clock) { Timestamp::SetClock(clock); }

    // "Normal.lite", the sun, the moon, the sparkle, the shooting star, the day and the night
    // box, then the hour settings; false at the first file that does not load (what loaded
    // before it stays).
    bool Load();
    // The lighting of "Normal.lite".
    void ApplyLighting() override;
    // The boxes by the blend, unlit and behind everything; nothing while the view camera
    // neither looks up nor is in first person.
    void Draw() override;
    // Time of day and blend from the clock.
    void Update() override;
    // Hours, hour + minute / 60 of the clock when last updated; 11.0 before.
    float GetTimeOfDay() const override { return m_timeOfDay; }
    // 1 full day, 0 full night.
    float GetBlend() const { return m_blend; }
    // The game-object id of the camera whose view decides whether the sky shows (player 0's).
    void SetViewCameraId(int id) { m_viewCameraId = id; }

    // The blend at hour t: night before dawn begins, rising through dawn, day, falling
    // through dusk, night after. An empty or reversed window switches at once.
    float BlendAt(float t) const;

private:
    // Drawn from the play camera of the first viewport, whatever its view.
    bool IsSeen() const;

    float m_timeOfDay = 11.0f;
    float m_gameHoursPerSecond = 1.0f;
    float m_dawnBegin = 0.0f;
    float m_dawnEnd = 0.0f;
    float m_duskBegin = 0.0f;
    float m_duskEnd = 0.0f;
    float m_sparkleBegin = 0.0f;
    float m_sparkleEnd = 0.0f;
    float m_blend = 1.0f;
    Lighting m_lighting;
    RCPtr<SolidComponent> m_sun;
    RCPtr<SolidComponent> m_moon;
    BillBoard m_sparkle;
    BillBoard m_shootingStar;
    RCPtr<SolidComponent> m_dayBox;
    RCPtr<SolidComponent> m_nightBox;
    // The two boxes as one while the sky turns, when they are alike enough.
    MixedSkyBox m_mixedBox;
    float m_dayLightLevel = 0.0f;
    float m_nightLightLevel = 0.0f;
    int m_viewCameraId = 0;
};

} // namespace Tovu
