/*
 * Writes small leaf files, loads them through LeafServer and checks the mesh, normals, texture
 * method and flags that result, or the console lines a failed load leaves. Most tests describe a
 * leaf in a LeafSpec and let WriteLeaf or LeafFile turn it into a file; those about broken input
 * cut the finished text short. The server keeps a mesh under its name once loaded, so different
 * contents need different names, even within one test. Meshes come back as plain pointers that
 * stay with the server, and a null pointer means the load failed.
 */
#include "support/SceneFixtures.h"

#include "core/files/GlueFile.h"
#include "support/MemoryArchive.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Matrix.h"
#include "render/textures/Texture.h"
#include "scene/solids/LeafData.h"
#include "scene/solids/LeafServer.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidLeaf.h"
#include "scene/attribs/TexMethods.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;
using ::testing::Contains;

namespace
{

// Position and normal of every vertex, in order.
std::vector<std::vector<float>> Geometry(const LeafData& mesh)
{
    std::vector<std::vector<float>> out;
    // The u and v go in as well, so comparing two results demands exact equality of all eight
    // floats of each vertex, in the same triangle order.
    for (const TovuGL::Triangle& t : mesh.GetTriangles()) {
        for (const TovuGL::Vertex& v : t.v) {
            out.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v});
        }
    }
    return out;
}

// Fixture that adds one texture to what SceneTest sets up, and a loader that returns the mesh
// together with its console output.
class LeafTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // This override hides the base version, so the base set-up has to be called by hand,
        // before the first Write.
        SceneTest::SetUp();
        Write("green.bmp", SmallBmp(0, 200, 0));
    }

    // The mesh of the described leaf's file, with what the load wrote on the console.
    const LeafData* Load(const LeafSpec& spec, std::vector<std::string>* lines = nullptr)
    {
        const std::string name = WriteLeaf("leaf", spec);
        const LeafData* mesh = nullptr;
        // The lambda fills mesh by reference while ConsoleLines gathers the output. A failed load
        // leaves it null, and a caller that passed no vector sees only that.
        const auto out = ConsoleLines([&] { mesh = LeafServer::Instance()->GetLeafData(name); });
        if (lines) {
            *lines = out;
        }
        return mesh;
    }
};

// Describes a textured floor square. The tests expect flag 1 to give the regular method, 2 the
// auto method, 3 an environment map and 5 the clamped one, while 6 is refused. The auto tests fill
// in autoPlanes themselves.
LeafSpec Textured(const int flag)
{
    LeafSpec spec;
    spec.textureFlag = flag;
    spec.texture = "green.bmp";
    spec.vertices = FloorSquare(1.0f);
    return spec;
}

TEST_F(LeafTest, TextAndBinaryFormsGiveTheSameMeshAndBinaryIsPreferred)
{
    LeafSpec spec = Textured(1);
    // The values are all exact in binary floating point, so writing them as text and reading them
    // back cannot round them, and the two forms can be compared for equality.
    spec.vertices = {{0, 0, 0, 0.25f, 0.5f}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}, {0, 2, 0, 0, 0}, {0, 2, 1, 0, 1}, {1, 3, 0, 1, 0}};
    const std::string name = Name("both", "leaf");
    Write(name, LeafFile(spec, false));
    const std::string binaryOnly = Name("binary", "leaf");
    // The binary form is stored under the name with a "b" added, yet the server is asked for the
    // plain name below.
    Write(binaryOnly + "b", LeafFile(spec, true));

    const LeafData* text = LeafServer::Instance()->GetLeafData(name);
    const LeafData* binary = LeafServer::Instance()->GetLeafData(binaryOnly);
    ASSERT_TRUE(text);
    ASSERT_TRUE(binary);
    EXPECT_EQ(Geometry(*text), Geometry(*binary));
    // Six vertices make two triangles. The count also rules out two empty meshes passing as equal.
    EXPECT_EQ(binary->GetTriangles().size(), 2u);

    // With both forms present the binary one is read, even when the text differs.
    const std::string twoForms = Name("two", "leaf");
    LeafSpec other = spec;
    // Three vertices leave the text form with one triangle against two in the binary form, so the
    // count below tells which one was read.
    other.vertices.resize(3);
    Write(twoForms, LeafFile(other, false));
    Write(twoForms + "b", LeafFile(spec, true));
    const LeafData* preferred = LeafServer::Instance()->GetLeafData(twoForms);
    ASSERT_TRUE(preferred);
    EXPECT_EQ(preferred->GetTriangles().size(), 2u);
}

