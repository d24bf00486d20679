#include "zoo/view/PetDayNightSky.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "zoo/view/PetCamera.h"

namespace Tovu
{

namespace
{

// Below it only the night box is drawn, above 1 minus it only the day box.
constexpr float ONE_BOX_MARGIN = 0.01f;

bool LoadSolid(const char* key, RCPtr<SolidComponent>* solid)
{
    *solid = LoadSolidComponent(Engine::Instance()->GetConfigValue(key));
    return *solid != nullptr;
}

// A box that did not load is left out.
void DrawBox(const RCPtr<SolidComponent>& box)
{
    if (box) {
        box->Draw();
    }
}

} // namespace

bool PetDayNightSky::Load()
{
    Engine* engine = Engine::Instance();
    // The hours first: a sky whose files fail part-way still follows the clock.
    m_gameHoursPerSecond = engine->GetConfigFloat("game_hours_per_sec");
    m_dawnBegin = engine->GetConfigFloat("dawn_begin");
    m_dawnEnd = engine->GetConfigFloat("dawn_end");
    m_duskBegin = engine->GetConfigFloat("dusk_begin");
    m_duskEnd = engine->GetConfigFloat("dusk_end");
    m_sparkleBegin = engine->GetConfigFloat("sparkle_begin");
    m_sparkleEnd = engine->GetConfigFloat("sparkle_end");
    m_dayLightLevel = engine->GetConfigFloat("day_lightlevel");
    m_nightLightLevel = engine->GetConfigFloat("night_lightlevel");
    const bool loaded = m_lighting.Load("Normal.lite") && LoadSolid("sun", &m_sun) && LoadSolid("moon", &m_moon) &&
                        m_sparkle.Load(engine->GetConfigValue("sun_sparkle")) &&
                        m_shootingStar.Load(engine->GetConfigValue("shooting_star")) &&
                        LoadSolid("day_box", &m_dayBox) && LoadSolid("night_box", &m_nightBox);
    // Boxes that cannot be mixed are drawn one over the other.
    if (loaded) {
        m_mixedBox.Load(m_dayBox, m_nightBox);
    }
    return loaded;
}

void PetDayNightSky::ApplyLighting() { m_lighting.Apply(); }

float PetDayNightSky::BlendAt(const float t) const
{
    // A window of no width has no ramp: the change falls on its end.
    if (m_dawnBegin < m_dawnEnd && m_dawnBegin <= t && t <= m_dawnEnd) {
        return (t - m_dawnBegin) / (m_dawnEnd - m_dawnBegin);
    }
    if (m_duskBegin < m_duskEnd && m_duskBegin <= t && t <= m_duskEnd) {
        return (m_duskEnd - t) / (m_duskEnd - m_duskBegin);
    }
    if (t > m_duskEnd || t < m_dawnBegin) {
        return 0.0f;
    }
    return 1.0f;
}

void PetDayNightSky::Update()
{
    const Timestamp now = Timestamp::Now();
    m_timeOfDay = static_cast<float>(now.GetHour()) + static_cast<float>(now.GetMinute()) / 60.0f;
    m_blend = BlendAt(m_timeOfDay);
}

bool PetDayNightSky::IsSeen() const
{
    // From every view the play camera takes: below the horizon the boxes show the ground round
    // the zoo, which the yard does not reach.
    const RCPtr<MessageRecipient> object = Engine::Instance()->GetGameObject(m_viewCameraId);
    return KindCast<PetCamera>(AsGameObject(object.GetPtr())) != nullptr;
}

void PetDayNightSky::Draw()
{
    if (!IsSeen()) {
        return;
    }
    TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
    TovuGL::Disable(TovuGL::LIGHTING);
    // Depth-tested but writing none: drawn first it covers the whole view, as the backdrop it
    // fills only what the room's opaque surfaces left at the far plane.
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    TovuGL::SetDepthMask(false);
    if (m_blend < ONE_BOX_MARGIN) {
        DrawBox(m_nightBox);
    } else if (m_blend > 1.0f - ONE_BOX_MARGIN) {
        DrawBox(m_dayBox);
    } else if (m_mixedBox.IsLoaded() && Engine::Instance()->GetColour().a >= 1.0f) {
        // Under a faded colour the layered boxes let the clear colour through twice over, which
        // one box does not.
        m_mixedBox.Draw(m_blend);
    } else {
        TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
        TovuGL::Enable(TovuGL::BLENDING);
        DrawBox(m_dayBox);
        Engine* engine = Engine::Instance();
        engine->PushColour(1.0f, 1.0f, 1.0f, 1.0f - m_blend);
        DrawBox(m_nightBox);
        engine->PopColour();
        TovuGL::PopAttrib();
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

} // namespace Tovu
