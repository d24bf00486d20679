// Billboards, text leaves, visibility points and character-mesh leaves.
#include "support/SceneFixtures.h"

#include "core/maths/Frustum.h"
#include "core/maths/LineSeg.h"
#include "core/maths/Matrix.h"
#include "render/models/CharacterManager.h"
#include "render/models/CharacterMd2.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/BillBoard.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeafCharacterMesh.h"
#include "scene/solids/VisibilityPoint.h"
#include "support/CaseName.h"
#include "support/Md2Builder.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

Matrix Translation(const float x, const float y, const float z)
{
    Matrix m;
    m.SetTranslate(x, y, z);
    return m;
}

// An orthographic view of the box of side 8 round (x, 0, 0).
void LookAtBoxAround(const float x)
{
    // The other elements keep the identity's values, so x and y are scaled with no perspective.
    // Clip space ends at 1, and 4 * 0.25 = 1, so the view reaches 4 units to either side of its
    // middle.
    Matrix projection = Identity();
    projection[0] = projection[5] = 0.25f;
    // Depth reaches further than width: 10 * 0.1 = 1, so points up to 10 in front of or behind the
    // middle are inside.
    projection[10] = -0.1f;
    // The view moves the world by -x, which brings an object at x to the middle. The frustum is a
    // shared instance, so these planes stay in force until the next call; a test that culls sets
    // them first.
    Frustum::Instance()->SetPlanes(projection, Translation(-x, 0, 0));
}

// Fixture for the leaf kinds that are not plain geometry. The tests write small scene files, load
// them, and judge drawing by the calls that m_gl recorded rather than by pixels.
class SceneLeafKindsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        RegisterDefaultSettings();
        // From here on drawing goes to the recorder, and m_gl keeps hold of it so that tests can
        // read and clear its log.
        m_gl = RecordingGL::Install();
        Write("kinds.bmp", SmallBmp(200, 100, 50));
        Write("kinds-a.bmp", SmallBmp(128, 128, 128));
    }
    void TearDown() override
    {
        // The character manager outlives a test, so a list loaded by LoadCritter is dropped here
        // and the next test starts without one.
        CharacterManager::Instance()->Clear();
        TovuGL::SetImpl(nullptr);
        SceneTest::TearDown();
    }

    // A billboard file of these lines after its version line; its name.
    std::string Bill(const std::string& lines, const int version = 3)
    {
        // The version decides which lines are expected: version 3 has an alpha flag after the
        // texture, versions 1 and 2 go straight on to the size.
        const std::string name = Name("board", "bill");
        Write(name, "// File version\n" + std::to_string(version) + "\n" + lines);
        return name;
    }
    RCPtr<BillBoard> LoadBill(const std::string& size, const std::string& flag)
    {
        RCPtr<BillBoard> board = new BillBoard();
        // In order: texture, alpha flag 1, the alpha texture it announces, size, vertical flag.
        // Flag "1" makes an upright board and "2" a free one, for which IsVertical is false.
        EXPECT_TRUE(board->Load(Bill("kinds.bmp\n1\nkinds-a.bmp\n" + size + "\n" + flag + "\n")));
        return board;
    }
    // The corners of the one quad drawn.
    std::vector<std::array<float, 8>> DrawnCorners(const BillBoard& board)
    {
        // Clearing first keeps calls made by loading or by an earlier draw out of the count.
        m_gl->Clear();
        board.Draw();
        const std::vector<RecordingGL::Call> quads = m_gl->Named("DrawQuad");
        EXPECT_EQ(quads.size(), 1u);
        std::vector<std::array<float, 8>> corners;
        // A vertex is eight floats: position in 0 to 2, normal in 3 to 5, texture coordinates in 6
        // and 7. The failed expectation above does not stop the function, so an empty list must be
        // ruled out here before quads[0] is read.
        for (size_t i = 0; !quads.empty() && i + 8 <= quads[0].args.size(); i += 8) {
            std::array<float, 8> corner{};
            std::copy(quads[0].args.begin() + static_cast<long>(i), quads[0].args.begin() + static_cast<long>(i) + 8,
                      corner.begin());
            corners.push_back(corner);
        }
        return corners;
    }
    // A character list of one critter, "critter", drawn by one fan.
    void LoadCritter()
    {
        // The model has one animation, "stand", of 4 frames. Both files have to be on disk before
        // the manager loads the list that names them.
        Write("kinds-critter.md2", Md2Builder::Animated({{"stand", 4}}).Bytes());
        Write("kinds.txt", "// File version\n3\n1\nkinds-critter.md2\n0\n1\ncritter\nmd2\nkinds-critter.md2\n1\nkinds.bmp\n0\n");
        ASSERT_TRUE(CharacterManager::Instance()->Load("kinds.txt"));
    }
    // A solid leaf: a wall of side 2 at the origin, drawn and solid.
    std::string SolidWall()
    {
        LeafSpec spec;
        spec.vertices = WallSquare();
        return WriteLeaf("kinds-wall", spec);
    }

    RCPtr<RecordingGL> m_gl;
};

