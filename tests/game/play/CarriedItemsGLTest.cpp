// What the avatar carries shows in the picture, on the shipped data and the real renderer, in a
// game started as a new player starts it: a pet picked up as the menu's "pick up" does, with the
// avatar facing the camera, facing away and turned aside, a fruit, a crate, and a crate that was
// fading (it stood between the camera and the avatar) when it was picked up. A pet or a fruit is
// held in the avatar's arms, over its body above its legs; a crate, too big to hold there without
// hiding the avatar, is held against its side, level with its body. The avatar's body hides
// little of what it carries, what it carries is drawn wholly opaque, and it hides less than half
// of the avatar's upper body.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 3000;
// Frames of play before the first case: the avatar has landed and the camera looked down.
constexpr int FIRST_FRAME = 120;
// Frames of a case: where the item stands before it is picked up (a crate fades in that time),
// then carried.
constexpr int BEFORE_FRAMES = 60;
constexpr int CARRIED_FRAMES = 40;
constexpr int YARD = 0;
// The avatar on open grass; the camera looks at it from +z.
const Vec3f AVATAR_AT(0.0f, 0.0f, -2.0f);
const Vec3f BESIDE_AT(1.5f, 0.0f, -2.0f);
// Between the camera and the avatar's legs and middle.
const Vec3f IN_FRONT_AT(0.0f, 0.0f, -0.6f);

enum class Item
{
    PET,
    FRUIT,
    CRATE
};

// Where the avatar holds it.
enum class Held
{
    IN_ARMS,
    AT_SIDE
};

struct Case
{
    const char* name;
    Item item;
    Held held;
    // The avatar's turn about y, degrees.
    float heading;
    // Where the item stands before it is picked up; in front of the avatar it fades.
    Vec3f before;
    bool inFront = false;
};

const Case CASES[] = {
    {"a pet, the avatar facing the camera", Item::PET, Held::IN_ARMS, 0.0f, BESIDE_AT},
    {"a pet, the avatar facing away", Item::PET, Held::IN_ARMS, 180.0f, BESIDE_AT},
    {"a pet, the avatar turned aside", Item::PET, Held::IN_ARMS, 90.0f, BESIDE_AT},
    {"a fruit, the avatar facing the camera", Item::FRUIT, Held::IN_ARMS, 0.0f, BESIDE_AT},
    {"a fruit, the avatar facing away", Item::FRUIT, Held::IN_ARMS, 180.0f, BESIDE_AT},
    {"a crate, the avatar turned aside", Item::CRATE, Held::AT_SIDE, 90.0f, BESIDE_AT},
    {"a crate that was fading as it was picked up", Item::CRATE, Held::AT_SIDE, 0.0f, IN_FRONT_AT, true},
};
constexpr size_t CASE_COUNT = sizeof(CASES) / sizeof(CASES[0]);

// Window pixels, columns and rows from the bottom, both ends in.
struct Span
{
    int left = -1;
    int right = -1;
    int bottom = -1;
    int top = -1;
};

Span SpanOf(const std::vector<bool>& flagged)
{
    const int width = Engine::Instance()->GetViewportWidth();
    Span span;
    for (size_t i = 0; i < flagged.size(); ++i) {
        if (!flagged[i]) {
            continue;
        }
        const int column = static_cast<int>(i % static_cast<size_t>(width));
        const int row = static_cast<int>(i / static_cast<size_t>(width));
        span.left = span.left < 0 ? column : std::min(span.left, column);
        span.right = std::max(span.right, column);
        span.bottom = span.bottom < 0 ? row : std::min(span.bottom, row);
        span.top = std::max(span.top, row);
    }
    return span;
}

// The flagged pixels above the row.
std::vector<bool> Above(std::vector<bool> flagged, const int row)
{
    const size_t width = static_cast<size_t>(Engine::Instance()->GetViewportWidth());
    for (size_t i = 0; i < flagged.size() && static_cast<int>(i / width) <= row; ++i) {
        flagged[i] = false;
    }
    return flagged;
}

