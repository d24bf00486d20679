#pragma once

#include "core/maths/Orientation.h"
#include "scene/functions/Function.h"

#include <string>

namespace Tovu
{

// Slides once from the before orientation to the after orientation in its duration, playing
// the repeating sound ("wav_blocker_repeating") every "blocker_sound_period" seconds on the
// way; on arrival the Engine's screen shakes and the final sound ("wav_blocker_final") plays,
// once, and it stays at the after orientation. Setting the clock back to 0 starts the move
// again. Its body: the before and after orientations and the duration, which must be a finite
// number above 0.
class FunctionBlocker : public Function
{
public:
    bool Load(File* file) override;
    void Update(Orientation* orientation) override;

protected:
    // The sound settings, read once on first use by each class.
    struct Sounds
    {
        std::string final;
        std::string repeating;
        float period = 0.0f;
    };
    static Sounds ReadSounds();
    // This class's cached settings.
    virtual const Sounds& GetSounds() const;

    float GetDuration() const { return m_duration; }

private:
    Orientation m_before;
    Orientation m_after;
    float m_duration = 0.0f;
    float m_soundTimer = 0.0f;
    bool m_finished = false;
};

// A blocker whose body adds an open time. It moves and stops exactly like a blocker: it does
// not reopen, and its open time is read and kept.
class FunctionTimedBlocker : public FunctionBlocker
{
public:
    bool Load(File* file) override;
    void Update(Orientation* orientation) override;

protected:
    const Sounds& GetSounds() const override;

private:
    float m_openTime = 0.0f;
};

} // namespace Tovu
