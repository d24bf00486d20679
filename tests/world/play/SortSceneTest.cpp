/*
 * Checks a room's sort scene, which splits solids into pieces, fades those near the camera and
 * draws them farthest first. The tests write small leaf files, load them as solids, add them to a
 * scene and read the outcome from its piece list, the recorded GL calls, the console or a walking
 * character. Drawing depends on the engine's current state for its camera, so the fixture makes a
 * state with a movable camera current before a test body runs. Scenes made through GetOrCreate
 * live among the engine's game objects, which are cleared before and after each test so that ids
 * can't clash between tests.
 */
#include "world/WorldTestObjects.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/attribs/ColourAttribs.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "support/EngineTesting.h"
#include "world/characters/CharacterControl.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "world/camera/SimpleCamera.h"
#include "world/play/SortScene.h"
#include "world/objects/Target.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

// A solid pane of side 2 in the x-y plane round (x, y, z), facing +z.
std::string PaneLeaf(float x, float y, float z)
{
    std::string text = "// File version\n12\n4\n2\n2\n";
    // Two triangles share the diagonal from (x - 1, y - 1) to (x + 1, y + 1), both wound
    // anticlockwise as seen from +z, which makes the pane face that way. PaneLeaf(0, 1, -3) covers
    // x from -1 to 1 and y from 0 to 2, so it stands on a floor at height 0.
    const float v[6][3] = {{x - 1, y - 1, z}, {x + 1, y - 1, z}, {x + 1, y + 1, z},
                           {x - 1, y - 1, z}, {x + 1, y + 1, z}, {x - 1, y + 1, z}};
    for (const auto& p : v) {
        text += std::to_string(p[0]) + "\n" + std::to_string(p[1]) + "\n" + std::to_string(p[2]) + "\n";
    }
    return text + "1\n1\n";
}

// A state whose camera is always the given one, as the running state's is while it draws.
class ViewState : public RecordingState
{
public:
    Camera* GetCamera() override { return camera.GetPtr(); }
    // Public so that the fixture can move the camera between draws while the state stays current.
    RCPtr<SimpleCamera> camera = new SimpleCamera;
};

// Keeps the level and the view state alive for the length of one test. Tests that need no room
// build a SortScene on the stack instead and never register it with the level.
class SortSceneTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterSceneComponentTypes();
        // Objects left by the base set-up would otherwise share the id space that GetOrCreate
        // searches.
        Engine::Instance()->ClearGameObjects();
        level = new Level;
        Engine::Instance()->AddState(nameA + "-view", view.GetPtr());
        // The change has to take effect at once, because the tests draw without running an engine
        // frame first.
        Engine::Instance()->ChangeStateTo(view, Engine::CHANGE_NOW);
    }
    void TearDown() override
    {
        // The engine leaves the view state before the base class tears down and before this
        // fixture drops its own references to the state and its camera.
        Engine::Instance()->ChangeStateTo(a, Engine::CHANGE_NOW);
        Engine::Instance()->ClearGameObjects();
        EngineTest::TearDown();
    }

    RCPtr<SolidComponent> Pane(const std::string& name, float x, float y, float z)
    {
        // The name serves both as the file written and as the name loaded, so each pane in a test
        // needs a name of its own.
        Folder().Write(name, PaneLeaf(x, y, z));
        return LoadSolidComponent(name);
    }
    // All angles are zero; only the position matters to the sorting and fading checked here.
    void PlaceCamera(float x, float y, float z) { view->camera->SetOrientation(Orientation(x, y, z, 0, 0, 0)); }
    // The alphas the pieces were drawn with, in draw order.
    std::vector<float> DrawnAlphas(SortScene& scene)
    {
        // Earlier calls are dropped so that the colours read below come from this one draw.
        gl->Clear();
        scene.Draw();
        std::vector<float> alphas;
        const std::vector<RecordingGL::Call> colours = gl->Named("SetColour");
        // A piece is taken to make two SetColour calls, the first carrying its alpha as the fourth
        // argument. Two pieces give four calls, of which 0 and 2 are read. If drawing a piece came
        // to set its colour a different number of times, this stride would pick the wrong calls.
        for (size_t i = 0; i < colours.size(); i += 2) {
            alphas.push_back(colours[i].args[3]);
        }
        return alphas;
    }

    RCPtr<Level> level;
    RCPtr<ViewState> view = new ViewState;
};

