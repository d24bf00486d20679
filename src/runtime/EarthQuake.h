#pragma once

namespace Tovu
{

// The screen shake: for a while after something heavy lands the 3-D view jitters, by up to the
// amplitude at first and shrinking linearly to nothing over the duration.
class EarthQuake
{
public:
    EarthQuake() { Reset(); }

    // Still: nothing elapsed, no duration, amplitude 1.
    void Reset();
    void Start(float duration, float amplitude);
    // Advances by the frame time and offsets the view for this frame; past the duration the
    // shake stops without an offset. Called inside a pushed matrix before the 3-D draw.
    void Apply(float frameTime);

    bool IsActive() const { return m_active; }

private:
    float m_elapsed;
    float m_duration;
    bool m_active;
    float m_amplitude;
};

} // namespace Tovu
