#pragma once

#include "gui/elements/GuiComposite.h"

namespace Tovu
{

// A composite that slides to a new position over a given time and, when the slide had a
// vertical part, settles with a small bounce: up at "tile-bounce-vel" cells a second for 1 to
// 1.5 times "tile-bounce-time" seconds, then down as long. Every slide ends exactly on its
// target. At rest until SendTo.
class GuiSendable : public GuiComposite
{
public:
    // Phases of a slide.
    enum { SLIDING = 0, BOUNCING_UP = 1, COMING_DOWN = 2, SETTLED = 3 };

    // Moves by the Engine's frame time, then draws as a composite.
    void Draw() override;

    // Slides from where it is to (top, left) in the given seconds (note the order: column
    // first). A new slide starts over from here; seconds of 0 or less leave it where it is.
    void SendTo(float left, float top, float seconds);

    int GetPhase() const { return m_phase; }
    // The length of this slide's bounce, each way.
    float GetBounceTime() const { return m_bounceTime; }

private:
    void Move();
    // Ends the current phase and starts the next.
    void NextPhase();

    float m_timeLeft = 0.0f;
    float m_targetLeft = 0.0f;
    float m_targetTop = 0.0f;
    float m_speedLeft = 0.0f;
    float m_speedTop = 0.0f;
    int m_phase = SLIDING;
    float m_bounceTime = 0.0f;
};

} // namespace Tovu
