/*
 * Writes small ".attr" files, loads them as AttribDecorator components and checks the GL calls
 * they cause. An attribute changes state in Apply and puts it back in Restore; drawing the
 * decorator does both around its child. RecordingGL notes the calls, and Calls turns them into
 * text that can be compared with a table. The tests share the engine's colour stack and TovuGL's
 * flags, so an Apply without its Restore would spill into what follows. Attributes that move with
 * time advance when applied, by the frame time that Step sets.
 */
#include "support/SceneFixtures.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/attribs/ColourAttribs.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/attribs/TextureAttribs.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>

using namespace Tovu;
using namespace TovuTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{

// Each call as its name and its numbers, "SetColour 1 0.5 0.5 1".
std::vector<std::string> Calls(const RecordingGL& gl)
{
    std::vector<std::string> calls;
    for (const RecordingGL::Call& call : gl.Calls()) {
        std::string text = call.name;
        for (const float arg : call.args) {
            char number[32];
            // %g drops trailing zeros and keeps six significant digits, so 1.0f prints as "1" and
            // 0.1f as "0.1", without the float's rounding error.
            std::snprintf(number, sizeof number, " %g", arg);
            text += number;
        }
        calls.push_back(text);
    }
    return calls;
}

class AttribTest : public TimedSceneTest
{
protected:
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        // The engine outlives a single test, and a colour left on its stack would multiply into
        // the colours expected here.
        ASSERT_EQ(Engine::Instance()->GetColourStackSize(), 0);
        // Depth test and lighting on, blending off, as the running game draws.
        TovuGL::Enable(TovuGL::DEPTH_TEST);
        TovuGL::Enable(TovuGL::LIGHTING);
        ViewCube();
        // Comes last so that the set-up's own calls are not in the recording. It leaves TovuGL's
        // flags as they are.
        m_gl->Clear();
    }

    std::string Texture()
    {
        const std::string name = Name("tex", "bmp");
        Write(name, SmallBmp(200, 200, 200));
        return name;
    }
    // An ".attr" file of this type and body over the child.
    std::string WriteAttr(const std::string& type, const std::vector<std::string>& body, const std::string& child)
    {
        const std::string name = Name(type.empty() ? "none" : type, "attr");
        // The loader reads in this order: type name, the attribute's values, then the child's file
        // name.
        std::vector<std::string> lines = {type};
        for (const std::string& value : ValueLines(body)) {
            lines.push_back(value);
        }
        lines.push_back(child);
        Write(name, TextFile(12, lines));
        return name;
    }
    RCPtr<AttribDecorator> Load(const std::string& name)
    {
        // Null when loading failed or the component is of another type, so callers assert on the
        // result. The temporary from LoadSolidComponent lives until the returned RCPtr holds the
        // object.
        return dynamic_cast<AttribDecorator*>(LoadSolidComponent(name).GetPtr());
    }
};