TEST_F(SortSceneTest, OneSceneARoomUnderTheDefaultIdPlusTheRoom)
{
    SortScene* scene = SortScene::GetOrCreate(level.GetPtr(), 3);
    ASSERT_TRUE(scene);
    // The id is 29900 plus the room id: 29903 for room 3 here, 29907 for room 7 in the next test.
    EXPECT_EQ(scene->GetId(), 29903);
    EXPECT_EQ(scene->GetRoomId(), 3);
    EXPECT_TRUE(scene->IsDrawLast());
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(29903), std::make_pair(0, 3));
    // A second request for the same room finds the scene already registered, while another room
    // gets a new one.
    EXPECT_EQ(SortScene::GetOrCreate(level.GetPtr(), 3), scene);
    EXPECT_NE(SortScene::GetOrCreate(level.GetPtr(), 4), scene);
}

TEST_F(SortSceneTest, AnIdHeldByAnotherObjectIsReportedOnceAndAnswersNone)
{
    // A target takes the id that room 7's scene would need, so GetOrCreate finds an object of the
    // wrong type there.
    RCPtr<Target> other = new Target;
    other->SetId(29907);
    other->SetRoomId(7);
    level->AddGameObject(other);
    const auto first = ConsoleOutput([&] { EXPECT_FALSE(SortScene::GetOrCreate(level.GetPtr(), 7)); });
    EXPECT_THAT(first, ElementsAre("Sort scene id 29907 is held by a \"target\"; the room draws no sort scene."));
    // The refusal repeats but the message doesn't, so a caller asking every frame would not flood
    // the console.
    const auto second = ConsoleOutput([&] { EXPECT_FALSE(SortScene::GetOrCreate(level.GetPtr(), 7)); });
    EXPECT_TRUE(second.empty());
    // The object that held the id first keeps it; the failed requests neither replace nor remove
    // it.
    EXPECT_EQ(Engine::Instance()->GetGameObject(29907).GetPtr(), other.GetPtr());
}

TEST_F(SortSceneTest, EachLeafBecomesAPieceWithItsOwnCopiesOfWhatIsAboveIt)
{
    SortScene scene;
    const RCPtr<SolidComponent> left = Pane("pane-left.leaf", -3, 1, 0);
    const RCPtr<SolidComponent> right = Pane("pane-right.leaf", 3, 1, 0);
    RCPtr<ColourAttrib> colour = new ColourAttrib;
    colour->SetColour(1, 1, 1, 0.5f);
    RCPtr<AttribDecorator> tinted = new AttribDecorator;
    tinted->SetAttrib(colour);
    // The decorator lifts both leaves by 2, which lets the test tell a copied placement from a
    // lost one.
    tinted->GetOrientation().SetY(2.0f);
    tinted->AddChild(left);
    tinted->AddChild(right);
    scene.AddSolid(tinted);

    ASSERT_EQ(scene.GetPieces().size(), 2u);
    std::vector<const Attrib*> attribs;
    for (size_t i = 0; i < 2; ++i) {
        // Each piece is a chain of composite, decorator copy and leaf, one child at each level.
        // The ASSERTs on type and child count come before the pointers are used, so a wrong shape
        // ends the test instead of crashing it.
        const auto* root = dynamic_cast<const SolidComposite*>(scene.GetPieces()[i].GetPtr());
        ASSERT_TRUE(root);
        ASSERT_EQ(root->GetNumChildren(), 1);
        const auto* decorator = dynamic_cast<const AttribDecorator*>(root->GetChild(0).GetPtr());
        ASSERT_TRUE(decorator);
        EXPECT_FLOAT_EQ(decorator->GetOrientation().GetY(), 2.0f);
        ASSERT_EQ(decorator->GetNumChildren(), 1);
        // The leaf itself is shared with the source tree, not copied; only what stands above it is
        // duplicated.
        EXPECT_EQ(decorator->GetChild(0).GetPtr(), (i == 0 ? left : right).GetPtr());
        const auto* copy = dynamic_cast<const ColourAttrib*>(decorator->GetAttrib().GetPtr());
        ASSERT_TRUE(copy);
        EXPECT_FLOAT_EQ(copy->GetColour().a, 0.5f);
        // The copy must be a different object from the source attribute, and below from the other
        // piece's too. With a shared attribute, changing the colour of one piece would change the
        // other.
        EXPECT_NE(copy, colour.GetPtr());
        attribs.push_back(copy);
    }
    EXPECT_NE(attribs[0], attribs[1]);
    // The piece's sphere is where its leaf is drawn, decorator placement included.
    EXPECT_NEAR(scene.GetPieces()[0]->GetBoundingSphere()->GetCentre().x, -3.0f, 1e-4f);
    // The leaf is centred at height 1 and the decorator adds 2, giving 3.
    EXPECT_NEAR(scene.GetPieces()[0]->GetBoundingSphere()->GetCentre().y, 3.0f, 1e-4f);

    // A leaf added alone is one piece: itself.
    const RCPtr<SolidComponent> alone = Pane("pane-alone.leaf", 0, 1, 5);
    scene.AddSolid(alone);
    ASSERT_EQ(scene.GetPieces().size(), 3u);
    EXPECT_EQ(scene.GetPieces()[2].GetPtr(), alone.GetPtr());
    // The scene's sphere encloses all three.
    const BoundingSphere& sphere = *scene.GetBoundingSphere();
    for (const RCPtr<SolidComponent>& piece : scene.GetPieces()) {
        const Vec3f d = piece->GetBoundingSphere()->GetCentre() - sphere.GetCentre();
        // One sphere lies inside another when the distance between centres plus the inner radius
        // is no more than the outer radius; the small margin absorbs float rounding.
        EXPECT_LE(d.Length() + piece->GetBoundingSphere()->GetRadius(), sphere.GetRadius() + 1e-3f);
    }
}

