// MD2 meshes: animations from frame names, the engine's map of the file's coordinates, damaged
// files refused with their message (or loaded as decided), and the interpolated drawing.
#include "core/maths/Vec3f.h"
#include "render/models/Md2Model.h"
#include "support/CaseName.h"
#include "support/EngineTesting.h"
#include "support/Md2Builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Loads small MD2 files through Md2Model and checks the animations, vertices, texture coordinates
// and draw calls that come out. A test describes a file with Md2Builder, and the fixture's Load
// writes its bytes to the test folder and captures what loading prints. Drawing is checked through
// gl, the recording renderer shared by the fixture: DrawnTriangles clears it, draws once and cuts
// the recorded floats into triangles. Two parameterized suites run tables of cases, one on frame
// names and one on spoiled copies of the valid mesh from Whole.
class Md2ModelTest : public EngineTest
{
protected:
    // Writes the file under a name of this test and loads it; the console lines in console.
    bool Load(const std::string& bytes, Md2Model* model, std::string* console = nullptr)
    {
        // In a parameterized test the name gtest gives has a slash and the case's suffix, so each
        // case gets its own file name, with a folder part in front. DamagedFiles builds the same
        // name again to compare messages, so the two expressions must stay alike.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".md2");
        Folder().Write(name, bytes);
        // Capture starts after the file is written, so only output from loading is collected.
        // gtest allows one stdout capture at a time, so a test must not have its own running when
        // it calls this.
        testing::internal::CaptureStdout();
        const bool loaded = model->Load(name);
        // Ends the capture whether or not the load worked; an early return above this would leave
        // stdout redirected for the next test.
        const std::string lines = testing::internal::GetCapturedStdout();
        if (console != nullptr) {
            *console = lines;
        }
        return loaded;
    }

    // The triangles of the one DrawTriList call of a draw, as vertices of eight floats.
    std::vector<std::vector<float>> DrawnTriangles(const Md2Model& model, int previous, int current, float t)
    {
        // Drops calls recorded by earlier draws, otherwise the count of one below would fail on a
        // second use within a test.
        gl->Clear();
        model.Draw(previous, current, t);
        const std::vector<RecordingGL::Call> draws = gl->Named("DrawTriList");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and this function
        // returns a value. That is why the empty case is guarded separately below.
        EXPECT_EQ(draws.size(), 1u);
        std::vector<std::vector<float>> triangles;
        if (!draws.empty()) {
            const std::vector<float>& args = draws[0].args;
            // A triangle is 3 corners of 8 floats, 24 in all. The bound skips an incomplete tail:
            // 50 floats would give triangles at 0 and 24 and ignore the last two.
            for (size_t i = 0; i + 24 <= args.size(); i += 24) {
                triangles.emplace_back(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 24);
            }
        }
        return triangles;
    }
};

// Each corner takes eight floats: position at 0 to 2, normal at 3 to 5, texture coordinates at 6
// and 7. Corner 2 therefore starts at float 16.
Vec3f Corner(const std::vector<float>& triangle, const int corner)
{
    return Vec3f(triangle[8 * corner], triangle[8 * corner + 1], triangle[8 * corner + 2]);
}

// Cross product of the two edges leaving corner 0, not scaled to unit length. Swapping two corners
// flips its sign, so comparing signs compares windings; a triangle without area gives zero.
Vec3f FaceNormal(const std::vector<float>& triangle)
{
    Vec3f normal;
    CrossProduct(Corner(triangle, 1) - Corner(triangle, 0), Corner(triangle, 2) - Corner(triangle, 0), &normal);
    return normal;
}

TEST_F(Md2ModelTest, FramesBeyondTheLimitAreNotReadAndTheLastRangeEndsAtTheLimit)
{
    // The builder names 250 frames but only the first 198 are read. "walk" takes 0 to 99, so "run"
    // starts at 100 and is cut from 150 frames to 198 - 100 = 98.
    Md2Builder builder = Md2Builder::Animated({{"walk", 100}, {"run", 150}});
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    EXPECT_EQ(model.GetFrameCount(), 198);
    EXPECT_EQ(model.GetAnimStartFrame(model.GetAnimationIndex("run")), 100);
    EXPECT_EQ(model.GetAnimFrameCount(model.GetAnimationIndex("run")), 98);

    // Only the frames read need be in the file.
    builder.overrides[Md2Builder::FRAME_COUNT] = 1000;
    // The same model is loaded a second time, so this also needs Load to work on a model that
    // already holds a mesh.
    ASSERT_TRUE(Load(builder.Bytes(), &model));
}

