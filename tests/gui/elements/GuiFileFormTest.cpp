// The GUI file forms: each form whole, then cut before each of its fields in turn or broken at
// one, failing with the form's own message on the line where it stopped; the factory's type
// names; opening a GUI file by name.
#include "support/GuiTesting.h"

#include "gui/menus/ButtonCreator.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiComposite.h"
#include "gui/elements/GuiLayout.h"
#include "gui/menus/GuiMenu.h"
#include "gui/elements/GuiText.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/PowerGuage.h"
#include "gui/elements/SingleGuiFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The three menu forms read the same kind of body and share one branch in FileFormTest::Load; they
// differ only in the button creator that the menu is given.
enum class Form { Button, TextButton, Text, Gauge, Composite, Layout, Menu, MenuWithoutCreator, MenuWithoutButtonFile };

const char* const CASE_FILE = "gui-case.txt";
// Written afresh by FailsWithItsMessage for each case, since the menu form opens it by name to
// make its buttons.
const char* const MENU_BUTTON_FILE = "gui-menu-button.txt";
// No test writes this file, so opening it has to fail.
const char* const MISSING_FILE = "gui-no-such-file.txt";

// One step of a form. The text may span several lines, as a texture does with its name, alpha flag
// and alpha name, but a form is cut only between fields.
struct Field {
    const char* label;
    std::string text;
    const char* message;  // when the file ends before this field
};

// Eight lines in all, which fixes the line numbers expected of forms that start with a button. The
// x position comes before the y position, the reverse of SetPos, which takes the top first.
const std::vector<Field> BUTTON = {
    {"layer_count", "1\n", "Expected number of textures for GUI button."},
    {"texture", "gui-red.bmp\n1\ngui-alpha.bmp\n", "Failed to load GUI button texture."},
    {"width", "4\n", "Expected button width"},
    {"height", "1\n", "Expected button height"},
    {"xpos", "2\n", "Expected button xpos"},
    {"ypos", "3\n", "Expected button ypos"},
};
// What a text button reads after the button fields; it is joined to BUTTON to make the whole form.
const std::vector<Field> CAPTION = {
    {"caption", "Play\n", "Expected button text."},
    {"font_face", "face\n", "No font face"},
    {"font_size", "2\n", "Expected font size"},
};
const std::vector<Field> TEXT = {
    {"caption", "Hello\n", "Expected text."},
    {"font_face", "face\n", "No font face"},
    {"font_size", "1\n", "Expected font size"},
    {"xpos", "12\n", "Expected button xpos"},
    {"ypos", "3\n", "Expected button ypos"},
};
const std::vector<Field> GAUGE = {
    {"background", "gui-red.bmp\n0\n", "Failed to load guage background."},
    {"foreground", "gui-green.bmp\n1\ngui-alpha.bmp\n", "Failed to load guage foreground."},
    {"position", "1\n2\n3\n10\n", "Expected guage position (t, l, b, r)."},
    {"foreground_position", "1.2\n2.2\n2.8\n9.8\n", "Expected foreground position for power guage."},
};
// A whole text form of five lines. It must stay above COMPOSITE and LAYOUT: globals in one file
// are built from top to bottom, and those two copy this string while they are built.
const std::string TEXT_BODY = "Hello\nface\n1\n12\n3\n";
const std::vector<Field> COMPOSITE = {
    {"child_count", "2\n", "Expected number of GUI children."},
    {"first_child", "gui-text\n" + TEXT_BODY, "Failed to create GUI object."},
    {"second_child", "gui-text\n" + TEXT_BODY, "Failed to create GUI object."},
};
// Unlike a composite's child, each child here has a name between its type and its body. The second
// one, "ok", is a text button with 0 textures, so its size follows the count at once.
const std::vector<Field> LAYOUT = {
    {"child_count", "2\n", "Expected number of GUI children."},
    {"first_child", "gui-text\nhello\n" + TEXT_BODY, "Failed to create GUI object."},
    {"second_child", "gui-text-button\nok\n0\n4\n1\n2\n3\nOK\nface\n1\n", "Failed to create GUI object."},
};
// A menu's body holds only the captions; the buttons themselves come from the menu's
// ButtonCreator.
const std::vector<Field> MENU = {
    {"item_count", "2\n", "Expected number of menu items."},
    {"first_item", "First\n", "Failed to load menu text."},
    {"second_item", "Second\n", "Failed to load menu text."},
};