TEST_F(AttribTest, FileErrorsEndWithTheDecoratorsLine)
{
    const std::string floor = FloorLeaf();
    const std::string missing = Name("missing", "leaf");
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        // The messages from the row's own on, the loader's last line left out.
        std::vector<std::string> expected;
    };
    // Added by the decorator when an attribute fails to read its own values. A bad type name or a
    // bad child ends with other messages, so those rows go without it. In the cut-short scale row,
    // the six numbers are four for x and two for y, and the third for y is the one reported
    // missing.
    const std::string attribute = "Failed to load attribute.";
    const Case cases[] = {
        {"no type name", {}, {"Expected attribute name.", "Bad attribute name."}},
        {"unknown type name", {"sparkle", floor}, {"Bad attribute name."}},
        {"type names are case-sensitive", {"Colour", "1", "1", "1", "1", floor}, {"Bad attribute name."}},
        {"depth without its flag", {"depth"}, {"Expected depth buffer flag.", attribute}},
        {"depth flag 0", {"depth", "0", floor}, {"Bad depth test flag.", attribute}},
        {"depth flag 3", {"depth", "3", floor}, {"Bad depth test flag.", attribute}},
        {"lighting without its flag", {"light"}, {"Expected lighting flag.", attribute}},
        {"lighting flag 7", {"light", "7", floor}, {"Bad lighting flag.", attribute}},
        {"colour without blue", {"colour", "1", "1"}, {"Expected blue colour attrib decorator.", attribute}},
        {"colour without alpha", {"colour", "1", "1", "1"}, {"Expected alpha colour attrib decorator.", attribute}},
        {"pulse cut short", {"colour-interp", "0", "0", "0", "1", "1", "1", "1", "1"}, {attribute}},
        {"rotation without velocity", {"texrotate"}, {"Expected texture rotate vel.", attribute}},
        {"scroll without y", {"texscroll", "1"}, {"Expected y vel. for scrolling texture.", attribute}},
        {"scale body cut short", {"texscale", "1", "0", "1", "0", "1", "0"}, {"Expected function multiplier Y.", attribute}},
        {"texture method flag 9", {"texmethod", "9", floor}, {"Bad leaf texture method flag.", attribute}},
        {"texture method without texture", {"texmethod", "3"}, {"Expected texture filename.", attribute}},
        {"no child", {"blend"}, {"Expected composite name."}},
        {"child missing",
         {"blend", missing},
         {"Couldn't open file.", "Failed to load component: " + missing, "Failed to load composite."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Name("bad", "attr");
        Write(name, TextFile(12, c.lines));
        ExpectLoadFailsWith(name, c.expected);
    }
    ExpectLoadFailsWith(Name("absent", "attr"), {"Couldn't open file."});
}

// Without the check such files would load each other without end. It also has to see through other
// files: outer names group, and group names outer again. The messages then run from the innermost
// failure outwards, one or more for every level that gave up.
TEST_F(AttribTest, FilesThatNameThemselvesAreRefusedByTheLoader)
{
    const std::string self = Name("self", "attr");
    Write(self, TextFile(12, {"blend", self}));
    const std::string outer = Name("outer", "attr");
    const std::string group = Name("group", "comp");
    Write(outer, TextFile(12, {"blend", group}));
    Write(group, CompFile({{outer, {0, 0, 0, 0, 0, 0}}}));

    RCPtr<SolidComponent> loaded;
    auto messages = Messages(ConsoleLines([&] { loaded = LoadSolidComponent(self); }));
    EXPECT_FALSE(loaded);
    EXPECT_THAT(messages, ElementsAre("Component file names itself: " + self, "Failed to load composite.",
                                      "Failed to load component: " + self));

    messages = Messages(ConsoleLines([&] { loaded = LoadSolidComponent(outer); }));
    EXPECT_FALSE(loaded);
    EXPECT_THAT(messages, ElementsAre("Component file names itself: " + outer, "Failed to load composite: " + outer,
                                      "Failed to load component: " + group, "Failed to load composite.",
                                      "Failed to load component: " + outer));
}

TEST_F(AttribTest, ApplyAndRestoreOfEachAttribute)
{
    const std::string texture = Texture();
    struct Case
    {
        std::string type;
        std::vector<std::string> body;
        std::vector<std::string> apply;
        std::vector<std::string> restore;
    };
    // Each attribute is applied once with a frame time of 0.5 s.
    const Case cases[] = {
        {"depth", {"2"}, {"PushAttrib 1", "Disable 1"}, {"Enable 1", "PopAttrib"}},
        {"depth", {"1"}, {"PushAttrib 1"}, {"PopAttrib"}},
        {"light", {"2"}, {"PushAttrib 2", "Disable 2"}, {"Enable 2", "PopAttrib"}},
        {"colour", {"1 0.5 0.25 0.75"}, {"SetColour 1 0.5 0.25 0.75"}, {"SetColour 1 1 1 1"}},
        {"colour-interp", {"0 0 0 1", "1 1 0.5 1", "1"}, {"SetColour 0.5 0.5 0.25 1"}, {"SetColour 1 1 1 1"}},
        {"blend", {}, {"PushAttrib 6", "Enable 4", "Disable 2"}, {"SetBlendFunc", "Enable 2", "Disable 4", "PopAttrib"}},
        {"texrotate", {"90"}, {"SetMatrixMode 2", "RotateZ 45", "SetMatrixMode 0"},
         {"SetMatrixMode 2", "SetIdentity", "SetMatrixMode 0"}},
        {"texscroll", {"0.2 0.4 3"}, {"SetMatrixMode 2", "Translate 0.1 0.2 0.5", "SetMatrixMode 0"},
         {"SetMatrixMode 2", "SetIdentity", "SetMatrixMode 0"}},
        // x at the top of its sine; y and z have no period and keep scale 1.
        {"texscale", {"2 0 1 1", "0 0 5 5", "0.00005 0 5 5"}, {"SetMatrixMode 2", "Scale 2 1 1", "SetMatrixMode 0"},
         {"SetMatrixMode 2", "SetIdentity", "SetMatrixMode 0"}},
        {"texmethod", {"3", texture, "0"}, {"UseTexture <texture>", "SetTextureMode 1"}, {}},
    };
    // The numbers in the table follow from one step of 0.5 s. Rotation: 90 * 0.5 = 45. Scroll: 0.2
    // and 0.4 give 0.1 and 0.2, while 3 gives 1.5, of which the whole part is dropped. Scale in x:
    // a quarter of the period of 2 puts the sine at 1, times 1 plus 1 makes 2. The z period of
    // 0.00005 is small enough to count as none.
    AllowLongFrames();
    const std::string floor = FloorLeaf();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RCPtr<AttribDecorator> decorator;
        const auto console = ConsoleLines([&] { decorator = Load(WriteAttr(c.type, c.body, floor)); });
        ASSERT_TRUE(decorator) << ::testing::PrintToString(console);
        EXPECT_EQ(decorator->GetAttribTypeName(), c.type);
        EXPECT_STREQ(decorator->GetAttrib()->GetTypeName(), c.type.c_str());
        Restart();
        Step(0.5);
        // Loading and stepping may call GL too, so the recording is emptied right before Apply.
        m_gl->Clear();
        decorator->GetAttrib()->Apply();
        // The renderer chose the texture's id when it first went up.
        std::vector<std::string> apply = c.apply;
        for (std::string& call : apply) {
            if (call == "UseTexture <texture>") {
                // Qualified because the fixture's own Texture method hides the class name inside a
                // test body.
                const Tovu::Texture* used = SingleTextureServer::Instance()->GetTexture(texture, "");
                call = "UseTexture " + std::to_string(used->GetId());
            }
        }
        EXPECT_THAT(Calls(*m_gl), ElementsAreArray(apply));
        m_gl->Clear();
        decorator->GetAttrib()->Restore();
        EXPECT_THAT(Calls(*m_gl), ElementsAreArray(c.restore));
        // Whatever Apply pushed must be gone, or the next row would start from changed state. The
        // texmethod row restores nothing and stands last, so the mode it leaves on reaches no
        // other row.
        EXPECT_EQ(TovuGL::GetFlags(), TovuGL::DEPTH_TEST | TovuGL::LIGHTING);
        EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
        EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
    }
}