// One case: the frame names put in the file and the animation table they must give. The expected
// list may leave animations out, so animationCount is checked on its own to catch extra ones.
struct NamedFrames {
    const char* what;
    std::vector<std::string> frames;
    // name: (index, start, count)
    std::vector<std::tuple<std::string, int, int, int>> expected;
    int animationCount;
};

class FrameNames : public Md2ModelTest, public testing::WithParamInterface<NamedFrames> {};

TEST_P(FrameNames, MakeTheAnimations)
{
    Md2Builder builder;
    builder.frameNames = GetParam().frames;
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    // Start and count are asked by the index in the table, not by the one the lookup returned. A
    // missing name such as "walk" must give index 0, and the range then checked is that of the
    // first animation.
    for (const auto& [name, index, start, count] : GetParam().expected) {
        EXPECT_EQ(model.GetAnimationIndex(name), index) << name;
        EXPECT_EQ(model.GetAnimStartFrame(index), start) << name;
        EXPECT_EQ(model.GetAnimFrameCount(index), count) << name;
    }
    EXPECT_EQ(model.GetAnimationCount(), GetParam().animationCount);
}

// Digits are dropped from a frame name and what remains names the animation: run1, run2 and run10
// make "run" at 0 with 3 frames, and jump1 starts at 3. With a1, b1, a2 the name "a" keeps index 0
// but its range becomes the single frame 2, not 0 to 2. A frame named only with digits leaves an
// empty name, which still takes an index, and then start and count are -1 for every animation of
// that file.
INSTANTIATE_TEST_SUITE_P(
    Md2, FrameNames,
    testing::Values(
        NamedFrames{"digits anywhere", {"run1", "run2", "run10", "jump1"}, {{"run", 0, 0, 3}, {"jump", 1, 3, 1}}, 2},
        NamedFrames{"a missing name is animation 0", {"run1", "jump1"}, {{"walk", 0, 0, 1}}, 2},
        NamedFrames{"a name that comes back replaces its range",
                    {"a1", "b1", "a2"},
                    {{"a", 0, 2, 1}, {"b", 1, 1, 1}},
                    2},
        NamedFrames{"digits alone switch the table off", {"stand1", "123", "walk1"},
                    {{"stand", 0, -1, -1}, {"walk", 2, -1, -1}, {"", 1, -1, -1}}, 3},
        NamedFrames{"a name of 16 characters without NUL", {"abcdefghijklmnop", "abcdefghijklmnop"},
                    {{"abcdefghijklmnop", 0, 0, 2}}, 1}),
    CaseName());

TEST_F(Md2ModelTest, QueriesOutsideTheAnimations)
{
    Md2Model model;
    ASSERT_TRUE(Load(Md2Builder::Animated({{"stand", 2}}).Bytes(), &model));
    // With one animation, index 5 is out of range: start is -1 but the count is 0, unlike the -1
    // count of a table switched off. The name is an empty string, not null, so callers can compare
    // it directly.
    EXPECT_EQ(model.GetAnimStartFrame(5), -1);
    EXPECT_EQ(model.GetAnimFrameCount(5), 0);
    EXPECT_STREQ(model.GetAnimationName(5), "");
    EXPECT_STREQ(model.GetAnimationName(0), "stand");
}

TEST_F(Md2ModelTest, FlagTablesHoldTwentyByDefaultAndGrowToTheNames)
{
    Md2Model model;
    // Before any load the tables already answer for indices 0 to 19, with freezing set at 17 and
    // 19 and not at 16. Indices outside the table, 20 and -1 here, read as false.
    EXPECT_TRUE(model.IsFreezing(17));
    EXPECT_TRUE(model.IsFreezing(19));
    EXPECT_FALSE(model.IsFreezing(16));
    EXPECT_FALSE(model.IsRepeating(0));
    EXPECT_FALSE(model.IsFreezing(20));
    EXPECT_FALSE(model.IsFreezing(-1));

    std::vector<std::pair<std::string, int>> animations;
    // The 24 one-letter names 'a' to 'x' contain no digits, so each stays a separate animation and
    // the tables must grow past their default twenty.
    for (char c = 'a'; c < 'a' + 24; ++c) {
        animations.emplace_back(std::string(1, c), 1);
    }
    ASSERT_TRUE(Load(Md2Builder::Animated(animations).Bytes(), &model));
    model.SetRepeating(23, true);
    EXPECT_TRUE(model.IsRepeating(23));
    // Index 23 is the last of the 24; setting 24 must be ignored rather than grow the table.
    model.SetRepeating(24, true);
    EXPECT_FALSE(model.IsRepeating(24));
    // Clearing also covers the freezing flag that a new model has set at 17, so it does not bring
    // the defaults back.
    model.ClearFlags();
    EXPECT_FALSE(model.IsRepeating(23));
    EXPECT_FALSE(model.IsFreezing(17));
}

