/*
 * Runs a one-way move on the clock inherited from Function: an Update adds the frame time, holds
 * the clock at the duration, plays the sounds that are due and writes the blend of the two
 * orientations. A clock of exactly 0 marks a fresh start, and m_finished keeps the arrival effects
 * from repeating while the clock rests at the end. The timed variant reuses all of this.
 */
#include "scene/functions/FunctionBlocker.h"

#include "core/files/File.h"
#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeAmplitude = 0.1f;

} // namespace

bool FunctionBlocker::Load(File* const file)
{
    if (!m_before.Load(file)) {
        file->ReportError("Failed to load Before orientation in function.");
        return false;
    }
    if (!m_after.Load(file)) {
        file->ReportError("Failed to load After orientation in function.");
        return false;
    }
    // The move divides by the duration, and a clock at 0 restarts it: a duration of 0 would
    // shake and sound on every frame.
    if (!file->GetFloat(&m_duration) || !std::isfinite(m_duration) || m_duration <= 0.0f) {
        file->ReportError("Failed to load duration in function.");
        return false;
    }
    m_soundTimer = 0.0f;
    m_finished = false;
    return true;
}

FunctionBlocker::Sounds FunctionBlocker::ReadSounds()
{
    Engine* engine = Engine::Instance();
    Sounds sounds;
    sounds.final = engine->GetConfigValue("wav_blocker_final");
    sounds.repeating = engine->GetConfigValue("wav_blocker_repeating");
    sounds.period = engine->GetConfigFloat("blocker_sound_period");
    return sounds;
}

const FunctionBlocker::Sounds& FunctionBlocker::GetSounds() const
{
    // Filled on the first call, so later changes to the config are not picked up.
    static const Sounds sounds = ReadSounds();
    return sounds;
}

void FunctionBlocker::Update(Orientation* const orientation)
{
    Engine* engine = Engine::Instance();
    // Tested before the clock advances, since afterwards a restarted move could no longer be told
    // from a running one.
    if (m_time == 0.0) {
        m_finished = false;
    }
    const float dt = engine->GetDeltaTime();
    m_time += dt;
    // With a duration of 2 and steps of 0.5, the fourth Update reaches 2.0 and still counts as
    // moving; the fifth makes 2.5, sets off the arrival and is pulled back to 2.
    if (m_time > m_duration) {
        if (!m_finished) {
            m_finished = true;
            engine->GetEarthQuake().Start(kShakeSeconds, kShakeAmplitude);
            engine->PlayWav(GetSounds().final, 1.0f);
        }
        m_time = m_duration;
    } else {
        m_soundTimer += dt;
        if (m_soundTimer > GetSounds().period) {
            engine->PlayWav(GetSounds().repeating, 1.0f);
            // The overshoot is dropped: a period of 1 with steps of 0.3 sounds every 1.2 seconds.
            m_soundTimer = 0.0f;
        }
    }
    *orientation = Interpolate(m_before, m_after, static_cast<float>(m_time / m_duration));
}

bool FunctionTimedBlocker::Load(File* const file)
{
    if (!FunctionBlocker::Load(file)) {
        return false;
    }
    if (!file->GetFloat(&m_openTime)) {
        file->ReportError("Expected open time.");
        return false;
    }
    return true;
}

const FunctionBlocker::Sounds& FunctionTimedBlocker::GetSounds() const
{
    static const Sounds sounds = ReadSounds();
    return sounds;
}

void FunctionTimedBlocker::Update(Orientation* const orientation)
{
    // The base holds the clock at the duration, so this stays true after arrival and the end
    // orientation goes on being written. A clock set beyond the duration skips the update.
    if (m_time <= GetDuration()) {
        FunctionBlocker::Update(orientation);
    }
}

} // namespace Tovu