TEST_F(AttribTest, NestedColoursMultiply)
{
    const std::string inner = WriteAttr("colour", {"0.5 1 1 1"}, FloorLeaf());
    const RCPtr<AttribDecorator> outer = Load(WriteAttr("colour", {"1 0.5 0.5 1"}, inner));
    ASSERT_TRUE(outer);
    outer->Draw();
    // The colour in force when the leaf draws.
    std::string colour;
    // Keeps the last colour set before the first triangles. Reading on would pick up the Restore
    // calls, which end in white. Outer times inner gives 1 * 0.5, 0.5 * 1 and 0.5 * 1.
    for (const std::string& call : Calls(*m_gl)) {
        if (call.rfind("SetColour", 0) == 0) {
            colour = call;
        } else if (call.rfind("DrawTriList", 0) == 0) {
            break;
        }
    }
    EXPECT_EQ(colour, "SetColour 0.5 0.5 0.5 1");
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

TEST_F(AttribTest, PulseRisesFallsAndRestarts)
{
    AllowLongFrames();
    const RCPtr<AttribDecorator> pulse = Load(WriteAttr("colour-interp", {"0 0 0 1", "1 1 1 1", "1"}, FloorLeaf()));
    ASSERT_TRUE(pulse);
    // Apply moves the pulse's clock on by dt, and the first SetColour is the one it made; the
    // second is Restore's. With a period of 1 s the colour rises for one second and falls for the
    // next. At 2.01 s the clock goes back to 0 and the extra 0.01 s is dropped, so 0.25 s later
    // the colour is 0.25 and not 0.26.
    const auto colourAfter = [&](const double dt) {
        Step(dt);
        m_gl->Clear();
        pulse->GetAttrib()->Apply();
        pulse->GetAttrib()->Restore();
        return m_gl->Named("SetColour").at(0).args;
    };
    EXPECT_EQ(colourAfter(0.5), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(colourAfter(1.0), (std::vector<float>{0.5f, 0.5f, 0.5f, 1})) << "on the way back at 1.5 s";
    EXPECT_EQ(colourAfter(0.51), (std::vector<float>{0, 0, 0, 1})) << "past two periods: the from colour";
    EXPECT_EQ(colourAfter(0.25), (std::vector<float>{0.25f, 0.25f, 0.25f, 1})) << "the clock started again";

    // No period: the from colour on the first frame (elapsed 0) and every one after, never NaN.
    const RCPtr<AttribDecorator> still = Load(WriteAttr("colour-interp", {"0.2 0.4 0.6 1", "1 1 1 1", "0"}, FloorLeaf()));
    ASSERT_TRUE(still);
    // A frame time of 0 makes elapsed over period 0 / 0. A NaN compares unequal to everything, so
    // it would fail the comparison below.
    for (const double dt : {0.0, 0.5, 0.0}) {
        Step(dt);
        m_gl->Clear();
        still->GetAttrib()->Apply();
        still->GetAttrib()->Restore();
        EXPECT_EQ(m_gl->Named("SetColour").at(0).args, (std::vector<float>{0.2f, 0.4f, 0.6f, 1})) << dt;
    }
}

// The leaf's triangles have to fall between Disable and Enable, so the full order of calls is
// compared and not just the flag at the end.
TEST_F(AttribTest, DepthTestOffForTheSubtreeOnly)
{
    const RCPtr<AttribDecorator> decorator = Load(WriteAttr("depth", {"2"}, FloorLeaf()));
    ASSERT_TRUE(decorator);
    decorator->Draw();
    EXPECT_THAT(m_gl->Names(), ElementsAre("PushAttrib", "Disable", "PushMatrix", "Translate", "RotateX", "RotateY",
                                           "RotateZ", "DrawTriList", "PopMatrix", "Enable", "PopAttrib"));
    EXPECT_EQ(TovuGL::GetFlags() & TovuGL::DEPTH_TEST, TovuGL::DEPTH_TEST);
}

TEST_F(AttribTest, CulledDecoratorStillAppliesAndRestores)
{
    const RCPtr<AttribDecorator> decorator = Load(WriteAttr("colour", {"1 0 0 1"}, FloorLeaf(50.0f)));
    ASSERT_TRUE(decorator);
    // The visibility check works on bounding spheres, so they have to be computed first. The leaf
    // lies out of view and nothing is drawn, yet both colour calls appear: the attribute is
    // applied before the child is tested.
    decorator->CalcBoundingSphere(Identity());
    EXPECT_EQ(decorator->DrawIfVisible(*Frustum::Instance()), 0);
    EXPECT_THAT(Calls(*m_gl), ElementsAre("SetColour 1 0 0 1", "SetColour 1 1 1 1"));
}

// Restore does not switch the environment mode off, so mode 1 is still in force after shiny has
// drawn. It is the regular leaf that sets mode 0 for itself; a leaf with the null method would
// draw with whatever was left on.
TEST_F(AttribTest, EnvironmentMethodStaysOnUntilARegularLeafDraws)
{
    const std::string texture = Texture();
    const RCPtr<AttribDecorator> shiny = Load(WriteAttr("texmethod", {"3", texture, "0"}, FloorLeaf()));
    ASSERT_TRUE(shiny);
    LeafSpec regular;
    regular.textureFlag = 1;
    regular.texture = texture;
    regular.vertices = FloorSquare();
    const RCPtr<SolidComponent> plain = LoadSolidComponent(WriteLeaf("plain", regular));
    ASSERT_TRUE(plain);

    m_gl->Clear();
    shiny->Draw();
    // The child's own null method binds nothing over the environment texture.
    EXPECT_THAT(m_gl->NamesExcept({"PushMatrix", "Translate", "RotateX", "RotateY", "RotateZ", "PopMatrix"}),
                ElementsAre("UseTexture", "SetTextureMode", "DrawTriList"));
    EXPECT_EQ(m_gl->Named("SetTextureMode").back().args, (std::vector<float>{1}));
    m_gl->Clear();
    plain->Draw();
    EXPECT_EQ(m_gl->Named("SetTextureMode").back().args, (std::vector<float>{0}));
}

// 32 steps of 1/32 s make exactly 1 s, so the angle comes to 400 degrees and is kept as 40. The
// clone is made before the first step and never drawn, so its angle stays 0 and shows that the two
// do not share one.
TEST_F(AttribTest, RotationStaysWithinATurnAndClonesKeepTheirOwnClock)
{
    const RCPtr<AttribDecorator> spin = Load(WriteAttr("texrotate", {"400"}, FloorLeaf()));
    ASSERT_TRUE(spin);
    const RCPtr<AttribDecorator> clone = dynamic_cast<AttribDecorator*>(spin->Clone().GetPtr());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetAttribTypeName(), "texrotate");
    EXPECT_EQ(clone->GetNumChildren(), 1);
    for (int frame = 0; frame < 32; ++frame) {
        Step(1.0 / 32);
        spin->Draw();
    }
    EXPECT_FLOAT_EQ(dynamic_cast<TextureRotateAttrib*>(spin->GetAttrib().GetPtr())->GetAngle(), 40.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<TextureRotateAttrib*>(clone->GetAttrib().GetPtr())->GetAngle(), 0.0f);
}

// Unlike the rotation, a cloned scale points at the same function, and both applies advance it by
// the full frame time. After one step of 0.5 s it therefore stands at 1 s, a quarter of the period
// of 4, and x is 1 * 1 + 1 = 2. Drawing several clones in a frame makes their common clock run
// faster.
TEST_F(AttribTest, ScaleClonesShareOneFunction)
{
    AllowLongFrames();
    const RCPtr<AttribDecorator> scale = Load(WriteAttr("texscale", {"4 0 1 1", "0 0 0 0", "0 0 0 0"}, FloorLeaf()));
    ASSERT_TRUE(scale);
    const RCPtr<AttribDecorator> clone = dynamic_cast<AttribDecorator*>(scale->Clone().GetPtr());
    ASSERT_TRUE(clone);
    Step(0.5);
    scale->GetAttrib()->Apply();
    m_gl->Clear();
    clone->GetAttrib()->Apply();
    // One clock: the clone's apply takes it from 0.5 s to 1 s, the top of the sine.
    EXPECT_EQ(m_gl->Named("Scale").at(0).args, (std::vector<float>{2, 1, 1}));
}

// Built without a file, the decorator gets its type name from SetAttrib. It has no child here, and
// Draw still applies and restores the attribute.
TEST_F(AttribTest, CodeBuiltDecoratorTakesTheAttributesName)
{
    RCPtr<AttribDecorator> decorator = new AttribDecorator;
    RCPtr<ColourAttrib> colour = new ColourAttrib;
    colour->SetColour(0.1f, 0.2f, 0.3f, 0.4f);
    decorator->SetAttrib(colour);
    EXPECT_EQ(decorator->GetAttribTypeName(), "colour");
    decorator->Draw();
    EXPECT_THAT(Calls(*m_gl), ElementsAre("SetColour 0.1 0.2 0.3 0.4", "SetColour 1 1 1 1"));
}

} // namespace