TEST_F(SceneLeafKindsTest, BillboardOfSizeHalfCoversAUnitSquareWithTextureOriginLowerLeft)
{
    // The size is half the side: 0.5 puts the corners at -0.5 and 0.5, a square of side 1.
    const RCPtr<BillBoard> board = LoadBill("0.5", "2");
    EXPECT_EQ(board->GetPolygonCount(), 2);
    // Lighting is switched on beforehand so that popping the attributes has something to restore.
    // DrawnCorners clears the log afterwards, so this call is not among those compared below.
    TovuGL::Enable(TovuGL::LIGHTING);
    const auto corners = DrawnCorners(*board);
    ASSERT_EQ(corners.size(), 4u);
    // One row a corner, as x, y, z and then the two texture coordinates, going counter-clockwise
    // from the lower left.
    const std::array<std::array<float, 5>, 4> expected = {{
        {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f}, {0.5f, -0.5f, 0.0f, 1.0f, 0.0f},
        {0.5f, 0.5f, 0.0f, 1.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 0.0f, 1.0f}}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = corners[i];
        EXPECT_FLOAT_EQ(c[0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(c[1], expected[i][1]) << i;
        EXPECT_FLOAT_EQ(c[2], expected[i][2]) << i;
        EXPECT_EQ(c[4], 1.0f) << "normal up";
        EXPECT_EQ(c[6], expected[i][3]) << i;
        EXPECT_EQ(c[7], expected[i][4]) << i;
    }
    // Popping the attributes puts lighting back on and blending off again.
    EXPECT_EQ(m_gl->NamesExcept({"GetMatrix"}),
              (std::vector<std::string>{"UseTexture", "PushAttrib", "Disable", "Enable", "SetTextureMode", "DrawQuad",
                                        "Enable", "Disable", "PopAttrib"}));
    EXPECT_EQ(m_gl->Named("PushAttrib")[0].args, std::vector<float>{6});
    // Index 0 is the call made before the quad; the second Enable and Disable in the log come from
    // the pop, with the two states swapped.
    EXPECT_EQ(m_gl->Named("Disable")[0].args, std::vector<float>{TovuGL::LIGHTING});
    EXPECT_EQ(m_gl->Named("Enable")[0].args, std::vector<float>{TovuGL::BLENDING});
    EXPECT_EQ(m_gl->Named("SetTextureMode")[0].args, std::vector<float>{TovuGL::TEXTURE_REGULAR});
}

TEST_F(SceneLeafKindsTest, SeenFromAboveAnUprightBillboardIsEdgeOnAndAFreeOneShowsItsFace)
{
    // A camera 10 above the origin looking down, its up along -z: right is x, up is -z.
    const std::array<float, 16> fromAbove = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, -10, 1};
    // The recorder hands this matrix back when the modelview is asked for, which is how the board
    // learns where the camera is.
    m_gl->SetMatrixResult(TovuGL::MODELVIEW, fromAbove);
    Matrix view;
    // The same numbers as a Matrix, so that the test can carry the drawn corners into eye space
    // itself.
    std::copy(fromAbove.begin(), fromAbove.end(), view.GetElements());
    // The area the quad covers on the screen: the eye's x-y plane.
    const auto screenArea = [&](const std::vector<std::array<float, 8>>& corners) {
        // The shoelace sum, whose sign tells the winding: positive is counter-clockwise. For a
        // square with corners at -1 and 1 an edge adds 2, the four make 8, and half of that is 4.
        float area = 0.0f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % corners.size()];
            const Vec3f p = TransformPoint(Vec3f(a[0], a[1], a[2]), view);
            const Vec3f q = TransformPoint(Vec3f(b[0], b[1], b[2]), view);
            area += p.x * q.y - q.x * p.y;
        }
        return area / 2.0f;
    };
    // This camera turns world y into depth. A board that keeps its up along y therefore falls on a
    // single line on the screen, whatever its turn about y, and covers no area.
    const auto upright = DrawnCorners(*LoadBill("1", "1"));
    EXPECT_NEAR(screenArea(upright), 0.0f, 1e-6f);
    for (const auto& corner : upright) {
        EXPECT_FLOAT_EQ(std::abs(corner[1]), 1.0f) << "its up stays the world's y";
    }
    EXPECT_NEAR(screenArea(DrawnCorners(*LoadBill("1", "2"))), 4.0f, 1e-5f) << "counter-clockwise, full face";
}