struct Seen
{
    // The carried item's pixels that show, and those it covers with the avatar filed out.
    int shown = 0;
    int unhidden = 0;
    // The pixel in the middle of those that show; the avatar's own, as far as they reach.
    std::pair<int, int> middle{-1, -1};
    // The item's pixels above the avatar's middle (a block's drop preview lies at its feet).
    Span item;
    Span avatar;
    // The avatar's pixels above its middle (its shadow lies under the drop preview), with what
    // it carries drawn and without.
    int avatarShown = 0;
    int avatarAlone = 0;
    bool wasFading = false;
    float carriedAlpha = 0.0f;
};

int g_frames = 0;
int g_playFrames = 0;
int g_pet = 0;
int g_fruit = 0;
int g_crate = 0;
size_t g_case = 0;
int g_caseFrame = 0;
bool g_done = false;
std::vector<Seen> g_seen;

Engine* Eng() { return Engine::Instance(); }

PetTakeable* ItemOf(const Case& c)
{
    const int id = c.item == Item::PET ? g_pet : c.item == Item::FRUIT ? g_fruit : g_crate;
    return Eng()->GetGameObjectAs<PetTakeable>(id).GetPtr();
}

void FindTheItems()
{
    for (const int id : PetsInRoom(YARD)) {
        const Pet* pet = Eng()->GetGameObjectAs<Pet>(id).GetPtr();
        if (pet && !pet->IsEgg() && !pet->IsCarnivore() && g_pet == 0) {
            g_pet = id;
        }
    }
    for (const auto& [id, recipient] : Eng()->GetGameObjectsInRoom(LevelServer::Instance()->GetCurrentLevel()->GetId(), YARD)) {
        auto* block = dynamic_cast<PetBlock*>(recipient.GetPtr());
        if (block && block->GetTypeNameString() == "crate.comp" && g_crate == 0) {
            g_crate = id;
        }
        if (dynamic_cast<PetFood*>(recipient.GetPtr()) && g_fruit == 0) {
            g_fruit = id;
        }
    }
}

// The avatar where it stands, turned; the item where the case puts it at this step.
void Hold(const Case& c, PetPlayer& avatar, PetTakeable& item, const Vec3f& at)
{
    PutAt(avatar, AVATAR_AT);
    avatar.GetOrientation()->SetYRot(c.heading);
    if (!item.GetCarrier()) {
        PutAt(item, at);
    }
}

