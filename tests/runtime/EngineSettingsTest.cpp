/*
 * Checks the Engine's settings table and its ways of reporting trouble. Built-in values come
 * first, a settings file is laid over them, and a key found in neither is reported and reads as an
 * empty string or zero. A report goes to the console, the on-screen text and the log file
 * errors.txt, where immediate repeats are folded and a full log is moved aside. Notices for the
 * player travel a similar way but stay listed until a click. Tests that count log lines delete the
 * log first, because the Engine appends to it.
 */
#include "core/files/File.h"
#include "core/files/SaveDir.h"
#include "render/gl/RenderContext.h"
#include "render/text/TextWriter.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace Tovu;
using TovuTest::EngineTest;

namespace
{

Engine* E() { return Engine::Instance(); }

// A file that can't be opened gives an empty list, so a missing log shows up as a wrong line count
// in the calling test.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ErrorLog() { return GetSaveDir() + "errors.txt"; }

} // namespace

TEST(DefaultSettings, EveryKeyOnceWithAValue)
{
    std::set<std::string> keys;
    for (const DefaultSetting& setting : GetDefaultSettings()) {
        // insert reports false in its second part when the key is already in the set, which
        // catches a key listed twice.
        EXPECT_TRUE(keys.insert(setting.key).second) << "twice: " << setting.key;
        EXPECT_STRNE(setting.value, "") << setting.key;
    }
    // The exact count makes an added or dropped key fail here, so this number has to change
    // together with the table.
    EXPECT_EQ(keys.size(), 576u);
}

TEST(DefaultSettings, TellingValues)
{
    const std::map<std::string, std::string> expected = {
        {"gl", "opengl"}, {"lighting", "y"}, {"game_x", "640"}, {"game_y", "480"},
        {"fixed_frame_rate", "30"}, {"max_delta_t", "0.03333"}, {"glue", "y"},
        {"glue_file", "data.glue"}, {"data_dir", "./Data/"}, {"fonts", "fonts.txt"},
        {"double-click-max-time", "0.3"}, {"joystick", "y"}, {"joystick_zero_zone", "0.2"},
        {"joystick_sensitive", "10"}, {"joy_green", "0"}, {"joy_yellow", "0"}, {"joy_blue", "1"},
        {"joy_red", "3"}, {"joy_z", "2"}, {"joy_slowdown", "0.9"}, {"lower-pet", "5000"},
        {"upper-pet-task", "39999"}, {"sortscene-id", "29900"}, {"camera_id", "40000"},
        {"food-eat-dist", "0.75"}, {"water_bmp_a", "0"}};
    std::map<std::string, std::string> table;
    for (const DefaultSetting& setting : GetDefaultSettings()) {
        table[setting.key] = setting.value;
    }
    for (const auto& [key, value] : expected) {
        // Indexing with an absent key yields an empty string, so a setting missing from the table
        // fails the comparison under its own name.
        EXPECT_EQ(table[key], value) << key;
    }
}