TEST_F(SortSceneTest, PiecesFadeNearTheCameraAndDrawFarthestFirst)
{
    SortScene scene;
    scene.AddSolid(Pane("pane-10.leaf", 10, 1, 0));
    scene.AddSolid(Pane("pane-20.leaf", 0, 1, 20));
    // Distances are squared and measured in the x-z plane, so the camera's height of 5 adds
    // nothing: the first pane is at 10 * 10 = 100 and the second at 20 * 20 = 400. Alpha is the
    // distance over 300, held at 1, and the farther pane comes first although it was added last.
    PlaceCamera(0, 5, 0);
    // With the built-in minimum of 300: d = 100 gives 1/3, d = 400 gives 1.
    EXPECT_THAT(DrawnAlphas(scene), ElementsAre(testing::FloatEq(1.0f), testing::FloatEq(1.0f / 3.0f)));
    EXPECT_EQ(gl->Count("DrawTriList"), 2);
    // Every attribute pushed while drawing has been popped again.
    EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
    const std::vector<RecordingGL::Call> masks = gl->Named("SetDepthMask");
    // Depth writing goes off once and on once for the whole scene, not once for each piece.
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[0].args[0], 0.0f);
    EXPECT_EQ(masks[1].args[0], 1.0f);
}

TEST_F(SortSceneTest, HeightIsIgnoredAndEqualDistancesKeepTheirOrder)
{
    SortScene scene;
    const RCPtr<SolidComponent> low = Pane("pane-low.leaf", 5, 0, 0);
    const RCPtr<SolidComponent> high = Pane("pane-high.leaf", 5, 9, 0);
    const RCPtr<SolidComponent> far = Pane("pane-far.leaf", -9, 0, 0);
    scene.AddSolid(low);
    scene.AddSolid(high);
    scene.AddSolid(far);
    // The squared distances are 25, 25 and 81. Were height counted, the high pane would be at 25 +
    // 81 = 106 and come first. The two equal panes stay in the order they were added, which needs
    // a stable sort.
    PlaceCamera(0, 0, 0);
    scene.Draw();
    EXPECT_THAT(scene.GetPieces(), ElementsAre(far, low, high));
    // The move along z forces a new sort with distances 26, 26 and 82, so the tie must hold again
    // on a list that is already sorted.
    PlaceCamera(0, 30, 1);
    scene.Draw();
    EXPECT_THAT(scene.GetPieces(), ElementsAre(far, low, high));
}

TEST_F(SortSceneTest, AStillCameraSortsOnce)
{
    SortScene scene;
    const RCPtr<SolidComponent> a = Pane("pane-a.leaf", 5, 0, 0);
    const RCPtr<SolidComponent> b = Pane("pane-b.leaf", 8, 0, 0);
    scene.AddSolid(a);
    scene.AddSolid(b);
    PlaceCamera(0, 0, 0);
    scene.Draw();
    ASSERT_THAT(scene.GetPieces(), ElementsAre(b, a));
    // Moving a piece does not re-sort while the camera stands still (within the tolerance).
    b->GetBoundingSphere()->SetCentre(Vec3f(1, 0, 0));
    PlaceCamera(0.00001f, 0, 0);
    scene.Draw();
    EXPECT_THAT(scene.GetPieces(), ElementsAre(b, a));
    // A move of 0.5 is past the tolerance. The distances are now 4.5 * 4.5 = 20.25 and 0.5 * 0.5 =
    // 0.25, so the moved pane becomes the nearest and goes last.
    PlaceCamera(0.5f, 0, 0);
    scene.Draw();
    EXPECT_THAT(scene.GetPieces(), ElementsAre(a, b));
}

