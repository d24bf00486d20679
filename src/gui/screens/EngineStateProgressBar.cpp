/*
 * Keeps a loading count and its maximum under one lock, so that each call sees whole values, and
 * draws their ratio on the gauge.
 */
#include "gui/screens/EngineStateProgressBar.h"


namespace Tovu
{

void EngineStateProgressBar::ResetProgress()
{
    const MutexLock lock(m_lock);
    m_count = 0;
}

void EngineStateProgressBar::IncProgress()
{
    const MutexLock lock(m_lock);
    ++m_count;
}

void EngineStateProgressBar::SetProgressMax(const int maximum)
{
    const MutexLock lock(m_lock);
    m_maximum = maximum;
}

int EngineStateProgressBar::GetProgress()
{
    const MutexLock lock(m_lock);
    return m_count;
}

int EngineStateProgressBar::GetProgressMax()
{
    const MutexLock lock(m_lock);
    return m_maximum;
}

void EngineStateProgressBar::DrawProgress()
{
    if (!m_gauge) {
        return;
    }
    float value = 0.0f;
    {
        // The block takes both numbers under one lock, for example 25 of 100 as 0.25, and releases
        // it before the gauge is drawn.
        const MutexLock lock(m_lock);
        value = static_cast<float>(m_count) / static_cast<float>(m_maximum);
    }
    m_gauge->SetValue(value);
    m_gauge->Update();
    m_gauge->Draw();
}

} // namespace Tovu
