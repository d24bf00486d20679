#pragma once

#include "gui/elements/ScreenStyle.h"

#include <string>
#include <vector>

namespace TovuTest
{

// A screen style that writes down what the screens ask of it.
class RecordingStyle : public Tovu::ScreenStyle
{
public:
    void DrawBackground() override { calls.push_back("background"); }
    void DrawForeground() override { calls.push_back("foreground"); }
    void DrawOverlayBackground() override { calls.push_back("overlay background"); }
    void DrawOverlayForeground() override { calls.push_back("overlay foreground"); }
    void OnActivate() override { calls.push_back("activate"); }
    std::vector<std::string> calls;
};

} // namespace TovuTest
