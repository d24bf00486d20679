/*
 * Loads component files by name and checks the tree that comes back, or the null and the console
 * lines of a failure. The extension picks the class, and a composite loads its children by name in
 * turn, so one bad file makes the whole tree above it fail. Messages therefore run from the
 * innermost file outwards and end with the name first asked for. The names being loaded are
 * tracked too, which is how files that contain themselves and trees nested too deeply are refused.
 */
#include "support/SceneFixtures.h"

#include "core/maths/Frustum.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/MovingSolid.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeaf.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Adds nothing to SceneTest; it only gives these tests a suite name of their own.
class LoadSolidComponentTest : public SceneTest
{
};

TEST_F(LoadSolidComponentTest, UnknownExtensionsAreBadComponentTypes)
{
    // Covers a name without a dot, extensions in the wrong case, an unknown one and an empty one.
    for (const std::string name : {"nodot", "tree.LEAF", "tree.Comp", "tree.foo", "tree."}) {
        SCOPED_TRACE(name);
        // The second attempt must print the same line again, so a failure is neither remembered
        // nor silenced.
        for (int attempt = 0; attempt < 2; ++attempt) {
            RCPtr<SolidComponent> c;
            const auto lines = ConsoleLines([&] { c = LoadSolidComponent(name); });
            EXPECT_FALSE(c);
            EXPECT_THAT(lines, ElementsAre("Bad component type: " + name));
        }
    }
}

TEST_F(LoadSolidComponentTest, ExtensionChoosesTheClass)
{
    const std::string leaf = FloorLeaf();
    const std::string comp = Name("one", "comp");
    Write(comp, CompFile({{leaf, {0, 0, 0, 0, 0, 0}}}));
    const std::string move = Name("one", "move");
    Write(move, MoveFile(leaf, "0 0 0 0 0 0", "rotate", {"0 0 0"}));
    const std::string attr = Name("one", "attr");
    Write(attr, TextFile(12, {"blend", leaf}));
    // The pointer returned by LoadSolidComponent is a temporary that lives to the end of the
    // expression, long enough for the cast to look at the object.
    EXPECT_TRUE(dynamic_cast<SolidLeaf*>(LoadSolidComponent(leaf).GetPtr()));
    EXPECT_TRUE(dynamic_cast<SolidComposite*>(LoadSolidComponent(comp).GetPtr()));
    EXPECT_TRUE(dynamic_cast<MovingSolid*>(LoadSolidComponent(move).GetPtr()));
    EXPECT_TRUE(dynamic_cast<AttribDecorator*>(LoadSolidComponent(attr).GetPtr()));
}

TEST_F(LoadSolidComponentTest, CompositeReadsChildrenAndTheirPlacement)
{
    const std::string leaf = FloorLeaf();
    const std::string inner = Name("inner", "comp");
    Write(inner, CompFile({{leaf, {1, 2, 3, 10, 20, 30}}, {leaf, {-4, 0, 0, 0, 0, 0}}}));
    const std::string outer = Name("outer", "comp");
    // The outer file places the inner composite, so the placement belongs to the parent's file and
    // not to the child's own.
    Write(outer, CompFile({{inner, {5, 0, 0, 0, 90, 0}}}));

    const RCPtr<SolidComponent> c = LoadSolidComponent(outer);
    auto* root = dynamic_cast<SolidComposite*>(c.GetPtr());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), outer);
    ASSERT_EQ(root->GetNumChildren(), 1);
    auto* child = dynamic_cast<SolidComposite*>(root->GetChild(0).GetPtr());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetOrientation(), Orientation(5, 0, 0, 0, 90, 0));
    ASSERT_EQ(child->GetNumChildren(), 2);
    // Each child keeps the placement written for it, not combined with its parent's: this leaf
    // stays at x = 1 although its composite sits at x = 5.
    EXPECT_EQ(child->GetChild(0)->GetOrientation(), Orientation(1, 2, 3, 10, 20, 30));
    EXPECT_EQ(child->GetChild(1)->GetOrientation(), Orientation(-4, 0, 0, 0, 0, 0));
    EXPECT_EQ(child->GetChild(0)->GetName(), leaf);
}

TEST_F(LoadSolidComponentTest, EmptyCompositeLoadsAndDrawsNothing)
{
    for (const int count : {0, -3}) {
        SCOPED_TRACE(count);
        const std::string name = Name("empty", "comp");
        // The count is passed separately because it cannot be taken from an empty list; a negative
        // one must act like 0.
        Write(name, CompFile({}, count));
        const RCPtr<SolidComponent> c = LoadSolidComponent(name);
        ASSERT_TRUE(c);
        Matrix identity;
        identity.SetIdentity();
        c->CalcBoundingSphere(identity);
        EXPECT_EQ(c->GetBoundingSphere()->GetRadius(), 0.0f);
        // The frustum accepts the sphere of radius 0, so the 0 drawn below comes from having no
        // children and not from culling.
        EXPECT_TRUE(Frustum::Instance()->Contains(*c->GetBoundingSphere()));
        EXPECT_EQ(c->DrawIfVisible(*Frustum::Instance()), 0);
    }
}