void CaseStep()
{
    PetPlayer* avatar = GetPlayerObject(0);
    if (g_case >= CASE_COUNT) {
        g_done = true;
        RequestQuit();
        return;
    }
    const Case& c = CASES[g_case];
    PetTakeable* item = ItemOf(c);
    if (!item) {
        g_done = true;
        RequestQuit();
        return;
    }
    if (g_caseFrame == 0) {
        avatar->DropCarried();
        avatar->SetNearObject(nullptr);
        g_seen.emplace_back();
        // The items done with are parked: the pet would eat a fruit dropped by it, a fruit at the
        // avatar's feet would hide them. A fruit comes off its tree onto the grass.
        if (c.item != Item::PET) {
            Eng()->SetGameObjectRoom(g_pet, PARKING_ROOM);
        }
        if (c.item == Item::CRATE) {
            Eng()->SetGameObjectRoom(g_fruit, PARKING_ROOM);
        }
        if (c.item == Item::FRUIT) {
            item->SetState(PetFood::STATE_FALL_NOW);
        }
    }
    Seen& seen = g_seen.back();
    if (g_caseFrame < BEFORE_FRAMES) {
        Hold(c, *avatar, *item, c.before);
    } else if (g_caseFrame == BEFORE_FRAMES) {
        seen.wasFading = item->GetSightAlpha() < 1.0f;
        // What the menu's "pick up" runs.
        item->TakeBy(avatar);
    } else if (g_caseFrame < BEFORE_FRAMES + CARRIED_FRAMES) {
        Hold(c, *avatar, *item, c.before);
    } else {
        if (avatar->GetCarried() == item) {
            const std::vector<unsigned char> drawn = DrawnAgain();
            const std::vector<bool> shown = Covered(drawn, item->GetId());
            seen.middle = MiddleOf(shown, &seen.shown);
            const std::vector<bool> avatarShown = Covered(drawn, avatar->GetId());
            Eng()->SetGameObjectRoom(item->GetId(), PARKING_ROOM);
            const std::vector<bool> avatarAlone = Covered(DrawnAgain(), avatar->GetId());
            seen.avatar = SpanOf(avatarAlone);
            const int middleRow = (seen.avatar.bottom + seen.avatar.top) / 2;
            seen.item = SpanOf(Above(shown, middleRow));
            Eng()->SetGameObjectRoom(item->GetId(), YARD);
            seen.avatarAlone = CountFlagged(Above(avatarAlone, middleRow));
            seen.avatarShown = CountFlagged(Above(avatarShown, middleRow));
            Eng()->SetGameObjectRoom(avatar->GetId(), PARKING_ROOM);
            seen.unhidden = CountFlagged(Covered(DrawnAgain(), item->GetId()));
            Eng()->SetGameObjectRoom(avatar->GetId(), YARD);
        }
        seen.carriedAlpha = item->GetSightAlpha();
        g_caseFrame = 0;
        ++g_case;
        return;
    }
    ++g_caseFrame;
}

void Play()
{
    ++g_playFrames;
    if (!GetPlayerObject(0) || g_done) {
        return;
    }
    QuietHints();
    if (g_playFrames == FIRST_FRAME) {
        FindTheItems();
        ParkEveryPet(2);
        FilePets({g_pet}, YARD);
    }
    if (g_playFrames > FIRST_FRAME) {
        CaseStep();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(CarriedItems, ShowInTheAvatarsArmsWhole)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(g_pet, 0) << "the yard has a hatched herbivore";
    ASSERT_NE(g_crate, 0) << "the yard has a crate";
    ASSERT_NE(g_fruit, 0) << "the yard has a fruit";
    ASSERT_EQ(g_seen.size(), CASE_COUNT) << "every case ran";
    for (size_t i = 0; i < CASE_COUNT; ++i) {
        const Case& c = CASES[i];
        const Seen& seen = g_seen[i];
        ASSERT_GT(seen.unhidden, 200) << c.name << ": it is carried and drawn";
        EXPECT_GT(4 * seen.shown, 3 * seen.unhidden)
            << c.name << ": " << seen.shown << " of its " << seen.unhidden << " pixels show";
        // Level with the avatar's body, above its legs; in its arms over it, or at its side
        // against it: its nearest pixels within a few of the avatar's.
        const Span& body = seen.avatar;
        const bool level = seen.middle.second >= body.bottom + (body.top - body.bottom) / 3 &&
                           seen.middle.second <= body.top;
        const bool over = seen.middle.first >= body.left && seen.middle.first <= body.right;
        const bool atSide = seen.middle.first > body.right && seen.item.left <= body.right + 3;
        EXPECT_TRUE(level && (c.held == Held::IN_ARMS ? over : atSide))
            << c.name << ": its middle at (" << seen.middle.first << ", " << seen.middle.second << "), its left at "
            << seen.item.left << ", the avatar from (" << body.left << ", " << body.bottom << ") to (" << body.right
            << ", " << body.top << ")";
        EXPECT_GT(2 * seen.avatarShown, seen.avatarAlone)
            << c.name << ": " << seen.avatarShown << " of the avatar's " << seen.avatarAlone << " pixels show";
        EXPECT_EQ(seen.carriedAlpha, 1.0f) << c.name << ": carried, it is wholly opaque";
        if (c.inFront) {
            EXPECT_TRUE(seen.wasFading) << c.name << ": it faded while it hid the avatar";
        }
    }
}
