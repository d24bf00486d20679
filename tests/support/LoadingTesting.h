#pragma once

#include "support/GuiTesting.h"

namespace TovuTest
{

// The start-up loading as the Engine runs it, on a small data set: the GuiTest set-up, and in
// the data folder what the loading steps read (an empty character list, the shadow pictures
// the built-in settings name, a demo level of one worker whose first step only reads it, and
// the loading gauge "loading-timer.txt" over "gui-red.bmp" and "gui-green.bmp"); the settings
// name them, the loading starts again at its first step and no level load is under way.
class LoadingTest : public GuiTest
{
protected:
    void SetUp() override;

    // LoadStep calls that answer false before loading is complete, with the states that are
    // registered now: three first steps, one a state, five last steps.
    static int StepsBeforeDone();
    // The Engine's console lines, oldest first.
    static std::vector<std::string> Console();
};

} // namespace TovuTest
