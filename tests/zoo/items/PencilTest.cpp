// The pencil: the nearest item it points at while carried, the items it never points at, its
// action text and action, and its level-file body.
#include "support/ZooFixture.h"

#include "support/BodyFiles.h"

#include "core/files/StringTable.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "world/levels/Level.h"
#include "zoo/items/Pencil.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeableMesh.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// A plain takeable that leaves the pencil-target flag as it is by default, which lets the pencil
// point at it.
class Item : public PetTakeableMesh
{
public:
    const char* GetTypeName() const override { return "item"; }
};

// An item that is no pencil target, as the organ is not.
class Untargeted : public Item
{
public:
    Untargeted() { m_pencilTarget = false; }
};

// A zoo whose avatar can carry a pencil lying at the origin. The pencil chooses its target in
// Update, so a test that adds, removes or erases an item calls Update before it looks at the
// target or the action text.
class PencilTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        // The texts the tests compare with: 61 and 80 are the two action texts of a carried
        // pencil, 38 and 39 the notices for a full line and a refused key. The %d in 38 is filled
        // with the limit.
        Write("pencil-texts.txt", "11\n4\n38=A name holds %d characters at most.\n"
                                  "39=A name takes only the letters A to Z, digits and spaces.\n"
                                  "61=drop the pencil\n80=write its name\n");
        ASSERT_TRUE(StringTable::Load("pencil-texts.txt"));
        LoadZoo();
        AddToRoom(pencil, 300, 0, 0, 0);
    }
    void Carry()
    {
        Avatar()->SetCarried(pencil.GetPtr());
        // A fatal check inside a helper ends only the helper, so the test itself would still go on
        // after a failure here.
        ASSERT_EQ(pencil->GetCarrier(), Avatar());
    }
    // The item lies on the x axis, so x is its distance from an avatar at the origin.
    RCPtr<Item> AddItem(const int id, const float x, const int state = PetTakeable::STATE_LYING)
    {
        const RCPtr<Item> item = new Item;
        AddToRoom(item, id, x, 0, 0);
        item->SetState(state);
        return item;
    }

    RCPtr<Pencil> pencil = new Pencil;
};

// The reach is open at its end: 2.9 is inside, 3.0 is not. Among items in reach only a strictly
// nearer one replaces the choice, so of two at 1.5 the first added stays the target.
TEST_F(PencilTest, ItPointsAtTheNearestItemWithinThreeUnitsOfItsCarrier)
{
    struct Case
    {
        const char* what;
        std::vector<float> distances;
        int target; // index into distances, -1 none
    };
    const Case cases[] = {
        {"just inside", {2.9f}, 0},
        {"exactly 3", {3.0f}, -1},
        {"nearer wins", {2.0f, 1.0f}, 1},
        {"nearer first", {1.0f, 2.0f}, 0},
        {"a tie keeps the first", {1.5f, 1.5f}, 0},
    };
    // Ids run on through the cases, from 400 to 407, so no two items share one.
    int id = 400;
    for (const Case& c : cases) {
        std::vector<RCPtr<Item>> items;
        for (const float d : c.distances) {
            items.push_back(AddItem(id++, d));
        }
        Carry();
        pencil->Update();
        EXPECT_EQ(pencil->GetTarget(), c.target < 0 ? nullptr : items[static_cast<size_t>(c.target)].GetPtr())
            << c.what;
        // The items of a case are erased before the next; the one at 2.9 would otherwise still be
        // in reach when the item at exactly 3 is tried.
        Avatar()->SetCarried(nullptr);
        for (const RCPtr<Item>& item : items) {
            Engine::Instance()->EraseGameObject(item->GetId());
        }
    }
}

// Each object that must be passed over lies nearer than the plain item at 2.5, so accepting even
// one of them would change the target.
TEST_F(PencilTest, ItNeverPointsAtPencilsUntargetedItemsOrItemsRemovedOrBeingEaten)
{
    const RCPtr<Pencil> other = new Pencil;
    AddToRoom(other, 301, 0.5f, 0, 0);
    const RCPtr<Untargeted> organ = new Untargeted;
    AddToRoom(organ, 302, 0.6f, 0, 0);
    AddItem(303, 0.7f, GameObject::STATE_REMOVED);
    AddItem(304, 0.8f, 9);
    const RCPtr<Item> plain = AddItem(305, 2.5f);
    Carry();
    pencil->Update();
    EXPECT_EQ(pencil->GetTarget(), plain.GetPtr());
}

