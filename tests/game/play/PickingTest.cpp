// A click's pick tags over props of the test's own, seen by an eye at the origin looking down -z
// onto a 640 x 480 view, clicked at its middle: which objects take part and in what order, the
// tag each draws with, what a tag read back names, and the tags running out.
#include "game/play/Picking.h"

#include "core/maths/Matrix.h"
#include "runtime/Engine.h"
#include "world/objects/VisibleGameObject.h"
#include "world/play/SortScene.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetTree.h"
#include "zoo/pets/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace
{

constexpr int kColumn = 320;
constexpr int kRow = 240;
constexpr int kLevel = 1;
constexpr int kRoom = 0;

// A prop: a sphere, with its own collision volume or none, solid or see-through to clicks, and
// of the kinds given.
class Prop : public VisibleGameObject
{
public:
    Prop(const int id, const Vec3f& centre, const float radius) : m_sphere(centre, radius) { SetId(id); }
    void Draw() override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override {}
    const char* GetTypeName() const override { return "prop"; }
    bool Save(File&) const override { return true; }
    void RecalcCollisionVolume() override {}
    void DrawShadow() override {}
    CollisionVolume* GetOwnCollisionVolume() override { return ownVolume ? VisibleGameObject::GetOwnCollisionVolume() : nullptr; }
    bool IsVisible() const override { return visible; }
    bool StopsClicks() const override { return stopsClicks; }
    void BeOf(const unsigned kinds) { AddKind(kinds); }

    bool ownVolume = true;
    bool visible = true;
    bool stopsClicks = false;

private:
    BoundingSphere m_sphere;
};

// A perspective of 90 degrees upright over the 4:3 view, near 0.1 and far 1000.
ScreenReach ViewReach()
{
    Matrix projection;
    for (int i = 0; i < 16; ++i) {
        projection[i] = 0.0f;
    }
    const float nearest = 0.1f;
    const float farthest = 1000.0f;
    projection[0] = 0.75f;
    projection[5] = 1.0f;
    projection[10] = (farthest + nearest) / (nearest - farthest);
    projection[11] = -1.0f;
    projection[14] = 2.0f * farthest * nearest / (nearest - farthest);
    return ScreenReach(Matrix::Identity(), projection, ViewportRect{0, 0, 640, 480});
}

class PickTagsTest : public ::testing::Test
{
protected:
    void TearDown() override { Engine::Instance()->ClearGameObjects(); }

    // A prop registered in the room, as the play state's objects are.
    RCPtr<Prop> Add(const int id, const Vec3f& centre, const float radius = 1.0f)
    {
        const RCPtr<Prop> prop = new Prop(id, centre, radius);
        Engine::Instance()->AddGameObject(kLevel, kRoom, prop.GetPtr());
        m_objects.push_back(prop.GetPtr());
        return prop;
    }

    std::vector<RCPtr<GameObject>> m_objects;
    PickTags m_tags;
};

TEST_F(PickTagsTest, ThoseUnderTheClickAreTaggedNearestFirstAndTheTagNamesThem)
{
    const RCPtr<Prop> far = Add(10, Vec3f(0, 0, -30));
    const RCPtr<Prop> near = Add(11, Vec3f(0.2f, 0, -5));
    const RCPtr<Prop> middle = Add(12, Vec3f(0, -0.3f, -12));
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    ASSERT_TRUE(m_tags.IsActive());
    EXPECT_EQ(m_tags.TagOf(*near), 1);
    EXPECT_EQ(m_tags.TagOf(*middle), 2);
    EXPECT_EQ(m_tags.TagOf(*far), 3);
    for (const RCPtr<Prop>& prop : {far, near, middle}) {
        EXPECT_EQ(m_tags.Picked(m_tags.TagOf(*prop), Vec3f()), prop.GetPtr()) << prop->GetId();
    }
    EXPECT_EQ(m_tags.Picked(PickTags::NOTHING, Vec3f()), nullptr);
    EXPECT_EQ(m_tags.Picked(4, Vec3f()), nullptr);
    EXPECT_EQ(m_tags.Picked(PickTags::MOST, Vec3f()), nullptr);
}

// A prop in front of the eye, on the line of the click, made other than pickable one way.
struct PropCase
{
    const char* what;
    void (*change)(Prop*);
    // The tag it draws with.
    int tag;
};

TEST_F(PickTagsTest, EachPropDrawsWithItsOwnTagOrOneThatLeavesOrHidesWhatIsBehind)
{
    const PropCase cases[] = {
        {"a pickable prop", [](Prop*) {}, 1},
        {"a removed prop", [](Prop* p) { p->SetState(GameObject::STATE_REMOVED); }, PickTags::UNTAGGED},
        {"a hidden prop", [](Prop* p) { p->visible = false; }, PickTags::UNTAGGED},
        {"a prop of no shape of its own", [](Prop* p) { p->ownVolume = false; }, PickTags::UNTAGGED},
        {"solid scenery of no shape of its own",
         [](Prop* p) {
             p->ownVolume = false;
             p->stopsClicks = true;
         },
         PickTags::NOTHING},
        {"a tree", [](Prop* p) { p->BeOf(PetTree::KIND); }, PickTags::UNTAGGED},
        {"a solid tree",
         [](Prop* p) {
             p->BeOf(PetTree::KIND);
             p->stopsClicks = true;
         },
         PickTags::NOTHING},
        {"a storey of a house that hides what is in it",
         [](Prop* p) {
             p->BeOf(PetHouse::KIND);
             p->stopsClicks = true;
         },
         PickTags::NOTHING},
        {"a task's bubble", [](Prop* p) { p->BeOf(Task::KIND); }, PickTags::UNTAGGED},
        {"the sort scene", [](Prop* p) { p->BeOf(SortScene::KIND); }, PickTags::UNTAGGED},
        // What stops clicks but is pickable keeps its own tag.
        {"a solid pickable prop", [](Prop* p) { p->stopsClicks = true; }, 1},
    };
    for (const PropCase& one : cases) {
        SCOPED_TRACE(one.what);
        Engine::Instance()->ClearGameObjects();
        m_objects.clear();
        const RCPtr<Prop> prop = Add(20, Vec3f(0, 0, -8));
        one.change(prop.GetPtr());
        m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
        EXPECT_EQ(m_tags.TagOf(*prop), one.tag);
        // Solid scenery off the click's line stops nothing there.
        const RCPtr<Prop> aside = Add(21, Vec3f(60, 0, -8));
        one.change(aside.GetPtr());
        EXPECT_EQ(m_tags.TagOf(*aside), PickTags::UNTAGGED);
    }
}

TEST_F(PickTagsTest, ObjectsThatCannotCoverTheClickedPixelTakeNoTag)
{
    const RCPtr<Prop> under = Add(30, Vec3f(0, 0, -10));
    const RCPtr<Prop> aside = Add(31, Vec3f(12, 0, -10));
    const RCPtr<Prop> above = Add(32, Vec3f(0, 12, -10));
    const RCPtr<Prop> behind = Add(33, Vec3f(0, 0, 10));
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    EXPECT_EQ(m_tags.TagOf(*under), 1);
    EXPECT_EQ(m_tags.TagOf(*aside), PickTags::UNTAGGED);
    EXPECT_EQ(m_tags.TagOf(*above), PickTags::UNTAGGED);
    EXPECT_EQ(m_tags.TagOf(*behind), PickTags::UNTAGGED);
    // What a model draws reaches past the sphere it collides with: one just beside the click's
    // line still takes part.
    const RCPtr<Prop> beside = Add(34, Vec3f(1.5f, 0, -10));
    m_tags.Begin({beside.GetPtr()}, ViewReach(), kColumn, kRow);
    EXPECT_EQ(m_tags.TagOf(*beside), 1);
}

TEST_F(PickTagsTest, ManyObjectsElsewhereLeaveTheTagsToThoseUnderTheClick)
{
    for (int i = 0; i < 2 * PickTags::MOST; ++i) {
        Add(100 + i, Vec3f(40.0f + static_cast<float>(i % 20), static_cast<float>(i / 20), -9.0f));
    }
    const RCPtr<Prop> under = Add(99, Vec3f(0, 0, -20));
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    EXPECT_EQ(m_tags.TagOf(*under), 1);
    EXPECT_EQ(m_tags.Picked(1, Vec3f(0, 0, -20)), under.GetPtr());
}

TEST_F(PickTagsTest, WhenTheTagsRunOutTheFarthestShareTheLastAndThePointTellsThemApart)
{
    // One behind another along the click's line, every one under the click; the farthest of
    // them share the last tag.
    const int count = PickTags::MOST + 20;
    std::vector<RCPtr<Prop>> props;
    for (int i = 0; i < count; ++i) {
        props.push_back(Add(1000 + i, Vec3f(0, 0, -5.0f - 2.0f * static_cast<float>(i)), 0.5f));
    }
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    for (int i = 0; i < PickTags::MOST - 1; ++i) {
        EXPECT_EQ(m_tags.TagOf(*props[i]), i + 1) << i;
    }
    for (int i = PickTags::MOST - 1; i < count; ++i) {
        EXPECT_EQ(m_tags.TagOf(*props[i]), PickTags::MOST) << i;
    }
    // The shared tag read back names the one whose sphere holds the point drawn there.
    for (const int i : {PickTags::MOST - 1, PickTags::MOST + 5, count - 1}) {
        const Vec3f at = props[i]->GetBoundingSphere()->GetCentre() + Vec3f(0.1f, 0, 0);
        EXPECT_EQ(m_tags.Picked(PickTags::MOST, at), props[i].GetPtr()) << i;
    }
    EXPECT_EQ(m_tags.Picked(PickTags::MOST, Vec3f(0, 0, 100)), nullptr);
    // The earlier tags name their one object wherever the point lies.
    EXPECT_EQ(m_tags.Picked(1, Vec3f(0, 0, 100)), props[0].GetPtr());
}

TEST_F(PickTagsTest, ObjectsGoneSinceTheBeginAreNotNamed)
{
    const RCPtr<Prop> prop = Add(40, Vec3f(0, 0, -10));
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    ASSERT_EQ(m_tags.TagOf(*prop), 1);
    Engine::Instance()->EraseGameObject(40);
    EXPECT_EQ(m_tags.Picked(1, Vec3f(0, 0, -10)), nullptr);
}

TEST_F(PickTagsTest, OutsideAPickNothingIsTaggedAndANewPickForgetsTheLast)
{
    const RCPtr<Prop> first = Add(50, Vec3f(0, 0, -10));
    const RCPtr<Prop> solid = Add(51, Vec3f(0, 0, -12));
    solid->ownVolume = false;
    solid->stopsClicks = true;
    EXPECT_FALSE(m_tags.IsActive());
    EXPECT_EQ(m_tags.TagOf(*first), PickTags::UNTAGGED);
    EXPECT_EQ(m_tags.TagOf(*solid), PickTags::UNTAGGED);
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    EXPECT_EQ(m_tags.TagOf(*first), 1);
    EXPECT_EQ(m_tags.TagOf(*solid), PickTags::NOTHING);
    m_tags.End();
    EXPECT_FALSE(m_tags.IsActive());
    EXPECT_EQ(m_tags.TagOf(*first), PickTags::UNTAGGED);
    EXPECT_EQ(m_tags.TagOf(*solid), PickTags::UNTAGGED);
    EXPECT_EQ(m_tags.Picked(1, Vec3f(0, 0, -10)), nullptr);
    // A second pick, off to the side, where the first prop cannot be drawn.
    const RCPtr<Prop> second = Add(52, Vec3f(-12, 0, -10));
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    m_tags.Begin(m_objects, ViewReach(), 10, kRow);
    EXPECT_EQ(m_tags.TagOf(*first), PickTags::UNTAGGED);
    EXPECT_EQ(m_tags.TagOf(*second), 1);
    EXPECT_EQ(m_tags.Picked(1, Vec3f()), second.GetPtr());
}

TEST_F(PickTagsTest, ARendererWithoutTagsPicksByThePointInTheCurrentRoomAlone)
{
    Add(60, Vec3f(0, 0, -10));
    m_tags.Begin(m_objects, ViewReach(), kColumn, kRow);
    // No level is current: there is no room to pick in.
    EXPECT_EQ(m_tags.Picked(-1, Vec3f(0, 0, -10)), nullptr);
}

} // namespace
