// The holder of the current screen style and the calls the menu screens make on it.
#include "gui/elements/ScreenStyle.h"

#include "core/base/RCPtr.h"
#include "support/RecordingStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::RecordingStyle;

namespace
{

// One row of the table: a free function taking no argument, and what the current style must have
// recorded after it, in order. Only therefore expects the background before the foreground.
struct StyleCall
{
    const char* what;
    void (*call)();
    std::vector<std::string> expected;
};

class ScreenStyleCalls : public testing::TestWithParam<StyleCall>
{
protected:
    // The current style is global and would outlast the test, so each row hands back an empty
    // holder.
    void TearDown() override { SetScreenStyle(nullptr); }
};

TEST_P(ScreenStyleCalls, ReachTheCurrentStyleAndNothingWithoutOne)
{
    const StyleCall& row = GetParam();
    SetScreenStyle(nullptr);
    // The call without a style has nothing to compare; coming through it is the check.
    row.call();
    const RCPtr<RecordingStyle> style = new RecordingStyle;
    SetScreenStyle(style.GetPtr());
    row.call();
    EXPECT_EQ(style->calls, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Style, ScreenStyleCalls,
    testing::Values(StyleCall{"Background", &DrawScreenStyleBackground, {"background"}},
                    StyleCall{"Foreground", &DrawScreenStyleForeground, {"foreground"}},
                    StyleCall{"OverlayBackground", &DrawScreenStyleOverlayBackground, {"overlay background"}},
                    StyleCall{"OverlayForeground", &DrawScreenStyleOverlayForeground, {"overlay foreground"}},
                    StyleCall{"Activate", &ActivateScreenStyle, {"activate"}},
                    StyleCall{"Only", &DrawScreenStyleOnly, {"background", "foreground"}}),
    [](const testing::TestParamInfo<StyleCall>& info) { return std::string(info.param.what); });

// The holder has the only reference, hence the count of 1. Setting the style it already holds must
// not let that count reach zero on the way, or the style would be deleted while being set. After
// the final null the raw pointer is not used again.
TEST(ScreenStyle, SettingTheCurrentStyleAgainKeepsItAndTheHolderKeepsItAlive)
{
    RecordingStyle* style = new RecordingStyle;
    SetScreenStyle(style);
    EXPECT_EQ(style->GetRefCount(), 1);
    SetScreenStyle(GetScreenStyle());
    ASSERT_EQ(GetScreenStyle(), style);
    EXPECT_EQ(style->GetRefCount(), 1);
    SetScreenStyle(nullptr);
    EXPECT_EQ(GetScreenStyle(), nullptr);
}

} // namespace