TEST_F(Md2ModelTest, TexCoordsAreReadByTheirOwnCountAndScaledBySkinSize)
{
    Md2Builder builder = Md2Builder::Animated({{"stand", 1}});
    builder.skinWidth = 64;
    builder.skinHeight = 32;
    // Each pair is divided by the skin size and the second value negated: (32, 16) on a 64 by 32
    // skin gives 0.5 and -0.5, and (64, 8) gives 1 and -0.25.
    builder.texCoords = {{0, 0}, {32, 16}, {64, 8}, {16, 32}, {8, 4}};
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    ASSERT_EQ(model.GetTexCoords().size(), 5u);
    EXPECT_FLOAT_EQ(model.GetTexCoords()[1].x, 0.5f);
    EXPECT_FLOAT_EQ(model.GetTexCoords()[1].y, -0.5f);
    EXPECT_FLOAT_EQ(model.GetTexCoords()[2].x, 1.0f);
    EXPECT_FLOAT_EQ(model.GetTexCoords()[2].y, -0.25f);
}

TEST_F(Md2ModelTest, VertexThroughTheEngineMap)
{
    Md2Builder builder;
    builder.frameNames = {"stand1"};
    builder.vertexCount = 1;
    // A packed byte is multiplied by the scale and then moved by the translation, axis by axis: 10
    // * 1 + 0 = 10, 8 * 0.5 + 16 = 20, 20 * 2 - 40 = 0. At 0.03 engine units per file unit, file x
    // 10 becomes z 0.3 and file y 20 becomes x -0.6.
    builder.scale = {1.0f, 0.5f, 2.0f};
    builder.translate = {0.0f, 16.0f, -40.0f};
    // File (10, 20, 0): height 0 lies at the floor, 0.7; file x is the engine's z, file y its -x.
    builder.vertexAt = [](int, int) { return Md2Builder::Packed{10, 8, 20, 0}; };
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    const Md2Model::Vertex& v = model.GetFrame(0)[0];
    EXPECT_NEAR(v.position.x, -0.6f, 1e-6f);
    EXPECT_NEAR(v.position.y, 0.7f, 1e-6f);
    EXPECT_NEAR(v.position.z, 0.3f, 1e-6f);
    // Normal 0 points up in the file (+z), and so up in the engine.
    EXPECT_EQ(v.normal, Vec3f(0, 1, 0));
}

// A damaged file, refused with its message or loaded as decided.
struct DamagedFile {
    // Names the case, and the test also compares it with "short header" to decide whether to cut
    // the bytes, so that text must match in both places.
    const char* what;
    // Changes the builder before the bytes are made, so it can spoil header fields and commands
    // but cannot shorten the finished file.
    std::function<void(Md2Builder*)> spoil;
    // The console line of a refusal ("<name>" stands for the file name); "" when it loads.
    std::string message;
    // What a file that loads must show.
    std::function<void(const Md2Model&)> check;
};

// A valid mesh of two frames, four vertices, a strip and a fan, texture coordinates and triangles.
Md2Builder Whole()
{
    Md2Builder builder;
    builder.frameNames = {"stand1", "stand2"};
    builder.vertexCount = 4;
    builder.texCoords = {{0, 0}, {8, 8}};
    // Three vertex indices come first, then three texture coordinate indices, so the first triple
    // stays below 4 and the second below 2.
    builder.triangles = {{{0, 1, 2, 0, 1, 0}}, {{2, 1, 3, 0, 1, 1}}};
    builder.AddStrip({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}});
    builder.AddFan({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}});
    // Appends the closing 0 word. The "no final 0" case relies on it being the last command, since
    // it removes just one word.
    builder.EndCommands();
    return builder;
}