TEST_F(LeafTest, GrammarOfTheFileVersions)
{
    // One row of the table: a null message means the console is not checked for that case.
    struct Case
    {
        const char* what;
        LeafSpec spec;
        bool loads;
        const char* message;
    };
    LeafSpec v11 = Textured(1);
    v11.version = 11;
    LeafSpec v11Four = v11;
    // Version 11 states the number of vertices for itself, and any test value but 3 must be
    // refused.
    v11Four.vertexCount = 4;
    LeafSpec env = Textured(3);
    LeafSpec autoV6 = Textured(2);
    autoV6.version = 6;
    // Eight coefficients: four for the S plane, then four for the T plane.
    autoV6.autoPlanes = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0};
    LeafSpec autoV5 = autoV6;
    // Only the version differs from the case above, so the pair fixes the limit: 6 loads and 5
    // does not.
    autoV5.version = 5;
    LeafSpec v2 = Textured(5);
    v2.version = 2;
    LeafSpec badFlag = Textured(6);
    LeafSpec badNormal = Textured(1);
    badNormal.normalFlag = 3;
    LeafSpec missingTexture = Textured(1);
    missingTexture.texture = "nowhere.bmp";
    const Case cases[] = {
        {"version 12", Textured(1), true, nullptr},
        {"version 11 counts the vertices", v11, true, nullptr},
        {"version 11 with 4 vertices", v11Four, false, "Bad number of vertices, only 3 is ok"},
        {"environment map has no u, v", env, true, nullptr},
        {"auto from version 6", autoV6, true, nullptr},
        {"auto below version 6", autoV5, false, "Old format auto texture."},
        {"version 2 has no alpha flag", v2, true, nullptr},
        {"unknown texture flag", badFlag, false, "Bad leaf texture method flag."},
        {"unknown normal flag", badNormal, false, "Bad normal flag."},
        {"texture not found", missingTexture, false, "Couldn't load texture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        const LeafData* mesh = Load(c.spec, &lines);
        EXPECT_EQ(mesh != nullptr, c.loads);
        // The expectation above does not end the case when it fails, so mesh is tested again
        // before it is used.
        if (c.loads && mesh) {
            EXPECT_FALSE(mesh->GetTriangles().empty());
        }
        if (c.message) {
            // Contains allows other lines round the message, such as the one giving the file and
            // line.
            EXPECT_THAT(lines, Contains(c.message));
        }
    }
}

TEST_F(LeafTest, Version11And12ReadTheSameMesh)
{
    LeafSpec v11 = Textured(1);
    v11.version = 11;
    // Textured leaves the version at the default of LeafSpec, which is the version 12 side of the
    // comparison.
    const LeafData* a = Load(Textured(1));
    const LeafData* b = Load(v11);
    // Both meshes are dereferenced next, so a failed load has to end the test here.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Geometry(*a), Geometry(*b));
}

TEST_F(LeafTest, TexCoordsAreReadOnlyForRegularMethods)
{
    const LeafData* regular = Load(Textured(1));
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->GetTriangles()[0].v[1].v, 1.0f);
    EXPECT_TRUE(dynamic_cast<TexMethodRegular*>(regular->GetTextureMethod().GetPtr()));

    const LeafData* clamp = Load(Textured(5));
    ASSERT_TRUE(clamp);
    EXPECT_TRUE(dynamic_cast<TexMethodRegularClamp*>(clamp->GetTextureMethod().GetPtr()));

    const LeafData* env = Load(Textured(3));
    ASSERT_TRUE(env);
    // The same square gave 1 for this coordinate with flag 1, so 0 shows that an
    // environment-mapped leaf takes no u, v from the file.
    EXPECT_EQ(env->GetTriangles()[0].v[1].v, 0.0f);

    // A flag-1 file whose last vertex lacks its u, v.
    LeafSpec one = Textured(1);
    // With a single triangle, the last vertex in the file is the one that loses its values.
    one.vertices.resize(3);
    std::string text = LeafFile(one, false);
    // Everything from the solidity comment on goes, so the text now ends with the last vertex.
    text = text.substr(0, text.find("// Solid"));
    // Each pass drops one line, first v and then u. Starting the search at size() - 2 skips the
    // final newline: for "a\nb\n", of size 4, it starts at index 2, finds the newline at 1 and
    // keeps "a\n".
    for (int line = 0; line < 2; ++line) {
        text = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
    }
    const std::string name = Name("nouv", "leaf");
    Write(name, text);
    std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(LeafServer::Instance()->GetLeafData(name)); });
    EXPECT_THAT(lines, Contains("Failed to load tex coords"));
}

