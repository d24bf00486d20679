// Captions of text buttons and texts as the recording renderer sees them, and the power gauge's
// fill.
#include "support/GuiTesting.h"

#include "gui/elements/GuiLayerTq.h"
#include "gui/elements/GuiText.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/PowerGuage.h"
#include "render/text/Font.h"
#include "render/textures/TexturedQuad.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

float CellX(float x) { return x * 0.25f - 3.1f; }
float CellY(float y) { return 1.8f - y * 0.25f; }
// The y of a quad edge at row r.
float EdgeY(float r) { return 1.8f - (r - 1.0f) * 0.25f; }

int s_clicks = 0;
void CountClick() { ++s_clicks; }

class GuiTextTest : public GuiTest
{
protected:
    // A button 8 x 2 at top 3, left 4 with one layer and the caption "12" in face (0.13 units a
    // character at its point size of 0.5).
    RCPtr<GuiTextButton> MakeButton(float fontSize)
    {
        RCPtr<GuiTextButton> button = new GuiTextButton;
        TexturedQuad quad;
        EXPECT_TRUE(quad.SetTexture("gui-red.bmp", ""));
        button->AddLayer(new GuiLayerTq(quad));
        button->SetSize(8.0f, 2.0f);
        button->SetPos(3.0f, 4.0f);
        button->SetFont(face);
        button->SetFontSize(fontSize);
        button->SetText("12");
        gl->Clear();
        return button;
    }

    // The quad drawn before the pen's start is the layer; the glyphs follow.
    struct Drawn {
        std::vector<float> layer;
        std::vector<float> pen;
        float glyphWidth = 0.0f;
        int glyphs = 0;
    };
    Drawn Draw(GuiElement* element)
    {
        gl->Clear();
        element->DrawAndUpdate();
        Drawn drawn;
        for (const RecordingGL::Call& call : gl->Calls()) {
            if (call.name == "Translate" && call.args[2] == -5.0f && call.args[0] != 0.0f) {
                drawn.pen = call.args;
            } else if (call.name == "DrawQuad" && drawn.pen.empty()) {
                drawn.layer = call.args;
            } else if (call.name == "DrawQuad") {
                drawn.glyphWidth = call.args[8];
                ++drawn.glyphs;
            }
        }
        return drawn;
    }
};

