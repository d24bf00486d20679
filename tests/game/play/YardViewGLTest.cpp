// What the player sees of the yard and what a click there picks, on the shipped data and the
// real renderer, in a game started as a new player starts it: the avatar behind each tree of the
// first zoo, behind its house and behind the yard's turning sign, as the play camera looks at it, still shows; a click on scenery drawn in front of
// something pickable (a trunk before a pet or a block, the house before a rock) picks nothing;
// and with 300 more blocks in the yard a click on the middle of the 280th of them picks it.
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "support/GameRunInput.h"
#include "support/Mover.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 2500;
// Frames of play before the first case: the avatar has landed and the camera looked down.
constexpr int FIRST_CASE_FRAME = 120;
// Frames a case waits for the camera to settle on what it looks at, and for scenery to fade.
constexpr int SETTLE_FRAMES = 45;
// How far behind the trunk (away from the camera, along -z) the avatar stands: beyond the strip
// behind it where the avatar makes it fade, and near enough for the trunk to stand in the way.
constexpr float BEHIND_TRUNK = 5.5f;
// How far behind its scenery's back a masked object stands.
constexpr float BEHIND_BACK = 0.7f;
// Where the avatar waits while it is not in the case, clear of every line of sight that a case
// looks along.
const Vec3f AVATAR_AWAY(0.0f, 2.0f, 10.0f);
// The yard's objects of the cases (the first zoo's ids).
constexpr int BLOCK = 110;
constexpr int ROCK = 150;
constexpr int HOUSE = 190;
constexpr int HOUSE_UPPER = 191;
// How far behind the house's back wall the avatar stands.
constexpr float BEHIND_HOUSE = 1.5f;
// The yard's sign on its post, a part of the yard's scene, and the height of its board's middle.
constexpr const char* SIGN = "sign.comp";
constexpr float SIGN_BOARD_HEIGHT = 1.9f;
// The height of the middle of the avatar's sphere over its feet.
constexpr float AVATAR_MIDDLE = 0.9f;
// The grid of blocks: 20 a row along x, 1.5 apart, rows going away from the camera; the 280th
// stands at the yard's open grass in the middle of the view.
constexpr int BLOCKS = 300;
constexpr int CLICKED_BLOCK = 280;
constexpr int BLOCK_ROW = 20;
constexpr float BLOCK_SPACING = 1.5f;
constexpr int FIRST_BLOCK_ID = 90000;
const Vec3f CLICKED_BLOCK_AT(3.0f, 0.0f, 1.0f);

enum class Kind {
    AVATAR_BEHIND,
    // Behind a part of the room's scene rather than an object.
    AVATAR_BEHIND_SCENE,
    MASKED,
    CROWDED,
};

struct Case {
    Kind kind;
    // The scenery (tree, house) in front; the object behind it, or the block clicked.
    int scenery;
    int object;
    std::string name;
    // More scenery in front, filed out of the room with the first (a house's upper storey).
    int alsoScenery = 0;
};

struct Seen {
    std::string name;
    // Of the object: pixels that show, and that show with the scenery filed out of the room.
    int shown = 0;
    int unhidden = 0;
    // Pixels of the scenery over the object, where the click went.
    int clickable = 0;
    int picked = -1;
};

int g_frames = 0;
int g_playFrames = 0;
std::vector<Case> g_cases;
std::vector<Seen> g_seen;
std::vector<int> g_pets;
size_t g_case = 0;
int g_caseFrame = 0;
bool g_clicked = false;
RCPtr<Mover> g_lookedAt;

Engine* Eng() { return Engine::Instance(); }

RCPtr<GameObject> Object(const int id) { return Eng()->GetGameObjectAs<GameObject>(id); }

int Count(const std::vector<bool>& flags)
{
    int n = 0;
    for (const bool f : flags) {
        n += f ? 1 : 0;
    }
    return n;
}

// The box of the object's own shape.
BoundingBox ShapeOf(const int id)
{
    const RCPtr<VisibleGameObject> visible = Eng()->GetGameObjectAs<VisibleGameObject>(id);
    const CollisionVolume* shape = visible ? visible->GetOwnCollisionVolume() : nullptr;
    return shape ? shape->GetBoundingBox() : BoundingBox();
}

// The component of that name in the tree below, or null.
SolidComponent* FindInScene(SolidComponent* node, const std::string& name)
{
    if (!node || node->GetName() == name) {
        return node;
    }
    auto* composite = dynamic_cast<SolidComposite*>(node);
    for (int i = 0; composite && i < composite->GetNumChildren(); ++i) {
        if (SolidComponent* found = FindInScene(composite->GetChild(i).GetPtr(), name)) {
            return found;
        }
    }
    return nullptr;
}

SolidComponent* YardSign()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    Room* yard = level ? level->GetRoom(0) : nullptr;
    return yard ? FindInScene(yard->GetScene().GetPtr(), SIGN) : nullptr;
}