class DamagedFiles : public Md2ModelTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFiles, AreRefusedOrLoadAsDecided)
{
    Md2Builder builder = Whole();
    GetParam().spoil(&builder);
    std::string bytes = builder.Bytes();
    // An MD2 header is 17 ints, 68 bytes, so 40 bytes end inside it. The cut has to come after
    // Bytes, as the builder writes a full header.
    if (std::string(GetParam().what) == "short header") {
        bytes.resize(40);
    }
    Md2Model model;
    std::string console;
    const bool loaded = Load(bytes, &model, &console);
    std::string message = GetParam().message;
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".md2");
    // The placeholder is six characters long, hence substr(6). Messages that do not begin with it
    // are compared as they stand.
    if (message.rfind("<name>", 0) == 0) {
        message = name + message.substr(6);
    }
    if (message.empty()) {
        EXPECT_TRUE(loaded) << console;
        // A file that is accepted must also load silently; a refused one must print exactly its
        // one line, so extra output fails either way.
        EXPECT_EQ(console, "");
        GetParam().check(model);
    } else {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(console, message + "\n");
    }
}

// Fills the check field of refused cases, where the test does not call it.
const auto NOTHING = [](const Md2Model&) {};

// The extreme values aim at size arithmetic as well as plain range checks: 1 << 29 texture
// coordinates of 4 bytes are 2^31 bytes, one more than an int holds, and INT_MIN has no positive
// counterpart when a fan's negative count is turned round. The run of 5 would need 1 + 5 * 3 = 16
// words, but its block has 10.
INSTANTIATE_TEST_SUITE_P(
    Md2, DamagedFiles,
    testing::Values(
        DamagedFile{"bad ident", [](Md2Builder* b) { b->overrides[Md2Builder::IDENT] = 0x32504448; },
                    "<name>: File is allegedly not an .md2 file.", NOTHING},
        DamagedFile{"short header", [](Md2Builder*) {}, "<name>: File is allegedly not an .md2 file.", NOTHING},
        DamagedFile{"negative triangle count", [](Md2Builder* b) { b->overrides[Md2Builder::TRIANGLE_COUNT] = -1; },
                    "Error while reading triangles in mesh file.", NOTHING},
        DamagedFile{"triangles past the end",
                    [](Md2Builder* b) { b->overrides[Md2Builder::TRIANGLE_OFFSET] = 100000; },
                    "Error while reading triangles in mesh file.", NOTHING},
        DamagedFile{"oversized command count",
                    [](Md2Builder* b) { b->overrides[Md2Builder::COMMAND_COUNT] = INT_MAX; },
                    "Error while reading GL Commands.", NOTHING},
        DamagedFile{"negative command offset",
                    [](Md2Builder* b) { b->overrides[Md2Builder::COMMAND_OFFSET] = -4; },
                    "Error while reading GL Commands.", NOTHING},
        DamagedFile{"negative frame count", [](Md2Builder* b) { b->overrides[Md2Builder::FRAME_COUNT] = -2; },
                    "Error while reading frames in mesh file.", NOTHING},
        DamagedFile{"negative vertex count", [](Md2Builder* b) { b->overrides[Md2Builder::VERTEX_COUNT] = -1; },
                    "Error while reading frames in mesh file.", NOTHING},
        DamagedFile{"oversized vertex count",
                    [](Md2Builder* b) { b->overrides[Md2Builder::VERTEX_COUNT] = INT_MAX; },
                    "Error while reading frames in mesh file.", NOTHING},
        DamagedFile{"frames past the end", [](Md2Builder* b) { b->overrides[Md2Builder::FRAME_OFFSET] = 300; },
                    "Error while reading frames in mesh file.", NOTHING},
        DamagedFile{"oversized texture coordinate count",
                    [](Md2Builder* b) { b->overrides[Md2Builder::TEXCOORD_COUNT] = 1 << 29; },
                    "Error while reading texture coordinates in mesh file.", NOTHING},
        DamagedFile{"texture coordinates past the end",
                    [](Md2Builder* b) { b->overrides[Md2Builder::TEXCOORD_OFFSET] = INT_MAX; },
                    "Error while reading texture coordinates in mesh file.", NOTHING},
        DamagedFile{"a run past the block",
                    [](Md2Builder* b) { b->commands = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}; },
                    "Error while reading GL Commands.", NOTHING},
        DamagedFile{"a count of INT_MIN",
                    [](Md2Builder* b) { b->commands = {INT_MIN, 0, 0, 0, 0}; },
                    "Error while reading GL Commands.", NOTHING},
        DamagedFile{"a vertex index equal to the count",
                    [](Md2Builder* b) {
                        b->commands.clear();
                        // The mesh has four vertices, so 3 is the last valid index and 4 the first
                        // that must be refused.
                        b->AddFan({{0, 0, 0}, {1, 0, 1}, {0, 1, 4}});
                        b->EndCommands();
                    },
                    "Error while reading GL Commands.", NOTHING},
        DamagedFile{"a negative vertex index",
                    [](Md2Builder* b) {
                        b->commands.clear();
                        // No closing 0 is added, but that alone does not refuse a file, as the "no
                        // final 0" case shows; the index -1 is what must.
                        b->AddFan({{0, 0, 0}, {1, 0, -1}, {0, 1, 2}});
                    },
                    "Error while reading GL Commands.", NOTHING},
        DamagedFile{"no final 0",
                    [](Md2Builder* b) { b->commands.pop_back(); }, "",
                    [](const Md2Model& m) {
                        ASSERT_EQ(m.GetRuns().size(), 2u);
                        // The file marks a fan by a negative count. The loaded run keeps the count
                        // positive and the kind in its fan flag.
                        EXPECT_EQ(m.GetRuns()[1].count, 3);
                        EXPECT_TRUE(m.GetRuns()[1].fan);
                    }},
        DamagedFile{"words after the final 0 are not runs",
                    [](Md2Builder* b) { b->commands.push_back(INT_MIN); }, "",
                    [](const Md2Model& m) { EXPECT_EQ(m.GetRuns().size(), 2u); }},
        DamagedFile{"a normal index of 200",
                    [](Md2Builder* b) {
                        b->vertexAt = [](int, int v) {
                            // MD2 has 162 normals, so 200 is outside the table. The vertex must
                            // stay, with a zero normal, because commands address vertices by
                            // position.
                            const auto normal = static_cast<std::uint8_t>(v == 1 ? 200 : 0);
                            return Md2Builder::Packed{static_cast<std::uint8_t>(v), 0, 0, normal};
                        };
                    },
                    "",
                    [](const Md2Model& m) {
                        ASSERT_EQ(m.GetFrame(0).size(), 4u);
                        EXPECT_EQ(m.GetFrame(0)[1].normal, Vec3f(0, 0, 0));
                        // Vertex 2 has file x 2, so z is 2 * 0.03 = 0.06; had vertex 1 been
                        // dropped, vertex 3 would stand here with 0.09.
                        EXPECT_NEAR(m.GetFrame(0)[2].position.z, 0.06f, 1e-6f) << "later vertices keep their index";
                    }},
        DamagedFile{"a skin width of 0",
                    [](Md2Builder* b) {
                        b->skinWidth = 0;
                        b->skinHeight = -4;
                    },
                    "",
                    [](const Md2Model& m) {
                        // With a skin size that is zero or negative the coordinates are not
                        // divided, but the second is still negated: (8, 8) gives 8 and -8.
                        EXPECT_EQ(m.GetTexCoords()[1].x, 8.0f);
                        EXPECT_EQ(m.GetTexCoords()[1].y, -8.0f);
                    }},
        DamagedFile{"no frames", [](Md2Builder* b) { b->frameNames.clear(); }, "",
                    [](const Md2Model& m) {
                        // A count of zero is a valid empty mesh, while a negative count is refused
                        // above.
                        EXPECT_EQ(m.GetFrameCount(), 0);
                        EXPECT_EQ(m.GetAnimationCount(), 0);
                    }}),
    CaseName());