TEST_F(EngineTest, NoBuiltInKeyIsEverMissing)
{
    testing::internal::CaptureStdout();
    for (const DefaultSetting& setting : GetDefaultSettings()) {
        EXPECT_EQ(E()->GetConfigValue(setting.key), setting.value);
    }
    // A missing key would print a report, so empty output proves that each lookup found its entry.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(EngineTest, ShippedSettingsFileNamesNoMissingValue)
{
    // The macro has to be a string literal, as it is joined to the file name at compile time.
    const std::string shipped = TOVU_BUILD_DATA_DIR "/game.cfg";
    std::ifstream in(shipped);
    ASSERT_TRUE(in) << shipped;
    std::stringstream text;
    text << in.rdbuf();
    TovuTest::TempDir data;
    data.Write("game.cfg", text.str());
    // LoadConfig looks for its file under the File root, so the shipped text is copied into a
    // temporary directory that becomes that root.
    File::SetRoot(data.Path().string(), "/");

    testing::internal::CaptureStdout();
    EXPECT_TRUE(E()->LoadConfig("game.cfg"));
    for (const char* key : {"glue", "glue_file", "fixed_frame_rate", "game_x", "game_y", "fs_game_x",
                            "fs_game_y", "lighting", "joystick_sensitive", "joy_green", "joy_yellow",
                            "joy_blue", "joy_red", "joy_z", "joy_slowdown", "fonts", "gl"}) {
        // The value doesn't matter here; the lookup is made only for the report it would print if
        // the key were missing.
        E()->GetConfigValue(key);
    }
    for (const DefaultSetting& setting : GetDefaultSettings()) {
        E()->GetConfigValue(setting.key);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Missing value for"), std::string::npos) << out;
    EXPECT_EQ(out.find("Failed to load config file."), std::string::npos) << out;
}

TEST_F(EngineTest, SettingsFileLaysItsValuesOverTheBuiltInOnes)
{
    // Three lines replace built-in values and the fourth adds a key that the built-in table need
    // not know. Keys not named, such as fonts, keep their values.
    LoadSettings("max_delta_t 0.05\njoystick n\njoystick_zero_zone 0.4\nnew_key hello\n");
    EXPECT_FLOAT_EQ(E()->GetMaxDeltaTime(), 0.05f);
    EXPECT_FALSE(E()->IsJoystickEnabled());
    EXPECT_EQ(E()->GetConfigValue("new_key"), "hello");
    EXPECT_EQ(E()->GetConfigValue("fonts"), "fonts.txt");
    // A later load wins over an earlier one for the same key.
    LoadSettings("joystick y\n");
    EXPECT_TRUE(E()->IsJoystickEnabled());
}

TEST_F(EngineTest, RenderDrawsWithTheEnginesSettingsTimeColoursAndConsole)
{
    LoadSettings("pool_char_scale 0.5\n");
    RenderContext* render = RenderContext::Get();
    EXPECT_FLOAT_EQ(render->GetConfigFloat("pool_char_scale"), 0.5f);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(render->GetDeltaTime(), 0.02f);
    // The stack may already hold colours at this point, so the push is measured against the
    // current size. Seeing it grow by one shows that RenderContext pushes onto the Engine's own
    // stack.
    const int colours = E()->GetColourStackSize();
    render->PushColour(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(E()->GetColourStackSize(), colours + 1);
    render->PopColour();
    EXPECT_EQ(render->GetTextWriter(), E()->GetTextWriter());
}

TEST_F(EngineTest, SettingsFileProblems)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(E()->LoadConfig(""));
    // Only an empty name counts as failure. A file that can't be loaded is reported, yet the call
    // returns true and the built-in values remain in force.
    EXPECT_TRUE(E()->LoadConfig("no-such-file.cfg"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("No config filename set.\n"), std::string::npos);
    EXPECT_NE(out.find("Failed to load config file.\n"), std::string::npos);
    EXPECT_FLOAT_EQ(E()->GetMaxDeltaTime(), 0.03333f) << "the built-in values stay";
}

TEST_F(EngineTest, MissingValueIsReportedOnScreenConsoleAndLogAndReadsAsNothing)
{
    std::filesystem::remove(ErrorLog());
    testing::internal::CaptureStdout();
    EXPECT_EQ(E()->GetConfigValue("no-such-key"), "");
    // A second, different key is used because a repeat of the first would be folded in the log and
    // not add a line of its own.
    EXPECT_EQ(E()->GetConfigFloat("no-such-key-either"), 0.0f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Missing value for no-such-key in game config.\n"), std::string::npos);
    const auto& screen = E()->GetTextWriter()->GetLines();
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0], "Missing value for no-such-key in game config.");
    const auto log = Lines(ErrorLog());
    ASSERT_EQ(log.size(), 2u);
    // Each log line opens with a time stamp: weekday, month, day padded with a space or zero, time
    // and year. The group captures the message after it.
    const std::regex line("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}: (.*)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(log[0], match, line)) << log[0];
    EXPECT_EQ(match[1], "Missing value for no-such-key in game config.");
}

TEST_F(EngineTest, RepeatedErrorsAreFoldedInTheLog)
{
    std::filesystem::remove(ErrorLog());
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100; ++i) {
        E()->ReportError("every frame");
    }
    E()->ReportError("something else");
    E()->ReportError("every frame");
    testing::internal::GetCapturedStdout();
    const auto log = Lines(ErrorLog());
    // The first report is written at once and the next 99 are only counted. The different message
    // makes the Engine write that count before its own line, and the last report is written in
    // full because only immediate repeats are folded.
    ASSERT_EQ(log.size(), 4u);
    // The colons inside the time are not followed by a space, so the first ": " marks the end of
    // the stamp.
    const auto message = [](const std::string& l) { return l.substr(l.find(": ") + 2); };
    EXPECT_EQ(message(log[0]), "every frame");
    EXPECT_EQ(message(log[1]), "every frame (repeated 99 more times)");
    EXPECT_EQ(message(log[2]), "something else");
    EXPECT_EQ(message(log[3]), "every frame");
    // The 102 reports are not folded on screen; the console simply keeps the latest 16 lines.
    EXPECT_EQ(E()->GetTextWriter()->GetLines().size(), 16u) << "the screen shows every report";
}

TEST_F(EngineTest, ReportedControlBytesAreEscapedEverywhere)
{
    // A name read from a damaged file reaches the report as it stands.
    std::filesystem::remove(ErrorLog());
    testing::internal::CaptureStdout();
    E()->ReportError("Bad name: a\x1b[2J\nb\x7f\xc3\xa9");
    const std::string out = testing::internal::GetCapturedStdout();
    // Escape, newline and delete turn into visible \x1b, \x0a and \x7f, while the two bytes of the
    // UTF-8 letter pass unchanged.
    const std::string escaped = "Bad name: a\\x1b[2J\\x0ab\\x7f\xc3\xa9";
    EXPECT_EQ(out, escaped + "\n");
    ASSERT_FALSE(E()->GetTextWriter()->GetLines().empty());
    EXPECT_EQ(E()->GetTextWriter()->GetLines().back(), escaped);
    const auto log = Lines(ErrorLog());
    // Had the newline stayed raw, this one report would fill two lines of the log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(log[0].find(": ") + 2), escaped);
}

TEST_F(EngineTest, FullLogMovesAsideAndStartsAfresh)
{
    {
        // The inner block closes the stream, so the text is on disk before the Engine looks at the
        // log. 11000 lines of 100 bytes make 1,100,000 bytes, more than the 1,048,576 of one
        // mebibyte.
        std::ofstream big(ErrorLog(), std::ios::trunc);
        const std::string line(99, 'x');
        for (int i = 0; i < 11000; ++i) {
            big << line << '\n';
        }
    }
    testing::internal::CaptureStdout();
    E()->ReportError("after the rotation");
    testing::internal::GetCapturedStdout();
    EXPECT_GE(std::filesystem::file_size(ErrorLog() + ".1"), 1024u * 1024u);
    const auto log = Lines(ErrorLog());
    // The old lines are now in errors.txt.1, and the report that triggered the move is the first
    // of the new log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(": after the rotation"), std::string::npos);
}

// A repair made at start (a damaged gs.cfg kept aside, the names mended) is logged as reports
// are, and stays on screen through the changes of screen that clear the console, until the
// player clicks; told twice before that, it shows once.
TEST_F(EngineTest, WhatThePlayerIsToldStaysOverEveryScreenUntilTheirClick)
{
    // A click dismisses notices that earlier tests may have left in the shared Engine.
    E()->OnMouseButton(true, MouseModifiers{});
    ASSERT_TRUE(E()->GetNotices().empty());
    std::filesystem::remove(ErrorLog());
    testing::internal::CaptureStdout();
    E()->TellPlayer("gs.cfg was damaged");
    E()->TellPlayer("gs.cfg was damaged");
    E()->TellPlayer("playernames.cfg: names listed again");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("gs.cfg was damaged\n"), std::string::npos) << out;
    const std::vector<std::string> told = {"gs.cfg was damaged", "playernames.cfg: names listed again"};
    EXPECT_EQ(E()->GetNotices(), told);
    std::string log;
    for (const std::string& line : Lines(ErrorLog())) {
        log += line + "\n";
    }
    // The lines are searched, not counted, so the test holds however the repeated notice is folded
    // in the log.
    EXPECT_NE(log.find(": gs.cfg was damaged\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": playernames.cfg: names listed again\n"), std::string::npos) << log;

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool kept;
    };
    // The order matters: the first three steps must leave the notices alone, and only then does
    // the click empty the list.
    const Step steps[] = {
        {"a change of screen", [this] { E()->ChangeState(nameB, StateChange::NOW); }, true},
        {"the console cleared", [] { E()->ClearTextWriter(); }, true},
        {"a right click", [] { E()->OnMouseButton(false, MouseModifiers{}); }, true},
        {"the player's click", [] { E()->OnMouseButton(true, MouseModifiers{}); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // A frame runs before each check, so the list has to survive updating and drawing as well
        // as the step itself.
        RunFrame();
        EXPECT_EQ(E()->GetNotices(), step.kept ? told : std::vector<std::string>{});
    }
}