TEST_F(PencilTest, LyingOnTheGroundItPointsAtNothing)
{
    // The item is well within three units, so the missing carrier alone leaves the pencil without
    // a target.
    AddItem(400, 0.5f);
    pencil->Update();
    EXPECT_EQ(pencil->GetTarget(), nullptr);
}

TEST_F(PencilTest, WithATargetTheActionKeepsItCarriedAndNamesTheTarget)
{
    // Lying, it is picked up like any item.
    EXPECT_EQ(pencil->GetActionText(), "pick up pencil");
    // Nothing is in reach yet, so the pencil offers to be dropped; once an item lies one unit away
    // and Update has run, the same action writes a name instead.
    Carry();
    pencil->Update();
    EXPECT_EQ(pencil->GetActionText(), "drop the pencil");
    AddItem(400, 1.0f);
    pencil->Update();
    ASSERT_NE(pencil->GetTarget(), nullptr);
    EXPECT_EQ(pencil->GetActionText(), "write its name");
    EXPECT_TRUE(pencil->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), pencil.GetPtr());

    Engine::Instance()->EraseGameObject(400);
    // With the item erased, this Update leaves the pencil without a target, and the same action
    // that kept it in hand before now drops it. It returns true both times.
    pencil->Update();
    EXPECT_TRUE(pencil->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(pencil->GetState(), PetTakeable::STATE_DROPPED);
}

TEST_F(PencilTest, ABodyRoundTripKeepsOnlyTheOrientation)
{
    pencil->SetOrientation(Orientation(1, 2, 3, 0, 45, 0));
    const std::string saved = SaveBody(*pencil);
    EXPECT_THAT(saved, testing::HasSubstr("// Translation x, y, z"));
    EXPECT_THAT(saved, testing::Not(testing::HasSubstr(".move")));
    const RCPtr<Pencil> again = new Pencil;
    EXPECT_TRUE(LoadBody(*again, saved));
    EXPECT_EQ(*again->GetOrientation(), Orientation(1, 2, 3, 0, 45, 0));
    // Saving the loaded pencil again must give the same text, which would show a value lost or
    // changed on the way.
    EXPECT_EQ(SaveBody(*again), saved);

    std::vector<std::string> lines;
    const RCPtr<Pencil> cut = new Pencil;
    // Only two of the orientation's six numbers are there, so the load must fail and say what it
    // was expecting.
    lines = ConsoleLines([&] { EXPECT_FALSE(LoadBody(*cut, "1\n2\n")); });
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("Expected pencil orientation")));
}