TEST_F(LoadSolidComponentTest, FailingThirdChildGivesBothLinesAndNull)
{
    const std::string leaf = FloorLeaf();
    const std::string missing = Name("missing", "leaf");
    const std::string comp = Name("three", "comp");
    // Two children load before the third fails, and they must not survive as a partial composite.
    Write(comp, CompFile({{leaf, {0, 0, 0, 0, 0, 0}}, {leaf, {2, 0, 0, 0, 0, 0}}, {missing, {4, 0, 0, 0, 0, 0}}}));

    RCPtr<SolidComponent> c;
    const auto lines = ConsoleLines([&] { c = LoadSolidComponent(comp); });
    EXPECT_FALSE(c);
    // From the inside out: two lines for the file that is missing, one for loading it, two from
    // the composite naming its position and the child, and one for the composite itself. The line
    // number within the composite is left open.
    EXPECT_THAT(lines, ElementsAre(missing + ", Line 0: ", "Couldn't open file.", "Failed to load component: " + missing,
                                   HasSubstr(comp + ", Line "), "Failed to load composite: " + missing,
                                   "Failed to load component: " + comp));
}

TEST_F(LoadSolidComponentTest, CompositeFileErrors)
{
    const std::string leaf = FloorLeaf();
    struct Case
    {
        const char* what;
        std::string body;
        const char* message;
    };
    // The first body stops after the version, the second promises two children and holds one, and
    // the third gives four of the six placement numbers.
    const Case cases[] = {
        {"no count", "// File version\n1\n", "Expected number of components."},
        {"no name", "// File version\n1\n2\n" + leaf + "\n0\n0\n0\n0\n0\n0\n", "Expected component name."},
        {"short placement", "// File version\n1\n1\n" + leaf + "\n0\n0\n0\n0\n", "Failed to load orientation."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Name("bad", "comp");
        Write(name, c.body);
        RCPtr<SolidComponent> loaded;
        const auto lines = ConsoleLines([&] { loaded = LoadSolidComponent(name); });
        EXPECT_FALSE(loaded);
        // Must hold before the next line: with fewer than two lines, size() - 2 would wrap round
        // to a huge index.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.message);
        EXPECT_EQ(lines.back(), "Failed to load component: " + name);
    }
}

TEST_F(LoadSolidComponentTest, FilesThatNameThemselvesFailInsteadOfRecursing)
{
    const std::string self = Name("self", "comp");
    Write(self, CompFile({{self, {0, 0, 0, 0, 0, 0}}}));
    const std::string a = Name("a", "comp");
    const std::string b = Name("b", "comp");
    // The two files name each other, so the repeat shows only on the second meeting with a, by way
    // of b.
    Write(a, CompFile({{b, {0, 0, 0, 0, 0, 0}}}));
    Write(b, CompFile({{a, {0, 0, 0, 0, 0, 0}}}));

    for (const std::string& name : {self, a}) {
        SCOPED_TRACE(name);
        RCPtr<SolidComponent> c;
        const auto lines = ConsoleLines([&] { c = LoadSolidComponent(name); });
        EXPECT_FALSE(c);
        ASSERT_FALSE(lines.empty());
        // The first line names the file met again, which in both cases is the one the load started
        // from.
        EXPECT_EQ(lines.front(), "Component file names itself: " + name);
        EXPECT_EQ(lines.back(), "Failed to load component: " + name);
    }
    // The stack of names is empty again: a sound file still loads.
    const std::string leaf = FloorLeaf();
    EXPECT_TRUE(LoadSolidComponent(leaf));
}

TEST_F(LoadSolidComponentTest, NestingIsCappedButDeepTreesLoad)
{
    const std::string leaf = FloorLeaf();
    // Builds from the bottom up and returns the outermost name: chain(2) is a composite holding a
    // composite holding the leaf, three files deep. Each level needs a new name, or a file would
    // end up containing itself.
    const auto chain = [&](const int depth) {
        std::string below = leaf;
        for (int i = 0; i < depth; ++i) {
            const std::string name = Name("level", "comp");
            Write(name, CompFile({{below, {0, 0, 0, 0, 0, 0}}}));
            below = name;
        }
        return below;
    };
    // The leaf counts as a level: MAX_COMPONENT_DEPTH - 1 composites and the leaf just reach the
    // limit.
    EXPECT_TRUE(LoadSolidComponent(chain(MAX_COMPONENT_DEPTH - 1)));

    const std::string tooDeep = chain(MAX_COMPONENT_DEPTH);
    RCPtr<SolidComponent> c;
    const auto lines = ConsoleLines([&] { c = LoadSolidComponent(tooDeep); });
    EXPECT_FALSE(c);
    // With one composite more, the leaf is the file that goes over the limit, so it is the one
    // named here, while the last line names the outermost composite.
    EXPECT_EQ(lines.front(), "Component files nested too deeply: " + leaf);
    EXPECT_EQ(lines.back(), "Failed to load component: " + tooDeep);
}

} // namespace