TEST_F(Md2ModelTest, MissingFileIsReported)
{
    Md2Model model;
    // Calls the model directly, since the fixture's Load would first create the file.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(model.Load("no-such-mesh.md2"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no-such-mesh.md2: Can't open mesh file.\n");
}

TEST_F(Md2ModelTest, DrawInterpolatesBetweenTheTwoFrames)
{
    Md2Builder builder = Md2Builder::Animated({{"stand", 3}});
    builder.vertexAt = [](int f, int v) {
        return Md2Builder::Packed{static_cast<std::uint8_t>(10 * f), static_cast<std::uint8_t>(v), 0, 0};
    };
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    // File x is the engine's z: frame f puts vertex 0 at z = 10 f * 0.03.
    for (const auto& [t, z] : std::vector<std::pair<float, float>>{{0.0f, 0.3f}, {0.5f, 0.45f}, {1.0f, 0.6f}}) {
        // Frames 1 and 2 put vertex 0 at z 0.3 and 0.6, so t = 0.5 gives 0.45. The ends t = 0 and
        // t = 1 must give each frame unchanged.
        const auto triangles = DrawnTriangles(model, 1, 2, t);
        ASSERT_EQ(triangles.size(), 1u);
        EXPECT_NEAR(Corner(triangles[0], 0).z, z, 1e-5f) << "t = " << t;
        EXPECT_NEAR(Corner(triangles[0], 0).y, 0.7f, 1e-5f);
    }
    // The last texture mode set by the draw must be 0; DrawnTriangles cleared the log, so this
    // looks at the final draw only.
    EXPECT_EQ(gl->Named("SetTextureMode").back().args, std::vector<float>{0});
}

