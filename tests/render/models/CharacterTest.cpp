// Characters and the character list: errors of the list, animation flags, independent copies,
// the frame step at 10 frames a second, the blinking skin, and copies outliving a cleared list.
#include "render/models/CharacterManager.h"
#include "render/models/CharacterMd2.h"
#include "render/textures/Texture.h"
#include "support/CaseName.h"
#include "support/EngineTesting.h"
#include "support/Md2Builder.h"
#include "support/TestBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

const char* const LIST = "charlist-test.txt";

// Writes small skins and meshes into the test's folder for the list files to name, and offers
// helpers to load such a list, step a character by game time and read its pose from what it draws.
// The character manager is one instance for the whole process, so each test must leave it empty.
class CharacterTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Folder().Write("skin-open.bmp", MakeBmp(8, 8, Rgb{200, 200, 200}));
        Folder().Write("blink-closed.bmp", MakeBmp(8, 8, Rgb{10, 10, 10}));
        Folder().Write("blink-open.bmp", MakeBmp(8, 8, Rgb{200, 200, 200}));
        // stand 0-19, walk 20-23, hop 24-28 (a one-shot), fall 29-31, then frames up to 40.
        Folder().Write("critter.md2", Md2Builder::Animated({{"stand", 20}, {"walk", 4}, {"hop", 5}, {"fall", 3}}).Bytes());
        // Stand is frames 0-1, walk 2-3 and run 4-5. This is the mesh with a run animation;
        // critter.md2 has none.
        Folder().Write("runner.md2", Md2Builder::Animated({{"stand", 2}, {"walk", 2}, {"run", 2}}).Bytes());
        // The long stand takes frames 0-39, so the hop is 40-44 and its frame numbers cannot be
        // mistaken for those of the stand.
        Folder().Write("late.md2", Md2Builder::Animated({{"stand", 40}, {"hop", 5}}).Bytes());
    }
    void TearDown() override
    {
        // Clears the manager before the base fixture is taken down, so its characters and meshes
        // are released while that is still in place and none stay for the next test.
        CharacterManager::Instance()->Clear();
        EngineTest::TearDown();
    }

    // Loads a list of the given lines after its version; the console lines in console.
    bool LoadList(const std::string& lines, std::string* console = nullptr)
    {
        // Adds the two version lines itself, so the lines passed in begin with the mesh count.
        Folder().Write(LIST, "// File version\n3\n" + lines);
        // Standard output is held back during the load alone and fetched straight after it. The
        // capture must be ended before another can begin.
        testing::internal::CaptureStdout();
        const bool loaded = CharacterManager::Instance()->Load(LIST);
        const std::string text = testing::internal::GetCapturedStdout();
        if (console != nullptr) {
            *console = text;
        }
        return loaded;
    }

    // A frame of 0.03 s of game time, then the character's step: a frame step needs more than
    // 0.1 s, so it comes every fourth call.
    void Step(Character* character)
    {
        RunFrame(0.03);
        character->Update();
    }
    // Steps until the current frame or the animation changes.
    void StepToNextFrame(CharacterMd2* character)
    {
        // Both are compared because a one-shot that ends changes the animation as well as the
        // frame.
        const int frame = character->GetCurrentFrame();
        const int animation = character->GetCurrentAnimation();
        // A frame step comes within four calls, so ten are plenty. The limit is for characters
        // that never change frame, such as one frozen on its last, which would otherwise loop for
        // ever.
        for (int i = 0; i < 10 && character->GetCurrentFrame() == frame && character->GetCurrentAnimation() == animation; ++i) {
            Step(character);
        }
    }
    // The engine x of the first vertex drawn: -0.03 times the (interpolated) frame number.
    float DrawnX(const Character& character)
    {
        // Without this the first list found could be from an earlier draw.
        gl->Clear();
        character.Draw();
        const std::vector<RecordingGL::Call> draws = gl->Named("DrawTriList");
        // 1e9 stands for "nothing was drawn". No pose gives it, as x stays between 0 and about
        // -1.3 for frames up to 44.
        return draws.empty() || draws[0].args.empty() ? 1e9f : draws[0].args[0];
    }
};