// The first list is taken by value, so the copy grows and the shared table passed in stays as it
// was.
std::vector<Field> Concat(std::vector<Field> a, const std::vector<Field>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One load and what it must report. A load that prints two messages needs two cases with the same
// body, since each case looks for one message.
struct FormCase {
    std::string name;
    Form form;
    std::string body;
    std::string message;  // "" when the body loads, with nothing on the console
    int line;             // the line the report names; 0 for the file's last line
    int children;         // the children a container holds after the load; -1 unchecked
    // The file that the report names. Cases that leave it out get the case file; it differs only
    // when the menu's button file is the one that fails.
    std::string reporter = CASE_FILE;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

int LineCount(const std::string& body)
{
    return 2 + static_cast<int>(std::count(body.begin(), body.end(), '\n'));
}

// The form whole, then the form cut before each field.
void AddCuts(std::vector<FormCase>* cases, const char* form, Form kind, const std::vector<Field>& fields)
{
    std::string body;
    for (const Field& field : fields) {
        cases->push_back({std::string(form) + "_without_" + field.label, kind, body, field.message, 0, -1});
        body += field.text;
    }
    // After the loop the body holds all the fields, so the form must load without a message.
    cases->push_back({std::string(form) + "_whole", kind, body, "", 0, -1});
}

std::string Join(const std::vector<Field>& fields)
{
    std::string body;
    for (const Field& field : fields) {
        body += field.text;
    }
    return body;
}

std::vector<FormCase> Cases()
{
    std::vector<FormCase> cases;
    AddCuts(&cases, "button", Form::Button, BUTTON);
    AddCuts(&cases, "text_button", Form::TextButton, Concat(BUTTON, CAPTION));
    AddCuts(&cases, "text", Form::Text, TEXT);
    AddCuts(&cases, "gauge", Form::Gauge, GAUGE);
    AddCuts(&cases, "composite", Form::Composite, COMPOSITE);
    AddCuts(&cases, "layout", Form::Layout, LAYOUT);
    AddCuts(&cases, "menu", Form::Menu, MENU);

    const std::string buttonHead = Join(BUTTON);
    // Broken at one field.
    cases.push_back({"text_button_with_an_unknown_face", Form::TextButton, buttonHead + "Play\nnofont\n2\n",
                     "Bad font face: nofont", 12, -1});
    cases.push_back({"text_with_an_unknown_face", Form::Text, "Hello\nnofont\n1\n12\n3\n", "Bad font face: nofont", 4, -1});
    cases.push_back({"gauge_with_half_a_position", Form::Gauge, "gui-red.bmp\n0\ngui-green.bmp\n0\n1\n2\n",
                     "Expected guage position (t, l, b, r).", 0, -1});
    cases.push_back({"power_gauge_with_half_a_foreground", Form::Gauge, "gui-red.bmp\n0\ngui-green.bmp\n0\n1\n2\n3\n4\n1\n",
                     "Expected foreground position for power guage.", 0, -1});
    cases.push_back({"composite_with_an_unknown_type", Form::Composite, "2\ngui-nothing\n" + TEXT_BODY,
                     "Bad GUI type name: 'gui-nothing'", 4, 0});
    cases.push_back({"composite_reports_the_failed_creation", Form::Composite, "2\ngui-nothing\n" + TEXT_BODY,
                     "Failed to create GUI object.", 4, 0});
    // The first child loads whole and stays in the composite. The second one ends before its font
    // size, so the load fails with one child held, not none and not two.
    cases.push_back({"composite_keeps_the_children_before_a_bad_one", Form::Composite,
                     "3\ngui-text\n" + TEXT_BODY + "gui-text\nBye\nface\n", "Failed to load GUI child.", 0, 1});
    cases.push_back({"layout_without_a_name", Form::Layout, "1\ngui-text\n", "Expected GUI element name in Layout", 0, 0});
    cases.push_back({"layout_with_a_name_used_twice", Form::Layout,
                     "2\ngui-text\nok\n" + TEXT_BODY + "gui-text\nok\n" + TEXT_BODY,
                     "Non-unique name for GUI element in Layout: ok", 12, 1});
    cases.push_back({"layout_with_a_bad_child_body", Form::Layout, "1\ngui-text\nok\nHello\n", "Failed to load GUI child in Layout.", 0, 0});
    // A count of zero is a valid form, not an error: the load succeeds with an empty layout.
    cases.push_back({"layout_of_no_children", Form::Layout, "0\n", "", 0, 0});
    cases.push_back({"menu_without_a_creator", Form::MenuWithoutCreator, Join(MENU), "Failed to create button", 4, 0});
    // This load prints two reports: one naming the button file that could not be opened, and one
    // from the case file for the button that was not made. This case looks for the first, the next
    // case for the second.
    cases.push_back({"menu_whose_button_file_is_missing", Form::MenuWithoutButtonFile, Join(MENU),
                     "Failed to open button file for menu", 0, 0, MISSING_FILE});
    cases.push_back({"menu_whose_button_file_is_missing_fails", Form::MenuWithoutButtonFile, Join(MENU),
                     "Failed to create button", 4, 0});
    return cases;
}

class FileFormTest : public GuiTest, public testing::WithParamInterface<FormCase>
{
protected:
    // Loads the case's body with its form; the children of a container in *children.
    bool Load(const FormCase& c, File* file, int* children)
    {
        RCPtr<GuiElement> element;
        switch (c.form) {
        case Form::Button: element = new GuiButton; break;
        case Form::TextButton: element = new GuiTextButton; break;
        case Form::Text: element = new GuiText; break;
        case Form::Composite: element = new GuiComposite; break;
        case Form::Layout: element = new GuiLayout; break;
        case Form::Gauge: {
            RCPtr<PowerGuage> gauge = new PowerGuage;
            // The gauge is loaded through its own type and returns straight away, so *children
            // keeps the value the caller gave it.
            return gauge->Load(file);
        }
        default: {
            RCPtr<GuiMenu> menu = new GuiMenu;
            // MenuWithoutCreator leaves the menu with no creator at all; the other two get one,
            // naming either the file written by the test or the missing one.
            if (c.form != Form::MenuWithoutCreator) {
                RCPtr<ButtonCreator> creator = new ButtonCreator;
                creator->SetButtonFile(c.form == Form::Menu ? MENU_BUTTON_FILE : MISSING_FILE);
                menu->SetButtonCreator(creator);
            }
            element = menu;
        }
        }
        const bool loaded = element->Load(file);
        // Counted after a failed load too, so that a case can check which children were kept. For
        // an element that is not a composite the cast gives null and *children is left alone.
        if (const GuiComposite* composite = dynamic_cast<const GuiComposite*>(element.GetPtr())) {
            *children = composite->GetNumChildren();
        }
        return loaded;
    }
};

TEST_P(FileFormTest, FailsWithItsMessage)
{
    const FormCase& c = GetParam();
    Folder().Write(MENU_BUTTON_FILE, "// File version\n1\n" + Join(Concat(BUTTON, CAPTION)));
    const RCPtr<File> file = TextFile(CASE_FILE, c.body);
    int children = -1;
    // The reports go to standard output. The capture encloses just the load, so the console text
    // holds nothing from the set-up before it.
    testing::internal::CaptureStdout();
    const bool loaded = Load(c, file.GetPtr(), &children);
    const std::string console = testing::internal::GetCapturedStdout();
    if (c.message.empty()) {
        EXPECT_TRUE(loaded);
        EXPECT_EQ(console, "");
    } else {
        EXPECT_FALSE(loaded);
        const int line = c.line != 0 ? c.line : LineCount(c.body);
        const std::string report =
            c.reporter + ", Line " + std::to_string(c.reporter == CASE_FILE ? line : 0) + ": \n" + c.message + "\n";
        // A search and not a comparison of the whole text, because one failed load can print
        // several reports, from the child that failed and from its container.
        EXPECT_NE(console.find(report), std::string::npos) << "wanted:\n" << report << "got:\n" << console;
    }
    if (c.children >= 0) {
        EXPECT_EQ(children, c.children);
    }
}

INSTANTIATE_TEST_SUITE_P(Gui, FileFormTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// --- Files opened by name ---

TEST_F(GuiTest, OpenAndLoadReportsAMissingOrBadFile)
{
    RCPtr<GuiButton> button = new GuiButton;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(button->OpenAndLoad(MISSING_FILE));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(MISSING_FILE) + ", Line 0: \nFailed to open file\n");

    Folder().Write("gui-bad-button.txt", "// File version\n1\n1\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(button->OpenAndLoad("gui-bad-button.txt"));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("gui-bad-button.txt, Line 3: \nCouldn't load GUI element.\n"), std::string::npos) << console;

    Folder().Write("gui-good-button.txt", "// File version\n1\n" + Join(BUTTON));
    // The same button is loaded again after the failed attempt. The single layer at the end shows
    // that the failure left no extra one behind.
    EXPECT_TRUE(button->OpenAndLoad("gui-good-button.txt"));
    float top = 0.0f;
    float left = 0.0f;
    button->GetPos(top, left);
    EXPECT_EQ(top, 3.0f) << "the y position is the top";
    EXPECT_EQ(left, 2.0f);
    EXPECT_EQ(button->GetWidth(), 4.0f);
    EXPECT_EQ(button->GetHeight(), 1.0f);
    EXPECT_EQ(button->GetNumLayers(), 1);
}

// --- Type names ---

GuiElement* MakeComposite() { return new GuiComposite; }

TEST_F(GuiTest, FactoryMakesTheEngineTypesAndTakesReplacements)
{
    // A factory of its own, so that replacing "gui-text" below does not change the shared
    // instance, which other tests use to create texts.
    SingleGuiFactory factory;
    RCPtr<GuiElement> element = factory.Create("gui-text-button");
    EXPECT_NE(dynamic_cast<GuiTextButton*>(element.GetPtr()), nullptr);
    element = factory.Create("gui-text");
    EXPECT_NE(dynamic_cast<GuiText*>(element.GetPtr()), nullptr);
    EXPECT_EQ(factory.Create("gui-nothing"), nullptr);
    // The new maker returns a different type under the old name, so the cast that follows shows
    // which of the two makers ran.
    factory.Add("gui-text", &MakeComposite);
    element = factory.Create("gui-text");
    EXPECT_NE(dynamic_cast<GuiComposite*>(element.GetPtr()), nullptr) << "a later registration replaces the first";
    EXPECT_TRUE(SingleGuiFactory::Instance()->Has("gui-text-button"));
    EXPECT_TRUE(SingleGuiFactory::Instance()->Has("gui-text"));
}

TEST_F(GuiTest, CreateFromFileReadsOnlyTheTypeLine)
{
    const RCPtr<File> file = TextFile(CASE_FILE, "gui-text\nHello\n");
    const RCPtr<GuiElement> text = SingleGuiFactory::Instance()->CreateFromFile(file.GetPtr());
    EXPECT_NE(dynamic_cast<GuiText*>(text.GetPtr()), nullptr);
    std::string next;
    ASSERT_TRUE(file->GetDataLine(&next));
    EXPECT_EQ(next, "Hello") << "the body is the caller's to load";

    testing::internal::CaptureStdout();
    EXPECT_EQ(SingleGuiFactory::Instance()->CreateFromFile(file.GetPtr()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(CASE_FILE) + ", Line 4: \nExpected GUI element name.\n");
}

// --- Parents ---

TEST_F(GuiTest, LayoutChildrenHaveTheLayoutAsParentCompositeFileChildrenDoNot)
{
    const RCPtr<GuiLayout> layout = new GuiLayout;
    RCPtr<File> file = TextFile(CASE_FILE, Join(LAYOUT));
    ASSERT_TRUE(layout->Load(file.GetPtr()));
    const RCPtr<GuiElement> ok = layout->GetElement("ok");
    ASSERT_TRUE(ok);
    EXPECT_NE(dynamic_cast<GuiTextButton*>(ok.GetPtr()), nullptr);
    // The named element and the second child in file order are the same object, so a layout's
    // children can be reached by name or by index.
    EXPECT_TRUE(layout->GetChild(1) == ok);
    EXPECT_EQ(ok->GetParent(), layout.GetPtr());
    EXPECT_EQ(layout->GetElement("cancel"), nullptr);

    const RCPtr<GuiComposite> composite = new GuiComposite;
    file = TextFile(CASE_FILE, Join(COMPOSITE));
    ASSERT_TRUE(composite->Load(file.GetPtr()));
    const RCPtr<GuiElement> child = composite->GetChild(0);
    ASSERT_TRUE(child);
    // A null parent means that an action cannot climb from this child to the composite, unlike
    // from a child added with AddChild or loaded by a layout.
    EXPECT_EQ(child->GetParent(), nullptr);
    // Its position still follows the composite's.
    composite->SetPos(2.0f, 1.0f);
    float top = 0.0f;
    float left = 0.0f;
    child->GetAbsolutePos(top, left);
    // The child was loaded with x 12 and y 3, so its top is 3 + 2 = 5 and its left 12 + 1 = 13,
    // although the composite was moved only after the load.
    EXPECT_EQ(top, 5.0f);
    EXPECT_EQ(left, 13.0f);
    composite->SetEnabled(false);
    EXPECT_TRUE(child->IsEnabled()) << "enabling does not pass to a child loaded from the file";
    // The composite holds two children, at 0 and 1. An index past the end or below zero gives
    // null, so a caller has to check the result.
    EXPECT_EQ(composite->GetChild(2), nullptr);
    EXPECT_EQ(composite->GetChild(-1), nullptr);
}

} // namespace