// The object's pixels in the current frame with the case's scenery filed out of the room
// meanwhile; a part of the scene is lifted far out of sight instead.
std::vector<bool> CoveredWithout(const int object, const Case& c)
{
    if (c.kind == Kind::AVATAR_BEHIND_SCENE) {
        SolidComponent* sign = YardSign();
        Orientation& placed = sign->GetOrientation();
        placed.SetY(placed.GetY() + 1000.0f);
        const std::vector<bool> covered = Covered(DrawnAgain(), object);
        placed.SetY(placed.GetY() - 1000.0f);
        return covered;
    }
    std::vector<int> scenery{c.scenery};
    if (c.alsoScenery != 0) {
        scenery.push_back(c.alsoScenery);
    }
    for (const int id : scenery) {
        Eng()->SetGameObjectRoom(id, PARKING_ROOM);
    }
    const std::vector<bool> covered = Covered(DrawnAgain(), object);
    for (const int id : scenery) {
        Eng()->SetGameObjectRoom(id, 0);
    }
    return covered;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    std::vector<int> trees;
    for (const auto& [id, object] : Eng()->GetGameObjectsInRoom(level->GetId(), 0)) {
        if (dynamic_cast<PetTree*>(object.GetPtr())) {
            trees.push_back(id);
        }
    }
    for (const int tree : trees) {
        cases.push_back({Kind::AVATAR_BEHIND, tree, GetPlayerObject(0)->GetId(), "the avatar behind tree " + std::to_string(tree)});
    }
    cases.push_back({Kind::AVATAR_BEHIND, HOUSE, GetPlayerObject(0)->GetId(), "the avatar behind the house", HOUSE_UPPER});
    if (YardSign()) {
        cases.push_back({Kind::AVATAR_BEHIND_SCENE, 0, GetPlayerObject(0)->GetId(), "the avatar behind the yard's sign"});
    }
    if (!trees.empty() && !g_pets.empty()) {
        cases.push_back({Kind::MASKED, trees.front(), g_pets.front(), "a pet behind a trunk"});
    }
    if (!trees.empty()) {
        cases.push_back({Kind::MASKED, trees.front(), BLOCK, "a block behind a trunk"});
    }
    cases.push_back({Kind::MASKED, HOUSE, ROCK, "a rock behind the house"});
    cases.push_back({Kind::CROWDED, 0, FIRST_BLOCK_ID + CLICKED_BLOCK - 1, "the 280th of 300 blocks"});
    return cases;
}

// The 300 blocks, the 280th at CLICKED_BLOCK_AT.
void AddBlocks()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    const int clicked = CLICKED_BLOCK - 1;
    for (int i = 0; i < BLOCKS; ++i) {
        const float x = CLICKED_BLOCK_AT.x + static_cast<float>(i % BLOCK_ROW - clicked % BLOCK_ROW) * BLOCK_SPACING;
        const float z = CLICKED_BLOCK_AT.z + static_cast<float>(i / BLOCK_ROW - clicked / BLOCK_ROW) * BLOCK_SPACING;
        const RCPtr<PetBlock> block = new PetBlock;
        block->SetSolid(LoadSolidComponent("stone-block.comp"));
        block->SetId(FIRST_BLOCK_ID + i);
        block->SetRoomId(0);
        block->SetOrientation(Orientation(x, 0.0f, z, 0.0f, 0.0f, 0.0f));
        level->AddGameObject(RCPtr<GameObject>(block.GetPtr()));
        block->MarkCollisionDirty();
    }
}

// Where the camera looks, and who stands where, at the case's first frame.
void Arrange(const Case& c)
{
    PetPlayer* avatar = GetPlayerObject(0);
    PetCamera* camera = GetPetCamera(0);
    FilePets(g_pets, PARKING_ROOM);
    if (c.kind == Kind::AVATAR_BEHIND) {
        const BoundingBox back = ShapeOf(c.scenery);
        const bool house = c.scenery == HOUSE;
        const Vec3f middle((back.GetXMin() + back.GetXMax()) * 0.5f, 0.0f, (back.GetZMin() + back.GetZMax()) * 0.5f);
        PutAt(*avatar, house ? Vec3f(middle.x, 0.0f, back.GetZMin() - BEHIND_HOUSE)
                             : middle - Vec3f(0.0f, 0.0f, BEHIND_TRUNK));
        camera->SetTarget(Eng()->GetGameObjectAs<GameObject>(avatar->GetId()));
        return;
    }
    if (c.kind == Kind::AVATAR_BEHIND_SCENE) {
        // On the camera's line through the board's middle: the camera stands its follow
        // distance behind the avatar and its follow height above it.
        const Vec3f& sign = YardSign()->GetSphere().GetCentre();
        const float rise = (camera->GetFollowHeight() - AVATAR_MIDDLE) / camera->GetFollowDistance();
        PutAt(*avatar, Vec3f(sign.x, 0.0f, sign.z - (SIGN_BOARD_HEIGHT - AVATAR_MIDDLE) / rise));
        camera->SetTarget(Eng()->GetGameObjectAs<GameObject>(avatar->GetId()));
        return;
    }
    PutAt(*avatar, AVATAR_AWAY);
    if (c.kind == Kind::CROWDED) {
        AddBlocks();
        PutAt(*g_lookedAt, CLICKED_BLOCK_AT);
    } else {
        PutAt(*g_lookedAt, Object(c.scenery)->GetPosition());
    }
    camera->SetTarget(RCPtr<GameObject>(g_lookedAt.GetPtr()));
}