// One mesh with the given flag lines, then one character of the given type and skins.
std::string OneCharacter(const std::string& mesh, const std::string& flags, const std::string& type,
                         const std::string& skins)
{
    // Reads as one mesh with its name and flags, then one character: id c, type, the mesh by name,
    // and its skins. The flags and skins must bring their own line ends, and the skins start with
    // their count.
    return "1\n" + mesh + "\n" + flags + "1\nc\n" + type + "\n" + mesh + "\n" + skins;
}

const std::string ONE_SKIN = "1\nskin-open.bmp\n0\n";
// Named for the one test that uploads them, so that both get their ids from one renderer.
const std::string TWO_SKINS = "2\nblink-closed.bmp\n0\nblink-open.bmp\n0\n";
// A flag of 0 means that no repeat or freeze lists follow, so the mesh keeps its default animation
// flags.
const std::string NO_EXTRA = "0\n";

RCPtr<CharacterMd2> Md2(const RCPtr<Character>& character)
{
    // Null when the character is of another class, so callers assert the result before using it.
    // The reference count lives in the object, so making a second RCPtr from the raw pointer
    // shares ownership with the first.
    return RCPtr<CharacterMd2>(dynamic_cast<CharacterMd2*>(character.GetPtr()));
}

// One faulty list with what loading it must print and leave behind.
struct BadList {
    const char* what;
    std::string lines;
    // Messages that must appear, in this order.
    std::vector<std::string> messages;
    // Ids still there after the failure.
    std::vector<std::string> kept;
};

class BadLists : public CharacterTest, public testing::WithParamInterface<BadList> {};

TEST_P(BadLists, FailWithTheirMessages)
{
    std::string console;
    EXPECT_FALSE(LoadList(GetParam().lines, &console));
    size_t at = 0;
    for (const std::string& message : GetParam().messages) {
        // With the line end included, a message must finish its line, though other text may stand
        // before it. The search starts after the last match, which is what enforces the order.
        const size_t found = console.find(message + "\n", at);
        ASSERT_NE(found, std::string::npos) << "\"" << message << "\" missing after position " << at << " in:\n"
                                            << console;
        at = found + message.size();
    }
    // A failed load does not empty the manager: in the duplicate case the first c was already
    // stored when the second was refused.
    for (const std::string& id : GetParam().kept) {
        EXPECT_TRUE(CharacterManager::Instance()->GetCharacter(id)) << id;
    }
}