TEST_F(GuiTextTest, CaptionPrintsAtTheFontSizeTimesThePointSizeAndGrowsWhenHoveredOrPressed)
{
    const RCPtr<GuiTextButton> button = MakeButton(2.0f);
    // A glyph quad is 0.25 units a side at point size 1.
    Drawn drawn = Draw(button.GetPtr());
    EXPECT_EQ(drawn.glyphs, 2);
    EXPECT_FLOAT_EQ(drawn.glyphWidth, 0.25f * 1.0f) << "plain";
    EXPECT_EQ(face->GetSize(), 0.5f);

    // (200, 120) is over the button: rows 87 to 147, columns 93 to 253.
    MoveMouse(200, 120);
    Draw(button.GetPtr());
    drawn = Draw(button.GetPtr());
    ASSERT_TRUE(button->IsMouseOver());
    EXPECT_FLOAT_EQ(drawn.glyphWidth, 0.25f * 1.1f) << "hovered";
    EXPECT_EQ(face->GetSize(), 0.5f);

    button->OnMouseButton(true, false, false);
    MoveMouse(500, 400);
    Draw(button.GetPtr());
    drawn = Draw(button.GetPtr());
    ASSERT_TRUE(button->IsPressed());
    ASSERT_FALSE(button->IsMouseOver());
    EXPECT_FLOAT_EQ(drawn.glyphWidth, 0.25f * 1.1f) << "pressed off the button";
    EXPECT_EQ(face->GetSize(), 0.5f);
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

TEST_F(GuiTextTest, CaptionStartsLeftOfTheMiddleByNearlyTwiceItsWidth)
{
    for (const float fontSize : {1.0f, 2.0f}) {
        const RCPtr<GuiTextButton> button = MakeButton(fontSize);
        const float w = button->GetCaption().GetTextWidth();
        ASSERT_FLOAT_EQ(w, 0.26f);
        const Drawn drawn = Draw(button.GetPtr());
        ASSERT_EQ(drawn.pen.size(), 3u);
        EXPECT_FLOAT_EQ(drawn.pen[0], CellX(4.0f + 4.0f - 1.85f * w * fontSize)) << fontSize;
        // The band below the top: top - 0.45 / font size + half the height + 0.3.
        EXPECT_FLOAT_EQ(drawn.pen[1], CellY(3.0f - 0.45f / fontSize + 1.0f + 0.3f)) << fontSize;
    }
}

// Hovered, a caption grows about its place, so that a caption as wide as a button takes stays
// on it grown: its start moves left by the growth.
TEST_F(GuiTextTest, AHoveredCaptionGrowsAboutItsPlace)
{
    struct Case {
        const char* caption;
        // The pen's start in columns, plain and hovered.
        float plain, hovered;
    };
    // "12" is 0.26 wide at size 1; a caption of 40 of them is far wider than the 8 columns and
    // is drawn at 0.85 * 8 / (0.26 * 20 * 4) of its size.
    const float shrunk = 0.85f * 8.0f / (0.26f * 20.0f * 4.0f);
    const Case cases[] = {
        {"12", 8.0f - 1.85f * 0.26f, 8.0f - 1.85f * 0.26f * 1.1f},
        {"1212121212121212121212121212121212121212", 8.0f - 1.85f * 0.26f * 20.0f * shrunk,
         8.0f - 1.85f * 0.26f * 20.0f * shrunk * 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const RCPtr<GuiTextButton> button = MakeButton(1.0f);
        button->SetText(c.caption);
        MoveMouse(500, 400);
        Draw(button.GetPtr());
        Drawn drawn = Draw(button.GetPtr());
        ASSERT_EQ(drawn.pen.size(), 3u);
        EXPECT_NEAR(drawn.pen[0], CellX(c.plain), 1e-4f) << "plain";
        MoveMouse(200, 120);
        Draw(button.GetPtr());
        drawn = Draw(button.GetPtr());
        ASSERT_TRUE(button->IsMouseOver());
        ASSERT_EQ(drawn.pen.size(), 3u);
        EXPECT_NEAR(drawn.pen[0], CellX(c.hovered), 1e-4f) << "hovered";
    }
}

TEST_F(GuiTextTest, HoveredButtonGrowsEveryLayer)
{
    const RCPtr<GuiTextButton> button = MakeButton(1.0f);
    const Drawn plain = Draw(button.GetPtr());
    ASSERT_EQ(plain.layer.size(), 32u);
    EXPECT_FLOAT_EQ(plain.layer[0], CellX(4.0f));
    EXPECT_FLOAT_EQ(plain.layer[1], EdgeY(5.0f));
    EXPECT_FLOAT_EQ(plain.layer[16], CellX(12.0f));
    EXPECT_FLOAT_EQ(plain.layer[17], EdgeY(3.0f));

    MoveMouse(200, 120);
    Draw(button.GetPtr());
    const Drawn grown = Draw(button.GetPtr());
    // 0.1 up and down, sideways 0.1 x width / height.
    EXPECT_FLOAT_EQ(grown.layer[0], CellX(4.0f - 0.4f));
    EXPECT_FLOAT_EQ(grown.layer[1], EdgeY(5.1f));
    EXPECT_FLOAT_EQ(grown.layer[16], CellX(12.0f + 0.4f));
    EXPECT_FLOAT_EQ(grown.layer[17], EdgeY(2.9f));

    // A height of 0 grows only up and down.
    button->SetSize(8.0f, 0.0f);
    const Drawn flat = Draw(button.GetPtr());
    EXPECT_FLOAT_EQ(flat.layer[0], CellX(4.0f));
    EXPECT_FLOAT_EQ(flat.layer[16], CellX(12.0f));
    EXPECT_FLOAT_EQ(flat.layer[1], EdgeY(3.1f));
}

TEST_F(GuiTextTest, WithoutHoverEffectsNothingGrowsOrShifts)
{
    const RCPtr<GuiTextButton> button = MakeButton(1.0f);
    const Drawn plain = Draw(button.GetPtr());
    button->SetHoverEffects(false);
    MoveMouse(200, 120);
    Draw(button.GetPtr());
    button->OnMouseButton(true, false, false);
    ASSERT_TRUE(button->IsPressed());
    const Drawn pressed = Draw(button.GetPtr());
    ASSERT_TRUE(button->IsMouseOver());
    EXPECT_EQ(pressed.layer, plain.layer);
    EXPECT_EQ(pressed.pen, plain.pen);
    EXPECT_FLOAT_EQ(pressed.glyphWidth, plain.glyphWidth);

    // Held off it, though, a pressed element is drawn shifted whatever the flag.
    MoveMouse(500, 400);
    Draw(button.GetPtr());
    const Drawn off = Draw(button.GetPtr());
    EXPECT_FLOAT_EQ(off.layer[0], CellX(4.1f));
    EXPECT_FLOAT_EQ(off.layer[17], EdgeY(3.1f));
    EXPECT_FLOAT_EQ(off.glyphWidth, plain.glyphWidth);
}

TEST_F(GuiTextTest, TextTakesNoMouseButtons)
{
    const RCPtr<GuiText> text = new GuiText;
    text->SetText("12");
    text->SetSize(4.0f, 1.0f);
    text->SetPos(1.0f, 2.0f);
    text->SetCallback(&CountClick);
    s_clicks = 0;
    MoveMouse(100, 40);
    Draw(text.GetPtr());
    ASSERT_TRUE(text->IsMouseOver());
    text->OnMouseButton(true, false, false);
    EXPECT_FALSE(text->IsPressed());
    text->OnMouseButton(false, false, false);
    EXPECT_EQ(s_clicks, 0);
    EXPECT_TRUE(sound->calls.empty());
}

TEST_F(GuiTextTest, TextAtWidthZeroIsCentredOnItsPosition)
{
    const RCPtr<File> file = TextFile("gui-text.txt", "1234\nface\n1\n12\n3\n");
    const RCPtr<GuiText> text = new GuiText;
    ASSERT_TRUE(text->Load(file.GetPtr()));
    EXPECT_EQ(text->GetWidth(), 0.0f);
    EXPECT_EQ(text->GetHeight(), 1.0f);
    const Drawn drawn = Draw(text.GetPtr());
    EXPECT_EQ(drawn.glyphs, 4);
    EXPECT_FLOAT_EQ(drawn.glyphWidth, 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(drawn.pen[0], CellX(12.0f - 1.85f * 0.52f));
    EXPECT_FLOAT_EQ(drawn.pen[1], CellY(3.0f - 0.45f + 0.5f + 0.3f));
}

// --- The power gauge ---

struct GaugeCase {
    const char* name;
    float value;
    float fill;  // the share of the foreground rectangle drawn
};

void PrintTo(const GaugeCase& c, std::ostream* out) { *out << c.name; }

class GaugeTest : public GuiTest, public testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, FillsFromTheLeftByTheClampedValue)
{
    const GaugeCase& c = GetParam();
    const RCPtr<File> file =
        TextFile("gui-gauge.txt", "gui-red.bmp\n0\ngui-green.bmp\n0\n1\n2\n3\n10\n1.2\n2.2\n2.8\n9.8\n");
    const RCPtr<PowerGuage> gauge = new PowerGuage;
    ASSERT_TRUE(gauge->Load(file.GetPtr()));
    gl->Clear();
    gauge->SetValue(c.value);
    gauge->Update();
    gauge->Draw();
    const std::vector<RecordingGL::Call> quads = gl->Named("DrawQuad");
    ASSERT_EQ(quads.size(), 2u);
    const std::vector<float>& background = quads[0].args;
    EXPECT_FLOAT_EQ(background[0], CellX(2.0f));
    EXPECT_FLOAT_EQ(background[8], CellX(10.0f));
    EXPECT_FLOAT_EQ(background[17], EdgeY(1.0f));
    EXPECT_FLOAT_EQ(background[1], EdgeY(3.0f));
    const std::vector<float>& bar = quads[1].args;
    EXPECT_FLOAT_EQ(bar[0], CellX(2.2f));
    EXPECT_FLOAT_EQ(bar[8], CellX(2.2f + 7.6f * c.fill));
    EXPECT_FLOAT_EQ(bar[17], EdgeY(1.2f));
    EXPECT_FLOAT_EQ(bar[1], EdgeY(2.8f));
    // The whole picture is stretched over the filled part.
    EXPECT_EQ(bar[6], 0.0f);
    EXPECT_EQ(bar[14], 1.0f);
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Gui, GaugeTest,
                         testing::Values(GaugeCase{"half", 0.5f, 0.5f}, GaugeCase{"above_one", 1.5f, 1.0f},
                                         GaugeCase{"below_zero", -0.2f, 0.0f},
                                         GaugeCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         GaugeCase{"plus_infinity", std::numeric_limits<float>::infinity(), 1.0f},
                                         GaugeCase{"minus_infinity", -std::numeric_limits<float>::infinity(), 0.0f}),
                         [](const testing::TestParamInfo<GaugeCase>& info) { return std::string(info.param.name); });

} // namespace
