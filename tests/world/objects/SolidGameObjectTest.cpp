/*
 * Checks an object that takes its shape from a named solid component and its place from an
 * orientation. Each test loads a body text into a fresh object and then looks at what follows from
 * it: the saved text, the shadow size, the collision volume, the bounding sphere or the GL calls.
 * The fixture writes a small box component beforehand, so the expected numbers can be worked out
 * by hand.
 */
#include "world/WorldTestObjects.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "scene/solids/LoadSolidComponent.h"
#include "support/EngineTesting.h"
#include "support/RecordingGL.h"
#include "world/objects/SolidGameObject.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class TestSolidObject : public SolidGameObject
{
public:
    const char* GetTypeName() const override { return "test-solid"; }
};

// A solid box, 2 wide in x, 1 high and 4 deep in z, its floor at y = 0: its top and four sides.
std::string BoxLeaf()
{
    struct P
    {
        float x, y, z;
    };
    // Corners 0 to 3 go round the floor and 4 to 7 round the top in the same order, so corner i +
    // 4 stands right above corner i.
    const P c[8] = {{-1, 0, -2}, {1, 0, -2}, {1, 0, 2}, {-1, 0, 2}, {-1, 1, -2}, {1, 1, -2}, {1, 1, 2}, {-1, 1, 2}};
    // Corners run counterclockwise seen from outside the box; reversing a row would turn that face
    // inwards.
    const int quads[5][4] = {{4, 7, 6, 5}, {3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}};
    std::string text = "// File version\n12\n4\n2\n10\n";
    auto vertex = [&](int i) {
        text += std::to_string(c[i].x) + "\n" + std::to_string(c[i].y) + "\n" + std::to_string(c[i].z) + "\n";
    };
    for (const auto& q : quads) {
        // Cuts the quad along the diagonal from q[0] to q[2]. Both triangles keep the quad's
        // winding, and the five quads give 30 vertices.
        for (int i : {q[0], q[1], q[2], q[0], q[2], q[3]}) {
            vertex(i);
        }
    }
    return text + "1\n1\n";
}

class SolidGameObjectTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterSceneComponentTypes();
        Folder().Write("solid-box.leaf", BoxLeaf());
        Folder().Write("solid-box.comp", "1\n1\nsolid-box.leaf\n0\n0\n0\n0\n0\n0\n");
    }

    bool LoadBody(SolidGameObject& object, const std::string& body)
    {
        // Each call overwrites the same file. The open is checked with EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        Folder().Write("solid-object.txt", body);
        File in(false, File::IMPL_DATA);
        EXPECT_TRUE(in.OpenRead("solid-object.txt"));
        return object.Load(in);
    }
};

TEST_F(SolidGameObjectTest, SaveAndLoadKeepTheSolidAndItsOrientation)
{
    TestSolidObject object;
    // After the solid's name come the position x, y, z and then the rotations about x, y, z, one
    // number a line.
    ASSERT_TRUE(LoadBody(object, "solid-box.comp\n1\n2\n3\n0\n90\n0\n"));
    ASSERT_TRUE(object.GetOrientation());
    EXPECT_EQ(*object.GetOrientation(), Orientation(1, 2, 3, 0, 90, 0));

    File out(false, File::IMPL_STD);
    const std::string saved = Folder().File("solid-saved.txt");
    ASSERT_TRUE(out.OpenWrite(saved, 0, false, false));
    EXPECT_TRUE(object.Save(out));
    ASSERT_TRUE(out.Close());
    // rfind with position 0 can match only at the start, so this tests the prefix. The numbers
    // after it are checked by loading them again, not by their spelling.
    EXPECT_EQ(Folder().Read("solid-saved.txt").rfind("// Solid name\nsolid-box.comp\n// Orientation\n", 0), 0u);

    TestSolidObject again;
    File in(false, File::IMPL_STD);
    ASSERT_TRUE(in.OpenRead(saved, false, false));
    ASSERT_TRUE(again.Load(in));
    EXPECT_EQ(again.GetSolid()->GetName(), "solid-box.comp");
    EXPECT_EQ(*again.GetOrientation(), Orientation(1, 2, 3, 0, 90, 0));
}