TEST_F(SceneLeafKindsTest, BillboardDrawnWhenVisibleCulledOtherwise)
{
    const RCPtr<BillBoard> board = LoadBill("0.5", "2");
    // The centre comes from the matrix and the radius is the board's size, so the sphere spans 1.5
    // to 2.5 in x.
    board->CalcBoundingSphere(Translation(2, 0, 0));
    EXPECT_EQ(board->GetSphere().GetCentre(), Vec3f(2, 0, 0));
    EXPECT_EQ(board->GetSphere().GetRadius(), 0.5f);
    LookAtBoxAround(0);
    m_gl->Clear();
    // That lies within the view's -4 to 4. The result is the number of polygons drawn, 2 for a
    // quad.
    EXPECT_EQ(board->DrawIfVisible(*Frustum::Instance()), 2);
    EXPECT_EQ(m_gl->Count("DrawQuad"), 1);
    // Now the view spans 46 to 54, far from the sphere, so nothing is drawn and 0 comes back.
    LookAtBoxAround(50);
    m_gl->Clear();
    EXPECT_EQ(board->DrawIfVisible(*Frustum::Instance()), 0);
    EXPECT_EQ(m_gl->Count("DrawQuad"), 0);

    const RCPtr<SolidComponent> copy = board->Clone();
    const auto* copied = dynamic_cast<const BillBoard*>(copy.GetPtr());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetTexture(), board->GetTexture());
    EXPECT_EQ(copied->GetSize(), 0.5f);
    EXPECT_FALSE(copied->IsVertical());
    // The box encloses the whole board and still does not hit it: a billboard takes no part in
    // collision.
    EXPECT_FALSE(board->IntersectsBox(BoundingBox(-10, 10, -10, 10, -10, 10)));
}

// A billboard file that must be refused: the lines after its version line, the version, and the
// message expected for it.
struct BadBill {
    const char* what;
    std::string lines;
    int version;
    std::string message;
};

class BadBills : public SceneLeafKindsTest, public testing::WithParamInterface<BadBill> {};

TEST_P(BadBills, FailWithTheirMessage)
{
    const std::string name = Bill(GetParam().lines, GetParam().version);
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(LoadSolidComponent(name)); });
    // The loader's general message comes last and the billboard's own reason just before it.
    // Without two lines the unsigned size() - 2 would wrap round, hence an assertion rather than
    // an expectation.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], GetParam().message);
    EXPECT_EQ(lines.back(), "Failed to load component: " + name);
}

// The cases cut the file short one line later at a time, then give flags other than 1 and 2. A
// texture that is named but missing gives the same message as none at all. The version 1 case has
// no alpha line, so its size follows the texture directly.
INSTANTIATE_TEST_SUITE_P(
    Scene, BadBills,
    testing::Values(BadBill{"no texture", "", 3, "Expected billboard texture."},
                    BadBill{"texture missing", "none.bmp\n0\n0.5\n2\n", 3, "Expected billboard texture."},
                    BadBill{"no size", "kinds.bmp\n0\n", 3, "Expected billboard size."},
                    BadBill{"no vertical flag", "kinds.bmp\n0\n0.5\n", 3, "Expected billboard vertical flag."},
                    BadBill{"vertical flag 3", "kinds.bmp\n0\n0.5\n3\n", 3, "Bad billboard vertical flag."},
                    BadBill{"vertical flag 0", "kinds.bmp\n0.5\n0\n", 1, "Bad billboard vertical flag."}),
    CaseName());