// Many entries cut the list off just before a line the reader expects, following the order in
// which it reads. Messages run from the innermost fault outwards, as in mesh file, mesh, all
// meshes. The huge skin count supplies one skin of 2000000000: the reader must fail on the missing
// second name without first making room for them all. A count of -3 is treated as too few skins.
INSTANTIATE_TEST_SUITE_P(
    Characters, BadLists,
    testing::Values(
        BadList{"no mesh count", "", {"Expected number of MD2 meshes.", "Failed to load character meshes."}, {}},
        BadList{"mesh file missing",
                "1\nnosuch.md2\n0\n",
                {"nosuch.md2: Can't open mesh file.", "Failed to load MD2 mesh.", "Failed to load character meshes."},
                {}},
        BadList{"no mesh name", "1\n", {"Expected MD2 mesh filename."}, {}},
        BadList{"no extra info flag", "1\ncritter.md2\n", {"Expected extra info flag."}, {}},
        BadList{"no repeat count", "1\ncritter.md2\n1\n", {"Expected number of repeat flags."}, {}},
        BadList{"too few repeat names", "1\ncritter.md2\n1\n2\nstand\n", {"Expected animation name for repeat flag."}, {}},
        BadList{"no freeze count", "1\ncritter.md2\n1\n0\n", {"Expected number of freeze flags."}, {}},
        BadList{"too few freeze names", "1\ncritter.md2\n1\n0\n1\n", {"Expected animation name for freeze flag."}, {}},
        BadList{"no character count", "1\ncritter.md2\n0\n", {"Expected number of characters."}, {}},
        BadList{"no character id", "1\ncritter.md2\n0\n1\n", {"Expected character ID."}, {}},
        BadList{"duplicate id",
                "1\ncritter.md2\n0\n3\nc\nmd2\ncritter.md2\n" + ONE_SKIN + "c\nmd2\ncritter.md2\n" + ONE_SKIN +
                    "d\nmd2\ncritter.md2\n" + ONE_SKIN,
                {"Non-unique character ID c"},
                {"c"}},
        BadList{"no type", "1\ncritter.md2\n0\n1\nc\n", {"Expected character type."}, {}},
        BadList{"bad type", OneCharacter("critter.md2", NO_EXTRA, "md3", ONE_SKIN), {"Bad character type."}, {}},
        BadList{"no body mesh name", "1\ncritter.md2\n0\n1\nc\nmd2\n",
                {"Expected MD2 mesh name.", "Failed to load character c"}, {}},
        BadList{"body mesh not in the list", "1\ncritter.md2\n0\n1\nc\nmd2\nrunner.md2\n" + ONE_SKIN,
                {"Bad mesh name for MD2 character.", "Failed to load character c"}, {}},
        BadList{"no skin count", "1\ncritter.md2\n0\n1\nc\nmd2\ncritter.md2\n",
                {"Expected number of skins.", "Failed to load character c"}, {}},
        BadList{"skin missing", OneCharacter("critter.md2", NO_EXTRA, "md2", "1\nnone.bmp\n0\n"),
                {"Failed to load skin.", "Failed to load character c"}, {}},
        BadList{"a huge skin count reserves nothing", OneCharacter("critter.md2", NO_EXTRA, "md2",
                                                                   "2000000000\nskin-open.bmp\n0\n"),
                {"Expected texture filename.", "Failed to load skin.", "Failed to load character c"}, {}},
        BadList{"no skin for md2", OneCharacter("critter.md2", NO_EXTRA, "md2", "0\n"),
                {"Too few skins for the character type.", "Failed to load character c"}, {}},
        BadList{"one skin for md2blinkeyes", OneCharacter("critter.md2", NO_EXTRA, "md2blinkeyes", ONE_SKIN),
                {"Too few skins for the character type.", "Failed to load character c"}, {}},
        BadList{"a negative skin count", OneCharacter("critter.md2", NO_EXTRA, "md2blinkeyes", "-3\n"),
                {"Too few skins for the character type.", "Failed to load character c"}, {}}),
    CaseName());

TEST_F(CharacterTest, MissingListIsReported)
{
    // Does not go through LoadList, since that would write the file first.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CharacterManager::Instance()->Load("no-such-list.txt"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Couldn't open character list file."), std::string::npos);
}

TEST_F(CharacterTest, ExtraInfoClearsEveryFlagThenSetsTheNamedOnes)
{
    std::string console;
    // After the flag 1 come one repeat name, walk, and one freeze name, nosuch, which the mesh
    // does not have.
    ASSERT_TRUE(LoadList(OneCharacter("critter.md2", "1\n1\nwalk\n1\nnosuch\n", "md2", ONE_SKIN), &console))
        << console;
    // The unknown animation name is accepted without a message; its effect shows in the flags
    // checked below.
    EXPECT_EQ(console, "");
    const RCPtr<Md2Model> mesh = CharacterManager::Instance()->GetMd2Mesh("critter.md2");
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsRepeating(mesh->GetAnimationIndex("walk")));
    EXPECT_FALSE(mesh->IsRepeating(mesh->GetAnimationIndex("stand")));
    EXPECT_TRUE(mesh->IsFreezing(0)) << "a name the mesh lacks flags animation 0";
    // The mesh has four animations, so 17 is past them all. The freeze flags can be asked by an
    // index that no animation uses, and 17 is one that is on by default.
    EXPECT_FALSE(mesh->IsFreezing(17)) << "the default freeze flags are cleared";

    ASSERT_TRUE(LoadList(OneCharacter("critter.md2", "2\n", "md2", ONE_SKIN)));
    // The mesh has to be fetched again, because the pointer from before still refers to the one of
    // the first load, whose flags were cleared.
    const RCPtr<Md2Model> plain = CharacterManager::Instance()->GetMd2Mesh("critter.md2");
    EXPECT_TRUE(plain->IsFreezing(17)) << "a flag other than 1 keeps the defaults";
    EXPECT_FALSE(plain->IsRepeating(0));
}

