#pragma once

#include "gui/screens/EngineStateProgressBar.h"

namespace Tovu
{

// Base of the loading screen: each draw runs one start-up loading step of the Engine under
// the progress bar, whose gauge it makes on its first draw ("loadtimer", "max_progress").
// When loading is complete it calls OnLoaded, or with the setting "load_test" "y" reports
// "Loaded ok." on every draw and stays.
class FileCheckState : public EngineStateProgressBar
{
public:
    // Makes LoadProgressCallback the Engine's progress callback; count 0, maximum 100.
    FileCheckState();

    // Nothing: the loading screen keeps its timer and the console as they are.
    void SetActive(bool active) override;
    // One loading step; see the class comment.
    void Draw() override;
    // Loading is complete: the derived screen moves on.
    virtual void OnLoaded() = 0;

private:
    // Reads the maximum, makes the gauge and loads it from the timer file.
    void MakeGauge();

    bool m_firstDraw = true;
};

// The loading steps' callback: raises the count of the first progress-bar state that was
// current when it was called since the callback was set; does nothing while none has been.
void LoadProgressCallback();

} // namespace Tovu
