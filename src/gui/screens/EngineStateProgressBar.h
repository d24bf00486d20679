#pragma once

#include "core/base/Mutex.h"
#include "core/base/RCPtr.h"
#include "gui/elements/PowerGuage.h"
#include "runtime/EngineState.h"

namespace Tovu
{

// A screen with a progress bar: a count that the loading steps raise and a maximum, drawn by
// a power gauge as count / maximum. Count and maximum are read and written under a lock.
class EngineStateProgressBar : public EngineState
{
public:
    void ResetProgress();
    void IncProgress();
    void SetProgressMax(int maximum);
    // The gauge at count / maximum (a float division: a maximum of 0 gives a full bar once the
    // count is above 0, an empty one at 0); nothing before the gauge exists.
    void DrawProgress();

    int GetProgress();
    int GetProgressMax();
    PowerGuage* GetGauge() const { return m_gauge.GetPtr(); }

protected:
    void SetGauge(const RCPtr<PowerGuage>& gauge) { m_gauge = gauge; }

private:
    int m_count = 0;
    int m_maximum = 0;
    Mutex m_lock;
    RCPtr<PowerGuage> m_gauge;
};

} // namespace Tovu