TEST_F(CharacterTest, EveryCallHandsOutAnIndependentCopy)
{
    ASSERT_TRUE(LoadList(OneCharacter("critter.md2", NO_EXTRA, "md2", ONE_SKIN)));
    const RCPtr<CharacterMd2> first = Md2(CharacterManager::Instance()->GetCharacter("c"));
    const RCPtr<CharacterMd2> second = Md2(CharacterManager::Instance()->GetCharacter("c"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.GetPtr(), second.GetPtr());
    // The copies share one mesh; animation and frame are what each keeps for itself.
    EXPECT_EQ(first->GetMesh(), second->GetMesh());
    EXPECT_EQ(first->GetName(), "c");
    // A new copy reports no animation name, although its index already reads 0, the same as for
    // the first animation.
    EXPECT_EQ(first->GetCurrentAnimationName(), "<never set?>");
    first->SetAnimWalk();
    EXPECT_EQ(first->GetCurrentAnimationName(), "walk");
    // The walk begins at 20, after the 20 frames of the stand. Setting it moves the current frame
    // at once, without waiting for a step.
    EXPECT_EQ(first->GetCurrentFrame(), 20);
    EXPECT_EQ(second->GetCurrentAnimation(), 0);
    EXPECT_EQ(second->GetCurrentFrame(), 0);
    // An unknown id and an unknown type both give null and not some default character.
    EXPECT_FALSE(CharacterManager::Instance()->GetCharacter("nobody"));
    EXPECT_FALSE(CharacterManager::Instance()->CreateCharacter("md3"));
}

TEST_F(CharacterTest, OneShotPlaysItsFramesAtTenASecondThenStands)
{
    // Only the stand is named as repeating and the freeze list is empty, so the hop neither loops
    // nor holds and has to end by itself.
    ASSERT_TRUE(LoadList(OneCharacter("late.md2", "1\n1\nstand\n0\n", "md2", ONE_SKIN)));
    const RCPtr<CharacterMd2> c = Md2(CharacterManager::Instance()->GetCharacter("c"));
    c->SetAnimation(c->GetAnimationIndex("hop"));
    std::vector<int> shown = {c->GetCurrentFrame()};
    int steps = 0;
    // The limit makes a hop that never ends fail the checks below instead of hanging the test.
    while (c->GetCurrentAnimationName() == "hop" && steps < 100) {
        Step(c.GetPtr());
        ++steps;
        // The step that ends the hop also changes the frame, but to one of the stand, so it is
        // left out.
        if (c->GetCurrentFrame() != shown.back() && c->GetCurrentAnimationName() == "hop") {
            shown.push_back(c->GetCurrentFrame());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{40, 41, 42, 43, 44}));
    EXPECT_EQ(c->GetCurrentAnimationName(), "stand");
    EXPECT_EQ(c->GetCurrentFrame(), 0);
    EXPECT_EQ(c->GetPreviousFrame(), 44) << "the stand is drawn from the last frame of the hop";
    // Each frame lasts 4 * 0.03 = 0.12 s. The 0.02 s over the limit is dropped and not carried on;
    // carried, the hop would end after 17 steps, the first past 0.5 s.
    EXPECT_EQ(steps, 20) << "five frames of four steps each";
}

TEST_F(CharacterTest, FreezingHoldsTheLastFrameAndRepeatingLoops)
{
    ASSERT_TRUE(LoadList(OneCharacter("critter.md2", "1\n1\nwalk\n1\nfall\n", "md2", ONE_SKIN)));
    const RCPtr<CharacterMd2> c = Md2(CharacterManager::Instance()->GetCharacter("c"));
    c->SetAnimation(c->GetAnimationIndex("fall"));
    // Forty steps make ten frame steps, far more than the three frames of the fall need, so the
    // character has long reached its end.
    for (int i = 0; i < 40; ++i) {
        Step(c.GetPtr());
    }
    EXPECT_EQ(c->GetCurrentAnimationName(), "fall");
    EXPECT_EQ(c->GetCurrentFrame(), 31);
    // With the previous frame equal to the current one, drawing between the two gives the same
    // pose whatever the frame time.
    EXPECT_EQ(c->GetPreviousFrame(), 31);

    c->SetAnimWalk();
    std::vector<int> shown = {c->GetCurrentFrame()};
    for (int i = 0; i < 5; ++i) {
        StepToNextFrame(c.GetPtr());
        shown.push_back(c->GetCurrentFrame());
    }
    // The walk has four frames, 20 to 23, so the fourth change goes back to 20. It loops because
    // the list names it as repeating.
    EXPECT_EQ(shown, (std::vector<int>{20, 21, 22, 23, 20, 21}));
}

TEST_F(CharacterTest, RunFallsBackToWalkAndTheSameAnimationDoesNotRestart)
{
    ASSERT_TRUE(LoadList("2\ncritter.md2\n0\nrunner.md2\n0\n2\nc\nmd2\ncritter.md2\n" + ONE_SKIN +
                         "r\nmd2\nrunner.md2\n" + ONE_SKIN));
    const RCPtr<CharacterMd2> walker = Md2(CharacterManager::Instance()->GetCharacter("c"));
    // critter.md2 has no run, so this must choose the walk; the runner below has both and must get
    // the run.
    walker->SetAnimRun();
    EXPECT_EQ(walker->GetCurrentAnimationName(), "walk");
    const RCPtr<CharacterMd2> runner = Md2(CharacterManager::Instance()->GetCharacter("r"));
    runner->SetAnimRun();
    EXPECT_EQ(runner->GetCurrentAnimationName(), "run");

    // Moves on to the walk's second frame first, as a restart could not be told from no change
    // while it is still on 20.
    StepToNextFrame(walker.GetPtr());
    EXPECT_EQ(walker->GetCurrentFrame(), 21);
    walker->SetAnimWalk();
    // The mesh has no turn animation either. The frame staying at 21 shows that this request also
    // ends on the walk already playing.
    walker->SetAnimTurn();
    EXPECT_EQ(walker->GetCurrentFrame(), 21) << "asking for the walk again keeps its place";
}

TEST_F(CharacterTest, BlinkingCharacterShowsItsFirstSkinOnFramesEightAndFifteenOnly)
{
    // The stand repeats, so its 20 frames play in order without the character leaving it.
    ASSERT_TRUE(LoadList(OneCharacter("critter.md2", "1\n1\nstand\n0\n", "md2blinkeyes", TWO_SKINS)));
    const RCPtr<Character> stored = CharacterManager::Instance()->GetCharacter("c");
    const auto* blinking = dynamic_cast<CharacterMd2Chicken*>(stored.GetPtr());
    ASSERT_NE(blinking, nullptr);
    // Skin 0 is the closed one, as it comes first in TWO_SKINS, and skin 1 the open one. If they
    // had the same id, the checks in the loop could not tell them apart.
    const int closed = blinking->GetSkins()[0]->GetId();
    const int open = blinking->GetSkins()[1]->GetId();
    ASSERT_NE(closed, open);
    // Points to the same character as stored and not to a copy, so stepping c moves on the one
    // whose skins were read.
    const RCPtr<CharacterMd2> c = Md2(stored);
    for (int frame = 0; frame < 20; ++frame) {
        // Checks that exactly one frame has passed for each turn of the loop, so 8 and 15 are real
        // frame numbers.
        ASSERT_EQ(c->GetCurrentFrame(), frame);
        gl->Clear();
        c->Draw();
        const std::vector<RecordingGL::Call> binds = gl->Named("UseTexture");
        // One bind for each draw: the skin is chosen beforehand, not bound and then replaced.
        ASSERT_EQ(binds.size(), 1u);
        const bool blink = frame == 8 || frame == 15;
        EXPECT_EQ(binds[0].args[0], blink ? closed : open) << "frame " << frame;
        StepToNextFrame(c.GetPtr());
    }
}

TEST_F(CharacterTest, DrawingInterpolatesByTenTimesTheFrameTime)
{
    ASSERT_TRUE(LoadList(OneCharacter("late.md2", NO_EXTRA, "md2", ONE_SKIN)));
    const RCPtr<CharacterMd2> c = Md2(CharacterManager::Instance()->GetCharacter("c"));
    EXPECT_FLOAT_EQ(DrawnX(*c), 0.0f);
    // From frame 0 into the hop at 40: the frame time runs on, so the pose moves over.
    c->SetAnimation(c->GetAnimationIndex("hop"));
    // The current frame is already 40, but at frame time 0 the pose is still fully that of the
    // previous frame, 0.
    EXPECT_FLOAT_EQ(DrawnX(*c), 0.0f);
    Step(c.GetPtr());
    Step(c.GetPtr());
    EXPECT_NEAR(c->GetFrameTime() * 10.0f, 0.6f, 1e-5f);
    // Two steps are 0.06 s, a weight of 0.6. Between frames 0 and 40 that is frame 24, so x =
    // -0.03 * 24 = -0.72. The third step gives 0.9, frame 36 and -1.08.
    EXPECT_NEAR(DrawnX(*c), -0.03f * 40.0f * 0.6f, 1e-4f);
    Step(c.GetPtr());
    EXPECT_NEAR(DrawnX(*c), -0.03f * 40.0f * 0.9f, 1e-4f);
    Step(c.GetPtr());
    // The fourth step passes 0.1 s: the current frame becomes 41, the previous one 40, and the
    // frame time starts again at 0.
    EXPECT_EQ(c->GetCurrentFrame(), 41);
    EXPECT_FLOAT_EQ(DrawnX(*c), -0.03f * 40.0f) << "a new step starts from the frame it left";
}

TEST_F(CharacterTest, MeshWithoutAnimationTableStaysOnItsFirstFrame)
{
    Md2Builder builder = Md2Builder::Animated({{"stand", 3}});
    // A frame name made of digits alone has no animation name in it, and the mesh ends up without
    // an animation table.
    builder.frameNames[1] = "42";
    Folder().Write("numbers.md2", builder.Bytes());
    ASSERT_TRUE(LoadList(OneCharacter("numbers.md2", NO_EXTRA, "md2", ONE_SKIN)));
    const RCPtr<CharacterMd2> c = Md2(CharacterManager::Instance()->GetCharacter("c"));
    for (int i = 0; i < 20; ++i) {
        Step(c.GetPtr());
    }
    EXPECT_EQ(c->GetCurrentFrame(), 0);
    // Index 1 belongs to no animation here. Setting it must do no harm, and after five more frame
    // steps the pose drawn is still that of frame 0.
    c->SetAnimation(1);
    for (int i = 0; i < 20; ++i) {
        Step(c.GetPtr());
    }
    EXPECT_FLOAT_EQ(DrawnX(*c), 0.0f);
}

// A pet's body parts drawn in a row: the triangles of neighbours that show one skin go to the
// renderer as one list, each part in its own current pose and in the order given; every change
// of skin still binds, and a part without a skin draws alone with what is bound.
TEST_F(CharacterTest, DrawingInOrderJoinsNeighboursOfOneSkin)
{
    Folder().Write("part-a.bmp", MakeBmp(8, 8, Rgb{1, 2, 3}));
    Folder().Write("part-b.bmp", MakeBmp(8, 8, Rgb{4, 5, 6}));
    ASSERT_TRUE(LoadList("1\ncritter.md2\n0\n2\na\nmd2\ncritter.md2\n1\npart-a.bmp\n0\n"
                         "b\nmd2\ncritter.md2\n1\npart-b.bmp\n0\n"));
    CharacterManager* const manager = CharacterManager::Instance();
    const RCPtr<Character> bare = manager->GetCharacter("a");
    // Takes the skins from this copy alone; the other copies of a keep theirs.
    dynamic_cast<CharacterMd2MultiSkin*>(bare.GetPtr())->SetSkins({});
    // The order is what is tested: two neighbours with skin a, then b, then a again, which cannot
    // join the first two, and last the part without a skin.
    const std::vector<RCPtr<Character>> parts = {manager->GetCharacter("a"), manager->GetCharacter("a"),
                                                 manager->GetCharacter("b"), manager->GetCharacter("a"), bare};
    // Six steps bring the walker to frame 21 and 0.06 s beyond, so it is drawn six tenths of the
    // way from 20 to 21. The hopping part gets one step and stands three tenths of the way from
    // frame 0 to 24.
    parts[1]->SetAnimWalk();
    parts[3]->SetAnimation(parts[3]->GetAnimationIndex("hop"));
    for (int i = 0; i < 6; ++i) {
        Step(parts[1].GetPtr());
    }
    Step(parts[3].GetPtr());
    // What each part draws by itself, taken first and without further steps, so the joined draw
    // can be compared number by number.
    std::vector<std::vector<float>> alone;
    for (const RCPtr<Character>& part : parts) {
        gl->Clear();
        part->Draw();
        alone.push_back(gl->Named("DrawTriList").at(0).args);
    }
    ASSERT_NE(alone[0], alone[1]) << "the joined parts must stand in different poses";
    const int a = Md2(parts[0])->GetSkin()->GetId();
    const int b = Md2(parts[2])->GetSkin()->GetId();
    ASSERT_NE(a, b);

    gl->Clear();
    CharacterMd2::DrawInOrder(parts);
    std::vector<float> joined = alone[0];
    joined.insert(joined.end(), alone[1].begin(), alone[1].end());
    // Five parts make four lists: the first two share one, with the triangles of the first in
    // front.
    const std::vector<std::vector<float>> expected = {joined, alone[2], alone[3], alone[4]};
    std::vector<std::vector<float>> drawn;
    for (const RecordingGL::Call& draw : gl->Named("DrawTriList")) {
        drawn.push_back(draw.args);
    }
    EXPECT_EQ(drawn, expected);
    std::vector<float> binds;
    for (const RecordingGL::Call& bind : gl->Named("UseTexture")) {
        binds.push_back(bind.args.at(0));
    }
    // The skin a is bound again after b. The bare part adds no bind and so is drawn with a still
    // bound.
    EXPECT_EQ(binds, (std::vector<float>{float(a), float(b), float(a)}));
    // The texture mode is set before each of the four lists, also for the part that binds nothing.
    EXPECT_EQ(gl->Names(), (std::vector<std::string>{"UseTexture", "SetTextureMode", "DrawTriList", "UseTexture",
                                                     "SetTextureMode", "DrawTriList", "UseTexture", "SetTextureMode",
                                                     "DrawTriList", "SetTextureMode", "DrawTriList"}));
}

TEST_F(CharacterTest, CopiesOutliveAClearedList)
{
    ASSERT_TRUE(LoadList(OneCharacter("critter.md2", NO_EXTRA, "md2", ONE_SKIN)));
    // From here on this copy alone keeps the old mesh and skin in use, as the manager drops its
    // own hold on them next.
    const RCPtr<CharacterMd2> c = Md2(CharacterManager::Instance()->GetCharacter("c"));
    CharacterManager::Instance()->Clear();
    EXPECT_FALSE(CharacterManager::Instance()->GetMd2Mesh("critter.md2"));
    EXPECT_FALSE(CharacterManager::Instance()->GetCharacter("c"));
    // A new list is loaded over the old one, as every Load clears first.
    ASSERT_TRUE(LoadList(OneCharacter("runner.md2", NO_EXTRA, "md2", ONE_SKIN)));
    ASSERT_TRUE(c->GetMesh());
    // 20 + 4 + 5 + 3 = 32 frames are those of critter.md2. The newly loaded runner.md2 has 6, so
    // the copy has not moved over to it.
    EXPECT_EQ(c->GetMesh()->GetFrameCount(), 32);
    c->SetAnimWalk();
    Step(c.GetPtr());
    // 1e9 is what DrawnX returns when no triangles come out, so this asks that the copy still
    // draws, whatever its pose.
    EXPECT_NE(DrawnX(*c), 1e9f);
}

} // namespace