// The masked object behind its scenery's back, in line with its middle, the frame before the
// click: a pet walks off if left there longer.
void PutBehind(const Case& c)
{
    const BoundingBox back = ShapeOf(c.scenery);
    const Vec3f at((back.GetXMin() + back.GetXMax()) * 0.5f, 0.0f, back.GetZMin() - BEHIND_BACK);
    if (std::find(g_pets.begin(), g_pets.end(), c.object) != g_pets.end()) {
        FilePets({c.object}, 0);
    }
    PutAt(*Object(c.object), at);
}

// Measures the case and clicks where it says; false when there was nothing to click.
bool MeasureAndClick(const Case& c, Seen* seen)
{
    std::pair<int, int> click(-1, -1);
    if (c.kind == Kind::AVATAR_BEHIND || c.kind == Kind::AVATAR_BEHIND_SCENE) {
        seen->shown = Count(Covered(DrawnAgain(), c.object));
        seen->unhidden = Count(CoveredWithout(c.object, c));
        return false;
    }
    if (c.kind == Kind::CROWDED) {
        click = MiddleOf(Covered(DrawnAgain(), c.object), &seen->shown);
        seen->clickable = seen->shown;
    } else {
        const std::vector<bool> scenery = Covered(DrawnAgain(), c.scenery);
        const std::vector<bool> object = CoveredWithout(c.object, c);
        std::vector<bool> hidden(scenery.size());
        for (size_t i = 0; i < hidden.size() && i < object.size(); ++i) {
            hidden[i] = scenery[i] && object[i];
        }
        seen->unhidden = Count(object);
        click = MiddleOf(hidden, &seen->clickable);
    }
    if (seen->clickable == 0) {
        return false;
    }
    PressAtPixel(click);
    return true;
}

void CaseStep()
{
    PetPlayer* avatar = GetPlayerObject(0);
    if (g_case >= g_cases.size()) {
        RequestQuit();
        return;
    }
    const Case& c = g_cases[g_case];
    if (g_caseFrame == 0) {
        avatar->DropCarried();
        avatar->SetUsedArtefact(nullptr);
        avatar->SetNearObject(nullptr);
        Arrange(c);
        g_seen.push_back({c.name});
    } else if (g_caseFrame == SETTLE_FRAMES - 1 && c.kind == Kind::MASKED) {
        PutBehind(c);
    } else if (g_caseFrame == SETTLE_FRAMES) {
        g_clicked = MeasureAndClick(c, &g_seen.back());
    } else if (g_caseFrame == SETTLE_FRAMES + 1 && g_clicked) {
        GameObject* picked = avatar->GetDragObject();
        g_seen.back().picked = picked ? picked->GetId() : 0;
        PressLeftButton(false);
        g_clicked = false;
    }
    if (g_caseFrame > SETTLE_FRAMES) {
        g_caseFrame = 0;
        ++g_case;
        return;
    }
    ++g_caseFrame;
}

void Play()
{
    ++g_playFrames;
    if (!GetPlayerObject(0)) {
        return;
    }
    QuietHints();
    if (g_playFrames == FIRST_CASE_FRAME) {
        g_pets = PetsInRoom(0);
        g_lookedAt = new Mover;
        g_cases = Cases();
    }
    if (g_playFrames >= FIRST_CASE_FRAME) {
        CaseStep();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(YardView, TheAvatarShowsBehindTreesAndAClickPicksWhatIsDrawnUnderIt)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_FALSE(g_cases.empty()) << run.out;
    ASSERT_EQ(g_seen.size(), g_cases.size()) << "every case ran";
    int behind = 0;
    for (size_t i = 0; i < g_cases.size(); ++i) {
        const Case& c = g_cases[i];
        const Seen& seen = g_seen[i];
        if (c.kind == Kind::AVATAR_BEHIND || c.kind == Kind::AVATAR_BEHIND_SCENE) {
            ++behind;
            ASSERT_GT(seen.unhidden, 100) << seen.name << ": the avatar in sight with the scenery gone";
            EXPECT_GT(2 * seen.shown, seen.unhidden)
                << seen.name << ": " << seen.shown << " of its " << seen.unhidden << " pixels show";
        } else if (c.kind == Kind::MASKED) {
            ASSERT_GT(seen.clickable, 20) << seen.name << ": the scenery hides it";
            EXPECT_EQ(seen.picked, 0) << seen.name << ": a click on the scenery picks nothing";
        } else {
            ASSERT_GT(seen.clickable, 30) << seen.name << " shows";
            EXPECT_EQ(seen.picked, c.object) << seen.name << " (" << seen.clickable << " pixels)";
        }
    }
    EXPECT_EQ(behind, 6) << "the first zoo's four trees, its house and the yard's sign";
}