// The action on a target opens the naming entry with the target's name: the play view's keys
// edit it, Enter names the target, Escape leaves it as it was, and a refused key is said.
TEST_F(PencilTest, TheActionOpensTheNamingEntryOnTheTargetsName)
{
    Write("cursor.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    Engine::Instance()->SetConfigValue("cursor_solid", "cursor.comp");
    // With 9 set here the line holds ten characters, as the notice in the cases says, so the
    // eleventh B is the one refused.
    Engine::Instance()->SetConfigValue("enter-text-max", "9");
    // Key codes as the play view passes them on; a letter key is sent as the code of its capital,
    // so 'B' arrives as 66.
    enum { ENTER = 13, BACKSPACE = 8, BLANK = 32, ESCAPE = 27, MINUS = 189 };
    struct Case
    {
        const char* what;
        const char* before;
        std::vector<int> keys;
        const char* after;
        // Empty when the keys close the entry; a text means that it is still open and showing this
        // notice.
        const char* notice;
    };
    // Parentheses matter here: they make eleven elements of 'B', where braces would make a list of
    // the two numbers 11 and 66.
    const std::vector<int> eleven(11, 'B');
    std::vector<int> elevenThenEscape = eleven;
    elevenThenEscape.push_back(ESCAPE);
    // The entry starts from the name in capitals, so two backspaces turn REX into R, and O and B
    // make ROB. Escape brings back nothing of this: the item keeps Rex with its small letters.
    const Case cases[] = {
        {"typed and kept", "", {'B', 'U', 'N', ENTER}, "BUN", ""},
        {"the present name edited", "Rex", {BACKSPACE, BACKSPACE, 'O', 'B', ENTER}, "ROB", ""},
        {"blanks inside kept, at the end dropped", "", {'A', BLANK, 'B', BLANK, ENTER}, "A B", ""},
        {"nothing left takes the name away", "Rex", {BACKSPACE, BACKSPACE, BACKSPACE, ENTER}, "", ""},
        {"escape leaves it", "Rex", {'B', 'U', 'N', ESCAPE}, "Rex", ""},
        {"a sign is refused and said", "", {'A', MINUS}, "", "A name takes only the letters A to Z, digits and spaces."},
        {"a full line is said", "", eleven, "", "A name holds 10 characters at most."},
        {"escape after a full line", "Rex", elevenThenEscape, "Rex", ""},
    };
    int id = 400;
    for (const Case& c : cases) {
        const RCPtr<Item> item = AddItem(id++, 1.0f);
        item->SetName(c.before);
        Carry();
        pencil->Update();
        ASSERT_EQ(pencil->GetTarget(), item.GetPtr()) << c.what;
        EXPECT_TRUE(pencil->ActOnCarried()) << c.what;
        ASSERT_TRUE(pencil->IsModal()) << c.what;
        EXPECT_EQ(Avatar()->GetUsedArtefact(), pencil.GetPtr()) << c.what;
        // The entry holds the name in the letters it types, capitals.
        std::string shown = c.before;
        for (char& ch : shown) {
            ch = NameCharForm(ch);
        }
        EXPECT_EQ(pencil->GetNaming().GetEntry().GetText(), shown) << c.what;
        // The prompt shows the name as the item has it, not in capitals, and falls back to "nice
        // item" when there is none.
        EXPECT_EQ(pencil->GetNaming().GetPrompt(), std::string("A name for ") + (*c.before ? c.before : "nice item") + ":")
            << c.what;
        for (const int key : c.keys) {
            // Each key is pressed and released; after Enter or Escape the release still reaches
            // the pencil, with the entry already closed.
            pencil->OnKey(key, true);
            pencil->OnKey(key, false);
        }
        EXPECT_EQ(item->GetName(), c.after) << c.what;
        EXPECT_EQ(pencil->IsModal(), *c.notice != '\0') << c.what;
        EXPECT_EQ(pencil->GetNaming().GetNotice(), c.notice) << c.what;
        // Cases that end in a notice are closed with Escape here, which must not change the name
        // either.
        if (pencil->IsModal()) {
            pencil->OnKey(ESCAPE, true);
            pencil->OnKey(ESCAPE, false);
            EXPECT_EQ(item->GetName(), c.after) << c.what;
        }
        EXPECT_FALSE(pencil->IsModal()) << c.what;
        // Closing the entry frees the avatar from using the pencil but leaves it in the avatar's
        // hand, so the case puts it away itself before the next one.
        EXPECT_EQ(Avatar()->GetUsedArtefact(), nullptr) << c.what;
        EXPECT_EQ(Avatar()->GetCarried(), pencil.GetPtr()) << c.what;
        Avatar()->SetCarried(nullptr);
        Engine::Instance()->EraseGameObject(item->GetId());
    }
}

// A target gone while its name is typed is named no more.
TEST_F(PencilTest, ATargetGoneWhileTheNameIsTypedIsNotNamed)
{
    Write("cursor.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    Engine::Instance()->SetConfigValue("cursor_solid", "cursor.comp");
    const RCPtr<Item> item = AddItem(400, 1.0f);
    Carry();
    pencil->Update();
    ASSERT_TRUE(pencil->ActOnCarried());
    ASSERT_TRUE(pencil->IsModal());
    pencil->OnKey('B', true);
    // The item is removed after a letter has been typed, and no Update follows, so the check has
    // to happen when Enter arrives. The test's own pointer keeps the item alive, so its name can
    // still be read.
    item->SetState(GameObject::STATE_REMOVED);
    pencil->OnKey(13, true);
    EXPECT_EQ(item->GetName(), "");
    EXPECT_FALSE(pencil->IsModal());
}

} // namespace