TEST_F(LeafTest, AutoMethodKeepsItsPlanes)
{
    LeafSpec spec = Textured(2);
    spec.version = 6;
    // Eight different values, so that swapped planes or a shifted read would show.
    spec.autoPlanes = {1, 2, 3, 4, 5, 6, 7, 8};
    const LeafData* mesh = Load(spec);
    ASSERT_TRUE(mesh);
    const auto* method = dynamic_cast<TexMethodAuto*>(mesh->GetTextureMethod().GetPtr());
    ASSERT_TRUE(method);
    EXPECT_EQ(std::vector<float>(method->GetSPlane(), method->GetSPlane() + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<float>(method->GetTPlane(), method->GetTPlane() + 4), (std::vector<float>{5, 6, 7, 8}));
}

TEST_F(LeafTest, TriangleCountIsNotTrusted)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        LeafSpec huge;
        huge.vertices = FloorSquare();
        // Two billion still fits a 32-bit int, whose limit is 2147483647, but the file holds only
        // two triangles. The load has to stop with a message when the vertices run out, whatever
        // the count promised.
        huge.declaredCount = 2000000000;
        const std::string name = WriteLeaf("huge", huge, binary);
        std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(LeafServer::Instance()->GetLeafData(name)); });
        EXPECT_THAT(lines, Contains("Failed to load verts"));

        LeafSpec negative;
        // A negative count is read as no triangles: the load succeeds and gives an empty mesh, not
        // null.
        negative.declaredCount = -5;
        const std::string neg = WriteLeaf("negative", negative, binary);
        const LeafData* mesh = LeafServer::Instance()->GetLeafData(neg);
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->GetTriangles().empty());
    }
}