TEST_F(SceneLeafKindsTest, BillboardWithoutAlphaFlagBeforeVersionThreeAndAMissingFile)
{
    RCPtr<BillBoard> board = new BillBoard();
    // In version 2 the line after the texture is already the size, 0.25, and the last line makes
    // the board upright.
    EXPECT_TRUE(board->Load(Bill("kinds.bmp\n0.25\n1\n", 2)));
    EXPECT_TRUE(board->IsVertical());
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(board->Load("no-such.bill")); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Couldn't open billboard file.");
}

// Collects the points a tree reports.
class Points : public PointCollector
{
public:
    void AddPoint(const Vec3f& point) override { points.push_back(point); }
    std::vector<Vec3f> points;
};

TEST_F(SceneLeafKindsTest, VisibilityPointKnowsItsPlaceInTheRootSpace)
{
    // No file of the point's name exists: only the name matters.
    const std::string inner = Name("inner", "comp");
    // The first three numbers of an entry are its position. The point is at (1, 2, 3) in the inner
    // composite, which is itself at (10, 0, 0) in the outer one: 10 + 1 = 11 gives (11, 2, 3).
    Write(inner, CompFile({{"spot.visb", {1, 2, 3, 0, 0, 0}}}));
    const std::string outer = Name("outer", "comp");
    Write(outer, CompFile({{inner, {10, 0, 0, 0, 0, 0}}}));
    const RCPtr<SolidComponent> root = LoadSolidComponent(outer);
    ASSERT_TRUE(root);
    // The identity makes the root's own space the one in which the point is reported.
    root->CalcBoundingSphere(Identity());
    Points collector;
    root->GetVisibilityPoints(&collector);
    ASSERT_EQ(collector.points.size(), 1u);
    EXPECT_EQ(collector.points[0], Vec3f(11, 2, 3));

    VisibilityPoint point;
    ASSERT_TRUE(point.Load("anything.visb"));
    // The collision pass places the point as well, with no bounding pass before it.
    point.CalcCollisionVolume(Translation(4, 5, 6));
    EXPECT_EQ(point.GetSphere().GetCentre(), Vec3f(4, 5, 6));
    EXPECT_EQ(point.GetSphere().GetRadius(), 0.0f);
    EXPECT_EQ(point.DrawIfVisible(*Frustum::Instance()), 0);
}

// A character-mesh file that must be refused, with the message expected for it. All cases use
// version 1, so no version is kept.
struct BadCharacterMesh {
    const char* what;
    std::string lines;
    std::string message;
};

class BadCharacterMeshes : public SceneLeafKindsTest, public testing::WithParamInterface<BadCharacterMesh> {};

TEST_P(BadCharacterMeshes, FailWithTheirMessage)
{
    // The list has to be loaded first: the cases naming "critter" must get past the id check to
    // reach the solid's own errors.
    LoadCritter();
    const std::string name = Name("critter", "char");
    Write(name, "// File version\n1\n" + GetParam().lines);
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(LoadSolidComponent(name)); });
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], GetParam().message);
    EXPECT_EQ(lines.back(), "Failed to load component: " + name);
    // That case names a solid which does not exist. Had the loader gone on to read it, its name
    // would have turned up in a console message.
    if (GetParam().message == "Bad mesh name.") {
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("missing-solid.leaf"), std::string::npos) << "no solid is read: " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scene, BadCharacterMeshes,
    testing::Values(BadCharacterMesh{"no id", "", "Expected mesh name."},
                    BadCharacterMesh{"id not in the list", "nobody\nmissing-solid.leaf\n", "Bad mesh name."},
                    BadCharacterMesh{"no solid", "critter\n", "Expected simple solid name."},
                    BadCharacterMesh{"solid that fails", "critter\nmissing-solid.leaf\n", "Bad simple solid name."}),
    CaseName());