TEST_F(Md2ModelTest, FramesOutsideThoseReadAreClamped)
{
    Md2Builder builder = Md2Builder::Animated({{"stand", 3}});
    builder.vertexAt = [](int f, int v) {
        return Md2Builder::Packed{static_cast<std::uint8_t>(10 * f), static_cast<std::uint8_t>(v), 0, 0};
    };
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    // Both frame numbers clamp to 0, where z is 0, so t has no effect.
    const auto low = DrawnTriangles(model, -1, -5, 0.5f);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_NEAR(Corner(low[0], 0).z, 0.0f, 1e-6f);
    // The limit is the last frame of this model, not the general 198: both numbers become 2, and z
    // is 20 * 0.03 = 0.6.
    const auto high = DrawnTriangles(model, 198, 1000, 0.5f);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_NEAR(Corner(high[0], 0).z, 0.6f, 1e-6f);

    // A model that was never loaded has no frame to clamp to, so drawing it must issue no triangle
    // call at all.
    Md2Model empty;
    gl->Clear();
    empty.Draw(0, 0, 0.0f);
    EXPECT_EQ(gl->Count("DrawTriList"), 0);
}

TEST_F(Md2ModelTest, StripsAndFansKeepOneWindingWithTheUpNormalAndNegatedT)
{
    // A row of four vertices over two of the file's x positions: a flat square in the engine's
    // x-z plane, drawn as a strip of two and as a fan of two.
    Md2Builder builder;
    builder.frameNames = {"stand1"};
    builder.vertexCount = 4;
    builder.vertexAt = [](int, int v) {
        const std::uint8_t x = (v == 1 || v == 3) ? 10 : 0;
        const std::uint8_t y = v >= 2 ? 10 : 0;
        return Md2Builder::Packed{x, y, 0, 0};
    };
    builder.AddStrip({{0.0f, 0.25f, 0}, {1.0f, 0.25f, 1}, {0.0f, 0.75f, 2}, {1.0f, 0.75f, 3}});
    // The fan goes round the square, so vertex 3 comes before 2 and the triangles are (0, 1, 3)
    // and (0, 3, 2). The strip goes zigzag and gives (0, 1, 2) and (2, 1, 3).
    builder.AddFan({{0.0f, 0.25f, 0}, {1.0f, 0.25f, 1}, {1.0f, 0.75f, 3}, {0.0f, 0.75f, 2}});
    builder.EndCommands();
    Md2Model model;
    ASSERT_TRUE(Load(builder.Bytes(), &model));
    const auto triangles = DrawnTriangles(model, 0, 0, 0.0f);
    ASSERT_EQ(triangles.size(), 4u);
    // Only the sign matters, as the side all others must share; the test does not fix which way
    // that is.
    const float firstSide = FaceNormal(triangles[0]).y;
    EXPECT_NE(firstSide, 0.0f);
    for (const auto& triangle : triangles) {
        // The product is positive only when both normals point the same way. Taken in plain order,
        // the strip's second triangle (1, 2, 3) would face the other way and fail here.
        EXPECT_GT(FaceNormal(triangle).y * firstSide, 0.0f) << "every triangle faces the same way";
        for (int corner = 0; corner < 3; ++corner) {
            EXPECT_EQ(triangle[8 * corner + 3], 0.0f);
            EXPECT_EQ(triangle[8 * corner + 4], 1.0f);
            EXPECT_EQ(triangle[8 * corner + 5], 0.0f);
            // The commands hold 0.25 and 0.75 for this value, and the draw must pass them on
            // negated.
            const float t = triangle[8 * corner + 7];
            EXPECT_TRUE(t == -0.25f || t == -0.75f) << t;
        }
    }
    // The odd strip triangle is the second and third vertex turned round: (v2, v1, v3).
    EXPECT_EQ(Corner(triangles[1], 0), Corner(triangles[0], 2));
    EXPECT_EQ(Corner(triangles[1], 1), Corner(triangles[0], 1));
}

} // namespace