TEST_F(LeafTest, MissingValuesFailWithTheirMessages)
{
    LeafSpec spec;
    spec.vertices = FloorSquare();
    const std::string full = LeafFile(spec, false);
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    // Keeps what stands before the marker, so the value that follows it is the first one missing.
    // A marker that is not found would leave the file whole.
    const auto cut = [&](const char* marker) { return full.substr(0, full.find(marker)); };
    LeafSpec autoSpec = Textured(2);
    autoSpec.version = 6;
    // Five coefficients where eight are needed: the S plane is complete and the T plane has only
    // its first.
    autoSpec.autoPlanes = {1, 0, 0, 0, 0};
    const std::string autoText = LeafFile(autoSpec, false);
    const Case cases[] = {
        {"texture flag", "// File version\n12\n", "Expected leaf texture method flag."},
        {"normal flag", cut("// Normal flag"), "Expected smooth/perpendicular normal flag."},
        {"triangle count", cut("// Triangles"), "Expected number of polygons."},
        {"solidity", cut("// Solid, visible"), "Expected solidity flag."},
        {"visibility", full.substr(0, full.rfind("1\n")), "Expected visibility flag."},
        {"auto planes", autoText.substr(0, autoText.find("// Normal flag")), "Bad coefficients for texture coord generation."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Name("short", "leaf");
        Write(name, c.text);
        const auto lines = ConsoleLines([&] { EXPECT_FALSE(LeafServer::Instance()->GetLeafData(name)); });
        EXPECT_THAT(lines, Contains(c.message));
    }
    const std::string absent = Name("absent", "leaf");
    const auto lines = ConsoleLines([&] { EXPECT_FALSE(LeafServer::Instance()->GetLeafData(absent)); });
    // ElementsAre fixes the whole output: these two lines and no others. The line number is 0
    // because nothing was read.
    EXPECT_THAT(lines, ::testing::ElementsAre(absent + ", Line 0: ", "Couldn't open file."));
}

// From the archive, as the game reads its data: a leaf shipped in one form loads with no line on
// the console; only a leaf in neither form is reported, once for the text form it looked for.
TEST_F(LeafTest, FromTheArchiveEitherFormLoadsSilentlyAndOnlyAMissingLeafIsReported)
{
    LeafSpec spec;
    spec.vertices = FloorSquare();
    const std::string text = Name("archived-text", "leaf");
    const std::string binary = Name("archived-binary", "leaf");
    const std::string absent = Name("archived-absent", "leaf");
    // The text leaf goes in under its plain name and the binary one with the added "b", so each
    // request below finds exactly one form.
    ASSERT_TRUE(SetGlueFile("leaves.glue", new MemoryArchive(ArchiveBytes(
                                               {{text, LeafFile(spec, false)}, {binary + "b", LeafFile(spec, true)}}))));
    for (const std::string& name : {text, binary}) {
        SCOPED_TRACE(name);
        const LeafData* mesh = nullptr;
        EXPECT_THAT(ConsoleLines([&] { mesh = LeafServer::Instance()->GetLeafData(name); }), ::testing::IsEmpty());
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(mesh->GetTriangles().empty());
    }
    const auto lines = ConsoleLines([&] { EXPECT_FALSE(LeafServer::Instance()->GetLeafData(absent)); });
    // The output is already captured, so the archive can be let go before the lines are checked.
    ReleaseGlueFile();
    // The archive reports the plain name once and the loader adds its usual two lines; the name
    // with "b" is not mentioned.
    EXPECT_THAT(lines, ::testing::ElementsAre("No such file: " + absent + " in glue file: leaves.glue",
                                              absent + ", Line 0: ", "Couldn't open file."));
}

TEST_F(LeafTest, MeshesAreSharedAndFailuresAreNotCached)
{
    const std::string name = Name("shared", "leaf");
    // The file does not exist yet. If this failure were remembered, the load after the Write would
    // fail too.
    EXPECT_FALSE(LeafServer::Instance()->GetLeafData(name));
    LeafSpec spec;
    spec.vertices = FloorSquare();
    Write(name, LeafFile(spec, false));

    const RCPtr<SolidComponent> a = LoadSolidComponent(name);
    ASSERT_TRUE(a);
    // Editing the file has no effect on later loads.
    Write(name, "garbage");
    // The file now holds nothing that could load, so this can succeed only with the mesh kept from
    // the first time.
    const RCPtr<SolidComponent> b = LoadSolidComponent(name);
    ASSERT_TRUE(b);
    // Compares addresses, not contents: both leaves, and the clone below, must point to one mesh.
    EXPECT_EQ(dynamic_cast<SolidLeaf*>(a.GetPtr())->GetLeafData(), dynamic_cast<SolidLeaf*>(b.GetPtr())->GetLeafData());
    const RCPtr<SolidComponent> clone = a->Clone();
    EXPECT_EQ(dynamic_cast<SolidLeaf*>(clone.GetPtr())->GetLeafData(), dynamic_cast<SolidLeaf*>(a.GetPtr())->GetLeafData());
}

TEST_F(LeafTest, EmptyMeshSphereComesFromTheUntouchedBox)
{
    // A default LeafSpec has no vertices, so no point ever widens or narrows the box.
    const LeafData* mesh = Load(LeafSpec());
    ASSERT_TRUE(mesh);
    BoundingSphere sphere;
    mesh->CalcBoundingSphere(&sphere, Identity());
    EXPECT_EQ(sphere.GetCentre(), Vec3f(0, 0, 0));
    // The radius is half the diagonal of a cube reaching 1000 each way from the origin: 1000 times
    // the root of 3, about 1732.05.
    EXPECT_NEAR(sphere.GetRadius(), 1000.0f * std::sqrt(3.0f), 0.01f);
}

TEST_F(LeafTest, FlatNormalsFollowTheWinding)
{
    LeafSpec spec;
    spec.vertices = FloorSquare();
    const std::vector<LeafVertex> wall = WallSquare();
    // The floor's two triangles come first and the wall's two after them, which the t < 2 below
    // relies on.
    spec.vertices.insert(spec.vertices.end(), wall.begin(), wall.end());
    const LeafData* mesh = Load(spec);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->GetTriangles().size(), 4u);
    for (int t = 0; t < 4; ++t) {
        const TovuGL::Vertex& v = mesh->GetTriangles()[t].v[0];
        const Vec3f expected = t < 2 ? Vec3f(0, 1, 0) : Vec3f(0, 0, 1);
        EXPECT_EQ(Vec3f(v.nx, v.ny, v.nz), expected) << "triangle " << t;
    }
}