TEST_F(SceneLeafKindsTest, CharacterMeshCullsByItsSolidAndLeavesItsCompositeAlone)
{
    LoadCritter();
    const std::string solid = SolidWall();
    const std::string mesh = Name("critter", "char");
    // After the version come the character's id in the loaded list and the file of the solid that
    // stands in for it.
    Write(mesh, "// File version\n1\ncritter\n" + solid + "\n");
    LeafSpec floor;
    floor.vertices = FloorSquare();
    const std::string floorName = WriteLeaf("kinds-floor", floor);
    const std::string room = Name("room", "comp");
    Write(room, CompFile({{floorName, {0, 0, 0, 0, 0, 0}}, {mesh, {50, 0, 0, 0, 0, 0}}}));
    // The pointer returned by the loader lives to the end of this statement, so the scene is held
    // by the new one before the first lets go.
    const RCPtr<SolidComposite> scene(dynamic_cast<SolidComposite*>(LoadSolidComponent(room).GetPtr()));
    ASSERT_TRUE(scene);
    scene->CalcBoundingSphere(Identity());
    scene->CalcCollisionVolume(Identity());
    // The floor is at the origin and the character 50 away, so a character that counted would make
    // the room's sphere much larger than the floor's.
    EXPECT_EQ(scene->GetSphere(), scene->GetChild(0)->GetSphere()) << "the character adds nothing to the room's sphere";

    const RCPtr<SolidLeafCharacterMesh> critter(dynamic_cast<SolidLeafCharacterMesh*>(scene->GetChild(1).GetPtr()));
    ASSERT_TRUE(critter);
    EXPECT_EQ(critter->GetName(), mesh);
    EXPECT_EQ(critter->GetCharacterId(), "critter");
    // The leaf's own sphere stays empty, which is why the room does not grow; culling goes by the
    // sphere of its solid instead.
    EXPECT_EQ(critter->GetSphere().GetRadius(), 0.0f);
    EXPECT_NEAR(critter->GetSolid()->GetSphere().GetCentre().x, 50.0f, 1e-4f) << "the solid is placed as the character";

    LookAtBoxAround(50);
    m_gl->Clear();
    // The result is 0 whether the character is drawn or culled, so the recorded triangle lists are
    // what tells the two apart.
    EXPECT_EQ(critter->DrawIfVisible(*Frustum::Instance()), 0);
    EXPECT_EQ(m_gl->Count("DrawTriList"), 1);
    LookAtBoxAround(0);
    m_gl->Clear();
    EXPECT_EQ(critter->DrawIfVisible(*Frustum::Instance()), 0);
    EXPECT_EQ(m_gl->Count("DrawTriList"), 0);

    // The solid collides in the character's place.
    EXPECT_TRUE(critter->IntersectsCapsule(LineSeg(Vec3f(50, 1, 2), Vec3f(0, 0, -4)), 0.1f));
    // The same capsule at x = 0, where the wall's file puts it, misses: the wall has moved with
    // the character to x = 50.
    EXPECT_FALSE(critter->IntersectsCapsule(LineSeg(Vec3f(0, 1, 2), Vec3f(0, 0, -4)), 0.1f));

    // A copy shares the character, which animates once however many share it.
    const RCPtr<SolidComponent> copy = critter->Clone();
    EXPECT_EQ(dynamic_cast<const SolidLeafCharacterMesh*>(copy.GetPtr())->GetCharacter(), critter->GetCharacter());
    const auto* character = dynamic_cast<const CharacterMd2*>(critter->GetCharacter().GetPtr());
    // Time is added to the engine's present time, not set outright, as the clock is shared. Five
    // steps of 0.03 come to 0.15, after which the character must be at frame 1.
    for (int i = 0; i < 5; ++i) {
        Engine::Instance()->SetTime(Engine::Instance()->GetTime() + 0.03);
        scene->Update();
    }
    EXPECT_EQ(character->GetCurrentFrame(), 1);
}

// The counterpart of cloning: two loads of one file give two characters, so their animations do
// not move together.
TEST_F(SceneLeafKindsTest, EveryCharacterMeshLoadAnimatesOnItsOwn)
{
    LoadCritter();
    const std::string mesh = Name("critter", "char");
    Write(mesh, "// File version\n1\ncritter\n" + SolidWall() + "\n");
    const RCPtr<SolidComponent> first = LoadSolidComponent(mesh);
    const RCPtr<SolidComponent> second = LoadSolidComponent(mesh);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(dynamic_cast<const SolidLeafCharacterMesh*>(first.GetPtr())->GetCharacter(),
              dynamic_cast<const SolidLeafCharacterMesh*>(second.GetPtr())->GetCharacter());
}

} // namespace
