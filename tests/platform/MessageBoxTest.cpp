#include "platform/MessageBox.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovu::Os;

// Without a display no box can be shown; the question is printed and gets the answer of the
// box's default button, as a player pressing Return would give it.
TEST(AskYesNo, QuestionWithoutABoxTakesTheDefaultButton)
{
    const TovuTest::ScopedEnv interactive("TOVU_NONINTERACTIVE", nullptr);
    const TovuTest::ScopedEnv noDisplay("DISPLAY", nullptr);
    const TovuTest::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    const bool answer = AskYesNo("Tovu Critterden", "Use Windowed Mode Instead?", MessageBoxIcon::Warning);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(answer);
    EXPECT_NE(err.find("Tovu Critterden: Use Windowed Mode Instead?"), std::string::npos) << err;
    EXPECT_NE(err.find("answered Yes"), std::string::npos) << err;
}