TEST_F(LeafTest, SmoothNormalsSumOverSharedVertices)
{
    // Two triangles folded along the edge x = 0: one faces +y, the other +x. The second copy of
    // the shared edge is moved by less than the tolerance, across a cell of the grid.
    LeafSpec spec;
    spec.normalFlag = 1;
    const float d = 0.00001f;
    // The second triangle runs along the edge the other way: its vertex 0 lies by (0, 0, 1) and
    // its vertex 1 by the origin, so they match vertices 1 and 0 of the first.
    spec.vertices = {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 0, 0, 0},
                     {d, 0, 1 + d, 0, 0}, {-d, 0.0f, 0.0f, 0, 0}, {0, 1, 0.5f, 0, 0}};
    const LeafData* mesh = Load(spec);
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->IsSmooth());
    const TovuGL::Triangle& floor = mesh->GetTriangles()[0];
    const TovuGL::Triangle& side = mesh->GetTriangles()[1];
    const auto normal = [](const TovuGL::Vertex& v) { return Vec3f(v.nx, v.ny, v.nz); };
    Vec3f sideNormal;
    // The small shift tilts this face a little away from +x, so the expected normal is worked out
    // from the shifted positions. The sum is then about (1, 1, 0), of length 1.41, and a
    // normalised result would not match it.
    GetTriangleNormal(Vec3f(d, 0, 1 + d), Vec3f(-d, 0, 0), Vec3f(0, 1, 0.5f), &sideNormal);
    const Vec3f sum = Vec3f(0, 1, 0) + sideNormal;
    // Shared: the edge's two vertices in both triangles get the sum, unscaled.
    EXPECT_EQ(normal(floor.v[0]), sum);
    EXPECT_EQ(normal(floor.v[1]), sum);
    EXPECT_EQ(normal(side.v[0]), sum);
    EXPECT_EQ(normal(side.v[1]), sum);
    // Not shared: each keeps its own face normal.
    EXPECT_EQ(normal(floor.v[2]), Vec3f(0, 1, 0));
    EXPECT_EQ(normal(side.v[2]), sideNormal);
}

TEST_F(LeafTest, SolidityAndVisibilityFlags)
{
    struct Case
    {
        int solid, visible;
        bool collides, draws;
    };
    // Only the value 1 switches a flag on: the 2, 2 case neither collides nor draws.
    for (const Case c : {Case{0, 1, false, true}, Case{1, 0, true, false}, Case{2, 2, false, false}, Case{1, 1, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.solid << " " << c.visible);
        LeafSpec spec;
        spec.vertices = FloorSquare();
        spec.solid = c.solid;
        spec.visible = c.visible;
        const RCPtr<SolidComponent> leaf = LoadSolidComponent(WriteLeaf("flags", spec));
        ASSERT_TRUE(leaf);
        leaf->CalcBoundingSphere(Identity());
        // Calculated before the volume is collected and the box tested, so that both see the leaf
        // at its placement.
        leaf->CalcCollisionVolume(Identity());
        CollisionVolume out;
        leaf->CollectCollisionVolume(&out, BoundingSphere(Vec3f(0, 0, 0), 5));
        // The square faces up, so both its triangles count as height polygons when the leaf is
        // solid.
        EXPECT_EQ(out.GetHeightPolys().size(), c.collides ? 2u : 0u);
        // The box is one unit wide round the origin, so the floor passes through its middle and
        // only the solidity flag can decide the answer.
        EXPECT_EQ(leaf->IntersectsBox(BoundingBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f)), c.collides);
        EXPECT_EQ(dynamic_cast<SolidLeaf*>(leaf.GetPtr())->GetLeafData()->IsVisible(), c.draws);
    }
}

} // namespace