// A character walks from the origin along -z for 3 s at 3 units a second over a room's floor,
// with or without a pane across its way at z = -3 in the room's sort scene.
TEST_F(SortSceneTest, ACharacterThatWalksIntoAPaneStops)
{
    CharacterControl::LoadConfig();
    // A floor at height 0 from -10 to 10 both ways, its triangles wound to face up. It reaches
    // past z = -9, where an unhindered walk ends, so the walker has ground under it all the way.
    Folder().Write("floor.leaf", "// File version\n12\n4\n2\n2\n"
                                 "-10\n0\n10\n10\n0\n10\n10\n0\n-10\n"
                                 "-10\n0\n10\n10\n0\n-10\n-10\n0\n-10\n1\n1\n");
    Folder().Write("room.lite", LightingFile());
    Folder().Write("floor.room", "1\nroom.lite\nfloor.leaf\n1\n0\n");
    for (const bool pane : {false, true}) {
        SCOPED_TRACE(pane ? "pane" : "no pane");
        // Each pass starts with no objects, since the walker uses id 1 in both and the pane must
        // exist only in the second.
        Engine::Instance()->ClearGameObjects();
        RCPtr<Level> yard = new Level;
        RCPtr<Room> room = new Room(0);
        ASSERT_TRUE(room->Load("floor.room"));
        yard->AddRoom(room);
        if (pane) {
            SortScene* scene = SortScene::GetOrCreate(yard.GetPtr(), 0);
            ASSERT_TRUE(scene);
            scene->AddSolid(Pane("pane-across.leaf", 0, 1, -3));
        }
        RCPtr<CharacterGameObject> walker = new CharacterGameObject;
        walker->SetId(1);
        walker->SetRoomId(0);
        yard->AddGameObject(walker);
        walker->SetOrientation(Orientation());
        walker->SetHeading(180);
        walker->SetSpeed(3);
        double now = 10;
        for (int frame = 0; frame < 90; ++frame) {
            // Time moves on before the update so that each frame sees 1/30 s pass, and the
            // collision volume is recomputed from the current position before the walker moves.
            Engine::Instance()->SetTime(now += 1.0 / 30.0);
            walker->RecalcCollisionVolume();
            walker->Update();
        }
        const Vec3f at = walker->GetPosition();
        EXPECT_FALSE(walker->IsFalling());
        if (pane) {
            EXPECT_GT(at.z, -3.0f);
            EXPECT_LT(at.z, -1.5f) << "walks up to the pane";
        } else {
            // 90 frames at 3 units a second come to about 9 units; the limit of 8 leaves slack for
            // the start of the walk.
            EXPECT_LT(at.z, -8.0f);
        }
    }
}

TEST_F(SortSceneTest, BodiesLoadAndSaveTheirSolidNames)
{
    // Only the file written by the call is needed here; the returned solid is dropped.
    Pane("pane-body.leaf", 0, 1, 0);
    // In turn: no count at all, a count of 2 with a single name after it, and a name that can't be
    // loaded.
    const std::pair<std::string, std::string> failing[] = {
        {"", "Expected number of solids."},
        {"2\npane-body.leaf\n", "Expected solid name."},
        {"1\nno-such.comp\n", "Bad solid name in sortscene list."},
    };
    for (const auto& [body, message] : failing) {
        SCOPED_TRACE(message);
        Folder().Write("sort.txt", body);
        File in(false, File::IMPL_DATA);
        ASSERT_TRUE(in.OpenRead("sort.txt"));
        SortScene scene;
        const auto lines = ConsoleOutput([&] { EXPECT_FALSE(scene.Load(in)); });
        ASSERT_FALSE(lines.empty());
        // Only the last line is compared, as loading a missing solid may print lines of its own
        // first.
        EXPECT_EQ(lines.back(), message);
    }
    // A count of zero or below is a valid, empty scene, not an error.
    for (const char* empty : {"0\n", "-4\n"}) {
        Folder().Write("sort.txt", empty);
        File in(false, File::IMPL_DATA);
        ASSERT_TRUE(in.OpenRead("sort.txt"));
        SortScene scene;
        EXPECT_TRUE(scene.Load(in));
        EXPECT_TRUE(scene.GetPieces().empty());
    }

    Folder().Write("sort.txt", "1\npane-body.leaf\n");
    File in(false, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("sort.txt"));
    SortScene scene;
    ASSERT_TRUE(scene.Load(in));
    EXPECT_EQ(scene.GetPieces().size(), 1u);
    // The pane reaches x = 1, so a box this wide shows that loading also filled the collision
    // volume.
    EXPECT_TRUE(scene.GetOwnCollisionVolume()->GetBoundingBox().GetXMax() > 0.9f);
    File out(false, File::IMPL_STD);
    ASSERT_TRUE(out.OpenWrite(Folder().File("sort-saved.txt"), 0, false, false));
    EXPECT_TRUE(scene.Save(out));
    // The file is closed before it is read back, so that everything written has reached it.
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(Folder().Read("sort-saved.txt"), "// Sort Scene: number of solids\n1\npane-body.leaf\n");
}

} // namespace