TEST_F(SolidGameObjectTest, ShadowAndCollisionFollowTheSolid)
{
    TestSolidObject object;
    ASSERT_TRUE(LoadBody(object, "solid-box.comp\n10\n0\n0\n0\n0\n0\n"));
    // Half the sum of the x and z extents: (2 + 4) / 2.
    EXPECT_FLOAT_EQ(object.GetShadowSize(), 3.0f);
    const BoundingBox& box = object.GetOwnCollisionVolume()->GetBoundingBox();
    EXPECT_FLOAT_EQ(box.GetXMin(), 9.0f);
    EXPECT_FLOAT_EQ(box.GetXMax(), 11.0f);
    ASSERT_TRUE(object.GetBoundingSphere());
    EXPECT_NEAR(object.GetBoundingSphere()->GetCentre().x, 10.0f, 1e-4f);

    // A new orientation moves the sphere and the own volume with it.
    object.SetOrientation(Orientation(0, 0, 5, 0, 90, 0));
    // Fetched anew, so the checks hold whether the object alters its volume or replaces it.
    const BoundingBox& turned = object.GetOwnCollisionVolume()->GetBoundingBox();
    // The quarter turn about y swaps the extents: the depth of 4 now lies along x, from -2 to 2,
    // and the width of 2 along z, from 5 - 1 to 5 + 1.
    EXPECT_NEAR(turned.GetXMin(), -2.0f, 1e-4f);
    EXPECT_NEAR(turned.GetZMax(), 6.0f, 1e-4f);
    EXPECT_NEAR(object.GetBoundingSphere()->GetCentre().z, 5.0f, 1e-4f);
    EXPECT_TRUE(object.GetOwnCollisionVolume()->GetHeightPoly(0.0f, 2.0f, 5.0f));
}

TEST_F(SolidGameObjectTest, BodyErrors)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {"Expected solid name", "Failed to load solid"}},
        {"absent.comp\n", {"Failed to load solid"}},
        {"solid-box.comp\n1\n2\n3\n", {"Expected orientation X rotation.", "Failed to load orientation"}},
    };
    for (const auto& [body, messages] : cases) {
        SCOPED_TRACE(body);
        TestSolidObject object;
        // C++17 does not let a lambda capture a structured binding, hence the init capture of
        // body.
        const std::vector<std::string> lines =
            ConsoleOutput([&, &body = body] { EXPECT_FALSE(LoadBody(object, body)); });
        // Other console lines are tolerated, but the expected ones must each come once and in this
        // order.
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (std::find(messages.begin(), messages.end(), line) != messages.end()) {
                found.push_back(line);
            }
        }
        EXPECT_EQ(found, messages);
        EXPECT_EQ(lines.back(), messages.back());
    }
}

TEST_F(SolidGameObjectTest, DrawsTheSolidUnderItsOrientationUnlessRemoved)
{
    TestSolidObject object;
    ASSERT_TRUE(LoadBody(object, "solid-box.comp\n1\n2\n3\n0\n0\n0\n"));
    gl->Clear();
    object.Draw();
    EXPECT_EQ(gl->Count("DrawTriList"), 1);
    ASSERT_FALSE(gl->Named("Translate").empty());
    EXPECT_EQ(gl->Named("Translate")[0].args, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(gl->Count("PushMatrix"), gl->Count("PopMatrix"));

    gl->Clear();
    object.SetState(GameObject::STATE_REMOVED);
    object.Draw();
    EXPECT_EQ(gl->Count("DrawTriList"), 0);
}

TEST_F(SolidGameObjectTest, WithoutASolidNothingIsAnswered)
{
    TestSolidObject object;
    EXPECT_FALSE(object.GetBoundingSphere());
    EXPECT_FALSE(object.GetOrientation());
    // With no solid to place, this call, Update and Draw must simply do nothing.
    object.SetOrientation(Orientation(1, 0, 0, 0, 0, 0));
    object.Update();
    gl->Clear();
    object.Draw();
    EXPECT_TRUE(gl->Calls().empty());
}

} // namespace
