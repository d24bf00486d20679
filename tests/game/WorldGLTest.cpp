// The zoo's world items on the shipped data and the real renderer, in a game started as a new
// player starts it: a fruit tree's leaves and fruit, its trunk turning see-through with the
// avatar behind it, the stripes under a carried crate, the pen's gate swinging open, and the
// hall's shop door into the shop, where a crate is bought that comes out into the hall in the
// avatar's hands and is put down there, and, once the avatar has stepped out, into the shop
// again with a hatched herbivore in its arms, which is sold.
#include "core/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/SortScene.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/PetAccessors.h"
#include "zoo/Pet.h"
#include "zoo/PetBlock.h"
#include "zoo/PetCamera.h"
#include "zoo/PetDayNightSky.h"
#include "zoo/PetFood.h"
#include "zoo/PetGate.h"
#include "zoo/PetPlayerInfo.h"
#include "zoo/PetPlayer.h"
#include "zoo/PetTree.h"
#include "zoo/ShopDoorway.h"
#include "zoo/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int YARD = 0;
constexpr int HALL = 1;
// The yard's tree at the left (food type 2: "fruit3.comp"), the crate before the avatar's
// start, the rock in front of the camera's start, the pen's open gate and the fence left of
// it, the yard's doorway into the hall, and the hall's shop door.
constexpr int TREE = 122;
const Vec3f TREE_FOOT(-9, 0, -3);
constexpr int CRATE = 110;
const Vec3f ROCK(-1, 0, 5);
constexpr int GATE = 174;
constexpr int PEN_FENCE = 172;
const Vec3f BEFORE_GATE(8, 0, -5.5f);
const Vec3f AT_GATE(8, 0, -7.3f);
const Vec3f YARD_DOORWAY(-8, 0, -11);
constexpr int SHOP_DOOR = 181;
const Vec3f BEFORE_SHOP_DOOR(4, 0, -5);
const Vec3f IN_SHOP_DOOR(4, 0, -7.2f);

// Frames of play at 30 a second. On the first the pets are parked, the crate's kind handed
// out, the avatar put before the tree and the camera turned to the tree (it follows the
// object, so the avatar moves in the picture alone). By the second the camera has settled and
// the avatar goes behind the tree; a second later the trunk is looked at again.
constexpr int TREE_FRAME = 60;
constexpr int BEHIND_FRAME = TREE_FRAME + 30;
// The camera follows the avatar again, which walks into the crate; Space, a press every other
// frame, lifts it; then the avatar carries it to a free spot beside the rock, and later to a
// spot whose placement box the rock's box overlaps, and back, where Space drops it.
constexpr int CRATE_FRAME = BEHIND_FRAME + 5;
constexpr int LIFTED_FRAME = CRATE_FRAME + 20;
constexpr int FREE_FRAME = LIFTED_FRAME + 30;
constexpr int TAKEN_FRAME = FREE_FRAME + 30;
constexpr int DROP_FRAME = TAKEN_FRAME + 2;
// The camera looks at the pen with the avatar before its gate; once settled the avatar steps
// into the gate, which swings open over 1.2 s and is looked at as it stands open.
constexpr int GATE_FRAME = DROP_FRAME + 75;
constexpr int MOST_OPEN_FRAME = GATE_FRAME + 60;
constexpr int MOST_FRAMES = 2400;
// In the shop: the welcome is closed and the goods have come in by the first frame; from there
// the right arrow is clicked three times, a move of the shelf apart, to the crate, which is
// bought. Back in the hall, the avatar has stepped out of the door by the second frame below:
// the crate it carries is looked at and it is taken to a free spot, where Space puts the crate
// down by the third; by the fourth it has landed and is looked at again, and a hatched
// herbivore is handed to the avatar before the door, which is clicked at the fifth. In the shop
// again, yes sells the pet at the sixth frame below; back in the hall the run ends at the
// seventh.
constexpr int BROWSE_FRAME = 90;
constexpr int SHELF_MOVE_FRAMES = 40;
constexpr int CRATE_ITEM = 3;
constexpr int BUY_FRAME = BROWSE_FRAME + CRATE_ITEM * SHELF_MOVE_FRAMES;
constexpr int OUT_FRAME = 45;
constexpr int PUT_DOWN_FRAME = OUT_FRAME + 5;
constexpr int LANDED_FRAME = PUT_DOWN_FRAME + 30;
constexpr int BACK_IN_FRAME = LANDED_FRAME + 5;
constexpr int SELL_FRAME = 30;
constexpr int SOLD_FRAMES = 5;
// A free spot of the hall's floor, away from its doors.
const Vec3f HALL_SPOT(-2, 0, 0);
// The shop's cells: the right arrow, buy, and the confirmation's yes.
constexpr float ARROW_COLUMN = 21.5f;
constexpr float ARROW_ROW = 6.0f;
constexpr float BUY_COLUMN = 9.5f;
constexpr float BUY_ROW = 14.5f;
constexpr float YES_COLUMN = 9.5f;
constexpr float YES_ROW = 11.5f;
// Frames in the hall's picture after the doorway before the avatar stands before the door.
constexpr int HALL_FRAMES = 5;

// How much a box of pixels round a window pixel changes between two pictures: the mean of
// |r| + |g| + |b| of the differences.
int ContrastAround(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                   const std::pair<int, int>& at)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    int sum = 0;
    int n = 0;
    for (int row = std::max(0, at.second - 3); row <= std::min(height - 1, at.second + 3); ++row) {
        for (int x = std::max(0, at.first - 3); x <= std::min(width - 1, at.first + 3); ++x) {
            const Rgb p = PixelAt(a, width, x, row);
            const Rgb q = PixelAt(b, width, x, row);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++n;
        }
    }
    return n > 0 ? sum / n : 0;
}

// The mean colour of the pixels of a picture that are flagged, and how many they are.
struct Patch {
    int count = 0;
    Rgb mean = {0, 0, 0};
};

Patch PatchOf(const std::vector<unsigned char>& shot, const std::vector<bool>& flagged)
{
    Patch patch;
    Rgb sum = {0, 0, 0};
    for (std::size_t i = 0; i < flagged.size(); ++i) {
        if (flagged[i]) {
            ++patch.count;
            sum = {sum.r + shot[3 * i], sum.g + shot[3 * i + 1], sum.b + shot[3 * i + 2]};
        }
    }
    if (patch.count > 0) {
        patch.mean = {sum.r / patch.count, sum.g / patch.count, sum.b / patch.count};
    }
    return patch;
}

// What the ground under a carried block shows: of the pixels of its placement box that the
// block's preview changes, how many, how many near white and near black, their mean
// brightness (r + g + b); and whether the spot was free.
struct Preview {
    bool free = false;
    int pixels = 0;
    int light = 0;
    int dark = 0;
    int brightness = 0;
};

Preview LookUnder(PetBlock& block)
{
    Preview preview;
    preview.free = block.IsPlacementFree();
    const BoundingBox& box = block.GetPlacementBox();
    const float y = box.GetYMin();
    // The middle of the box, clear of its edges.
    const auto low = PixelSeen(Vec3f(box.GetXMin() + 0.2f, y, box.GetZMax() - 0.2f));
    const auto high = PixelSeen(Vec3f(box.GetXMax() - 0.2f, y, box.GetZMin() + 0.2f));
    const std::vector<unsigned char> with = DrawnAgain();
    const std::vector<bool> covered = Covered(with, block.GetId());
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    int sum = 0;
    for (int row = std::max(0, low.second); row <= std::min(height - 1, high.second); ++row) {
        for (int x = std::max(0, low.first); x <= std::min(width - 1, high.first); ++x) {
            if (!covered[static_cast<std::size_t>(row) * width + x]) {
                continue;
            }
            const Rgb p = PixelAt(with, width, x, row);
            ++preview.pixels;
            preview.light += std::min({p.r, p.g, p.b}) > 190 ? 1 : 0;
            preview.dark += std::max({p.r, p.g, p.b}) < 60 ? 1 : 0;
            sum += p.r + p.g + p.b;
        }
    }
    preview.brightness = preview.pixels > 0 ? sum / preview.pixels : 0;
    return preview;
}

struct Seen {
    // The tree's leaf colour file; the leaves' pixels (those the room's sort scene changes)
    // round the canopy's middle; each fruit's pixels.
    std::string leafColour;
    Patch leaves;
    Patch withoutLeaves;
    std::vector<Patch> fruit;
    // The trunk's contrast against what lies behind it, the avatar before the tree and a
    // second after it went behind; the tree's alpha then.
    int trunkBefore = 0;
    int trunkBehind = 0;
    float alphaBehind = 1.0f;
    bool fadingBehind = false;
    // The crate carried, and its preview at a free spot and at a taken one, and carried after
    // the drop at the free spot.
    int carried = 0;
    Preview free;
    Preview taken;
    int carriedAfterDrop = -1;
    // The gate's pixels shut and standing open, the camera's place each time, and the pixels
    // in which the two differ.
    int gateShut = 0;
    int gateOpen = 0;
    int gateChanged = 0;
    bool opened = false;
    Vec3f cameraShut;
    Vec3f cameraOpen;
    // The states one after another; the room and whether the door counted the avatar in, as
    // the shop opened the first time; the avatar's place once back in the hall, and whether the
    // door was re-armed after it stepped out.
    std::vector<std::string> states;
    int roomAtShop = -1;
    bool enteredAtShop = false;
    Vec3f back;
    int roomBack = -1;
    bool enteredOut = true;
    // What the avatar carried out of the shop, its room and its pixels then; carried after
    // Space at the free spot, and the crate's room and pixels once it had landed there.
    int bought = 0;
    int boughtRoom = -1;
    int boughtPixels = 0;
    int carriedAfterPutDown = -1;
    int putDownRoom = -1;
    int putDownPixels = 0;
    // The herbivore carried into the shop: its id, the offer made for it, the hearts (owned and
    // pending) before and after the sale, and whether it was still in the zoo after it.
    int pet = 0;
    std::string offer;
    int heartsBefore = 0;
    int heartsAfter = 0;
    bool petAfterSale = true;
};

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;
std::map<std::string, int> g_stateFrames;
int g_shopVisits = 0;
int g_backFrames = 0;
int g_soldFrames = 0;
int g_hallFrames = 0;
std::vector<int> g_parked;

void Place(PetPlayer& avatar, const Vec3f& at)
{
    avatar.SetOrientation(Orientation(at.x, at.y, at.z, 0, 0, 0));
    avatar.SetDestination(at);
}

void FollowWithTheCamera(const int id)
{
    GetPetCamera(0)->SetTarget(Engine::Instance()->GetGameObjectAs<GameObject>(id));
}

Vec3f CameraPlace() { return GetPetCamera(0)->GetOrientation()->GetVertex(); }

void LookAtTheTree()
{
    const RCPtr<PetTree> tree = Engine::Instance()->GetGameObjectAs<PetTree>(TREE);
    if (!tree || !tree->GetLeaves()) {
        return;
    }
    g_seen.leafColour = tree->GetLeaves()->GetName();
    const std::vector<unsigned char> with = DrawnAgain();
    // The canopy's lower tier, in front of the trunk, above the fruit.
    const int leavesId = SortScene::GetOrCreate(LevelServer::Instance()->GetCurrentLevel().GetPtr(), YARD)->GetId();
    std::vector<unsigned char> without;
    std::vector<bool> leaves = Covered(with, leavesId, &without);
    const auto middle = PixelSeen(TREE_FOOT + Vec3f(0, 3.0f, 0));
    const int width = Engine::Instance()->GetViewportWidth();
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const int x = static_cast<int>(i) % width;
        const int row = static_cast<int>(i) / width;
        leaves[i] = leaves[i] && std::abs(x - middle.first) < 40 && std::abs(row - middle.second) < 40;
    }
    g_seen.leaves = PatchOf(with, leaves);
    g_seen.withoutLeaves = PatchOf(without, leaves);
    // Each filed out of the room in turn: the ids first.
    std::vector<int> fruit;
    const int level = LevelServer::Instance()->GetCurrentLevel()->GetId();
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level, YARD)) {
        const auto* food = dynamic_cast<PetFood*>(object.GetPtr());
        if (food && (food->GetHome().GetVertex() - TREE_FOOT).Length() < 2.0f) {
            fruit.push_back(id);
        }
    }
    for (const int id : fruit) {
        g_seen.fruit.push_back(PatchOf(with, Covered(with, id)));
    }
}

int TrunkContrast()
{
    // The trunk's front below the leaves.
    const auto trunk = PixelSeen(TREE_FOOT + Vec3f(0, 1.0f, 0.4f));
    return ContrastAround(DrawnAgain(), DrawnWithout(TREE), trunk);
}

// The gate's pixels, shut, kept for the open gate's picture.
std::vector<bool> g_gateShut;

// The pixels the gate covers in the current frame, without the avatar before it.
std::vector<bool> GatePixels()
{
    Engine* engine = Engine::Instance();
    const int avatar = GetPlayerObject(0)->GetId();
    engine->SetGameObjectRoom(avatar, PARKING_ROOM);
    const std::vector<bool> covered = Covered(DrawnAgain(), GATE);
    engine->SetGameObjectRoom(avatar, YARD);
    return covered;
}

void LookAtTheOpenGate()
{
    const std::vector<bool> covered = GatePixels();
    g_seen.opened = true;
    g_seen.gateOpen = static_cast<int>(std::count(covered.begin(), covered.end(), true));
    g_seen.cameraOpen = CameraPlace();
    for (std::size_t i = 0; i < covered.size() && i < g_gateShut.size(); ++i) {
        g_seen.gateChanged += covered[i] != g_gateShut[i] ? 1 : 0;
    }
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return;
    }
    // No hint box over the picture.
    TutorialBox::Instance()->PressClose();
    Engine* engine = Engine::Instance();
    const RCPtr<PetBlock> crate = engine->GetGameObjectAs<PetBlock>(CRATE);
    const RCPtr<PetGate> gate = engine->GetGameObjectAs<PetGate>(GATE);
    const int frame = g_playFrames;
    if (frame == 1) {
        g_parked = PetsInRoom(YARD);
        FilePets(g_parked, PARKING_ROOM);
        SetTypeActivated("crate.comp");
        Place(*avatar, TREE_FOOT + Vec3f(0, 0, 3));
        FollowWithTheCamera(TREE);
    } else if (frame == TREE_FRAME) {
        LookAtTheTree();
        g_seen.trunkBefore = TrunkContrast();
        Place(*avatar, TREE_FOOT + Vec3f(0, 0, -3));
    } else if (frame == BEHIND_FRAME) {
        g_seen.trunkBehind = TrunkContrast();
        const RCPtr<PetTree> tree = engine->GetGameObjectAs<PetTree>(TREE);
        g_seen.alphaBehind = tree ? tree->GetAlpha() : 1.0f;
        g_seen.fadingBehind = tree && tree->IsFading();
        FollowWithTheCamera(avatar->GetId());
        // Walking into the crate from in front.
        avatar->SetOrientation(Orientation(5, 0, 7.5f, 0, 0, 0));
        avatar->SetDestination(crate ? crate->GetPosition() : Vec3f(5, 0, 6));
    } else if (frame > CRATE_FRAME && frame < LIFTED_FRAME && !avatar->GetCarried() && frame % 2 == 0) {
        TypeKey(SDLK_SPACE);
    } else if (frame == LIFTED_FRAME) {
        g_seen.carried = avatar->GetCarried() ? avatar->GetCarried()->GetId() : 0;
        Place(*avatar, ROCK + Vec3f(2.2f, 0, 0));
    } else if (frame == FREE_FRAME && crate) {
        g_seen.free = LookUnder(*crate);
        Place(*avatar, ROCK + Vec3f(1.2f, 0, 0));
    } else if (frame == TAKEN_FRAME && crate) {
        g_seen.taken = LookUnder(*crate);
        Place(*avatar, ROCK + Vec3f(2.2f, 0, 0));
    } else if (frame == DROP_FRAME) {
        TypeKey(SDLK_SPACE);
    } else if (frame == DROP_FRAME + 2) {
        g_seen.carriedAfterDrop = avatar->GetCarried() ? 1 : 0;
        FollowWithTheCamera(PEN_FENCE);
        Place(*avatar, BEFORE_GATE);
    } else if (frame == GATE_FRAME && gate) {
        g_gateShut = GatePixels();
        g_seen.gateShut = static_cast<int>(std::count(g_gateShut.begin(), g_gateShut.end(), true));
        g_seen.cameraShut = CameraPlace();
        Place(*avatar, AT_GATE);
    } else if (frame > GATE_FRAME && frame < MOST_OPEN_FRAME && gate && !g_seen.opened &&
               gate->GetSwing() == PetGate::OPEN) {
        LookAtTheOpenGate();
    } else if (frame == MOST_OPEN_FRAME) {
        FollowWithTheCamera(avatar->GetId());
        Place(*avatar, YARD_DOORWAY);
    } else if (frame > MOST_OPEN_FRAME && LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId() == HALL &&
               ++g_hallFrames == HALL_FRAMES) {
        Place(*avatar, BEFORE_SHOP_DOOR);
    }
    // Into the shop's door, clicked as a player does, the first time and again once back from
    // the shop and stepped out of the door.
    const int clickFrame = g_shopVisits == 0 ? HALL_FRAMES + 15 : -1;
    if (g_hallFrames == clickFrame || g_backFrames == BACK_IN_FRAME) {
        PressOver(IN_SHOP_DOOR, true);
    }
    if (g_hallFrames == clickFrame + 2 || g_backFrames == BACK_IN_FRAME + 2) {
        PressOver(IN_SHOP_DOOR, false);
    }
}

int PixelsOf(const int id)
{
    const std::vector<bool> covered = Covered(DrawnAgain(), id);
    return static_cast<int>(std::count(covered.begin(), covered.end(), true));
}

int HeartsOwned()
{
    const PetPlayerInfo* record = GetPetPlayerInfo(0);
    return record ? record->GetHearts() + record->GetPendingHearts() : 0;
}

// Back in the hall from the first visit: the crate bought is looked at in the avatar's hands,
// put down at a free spot and looked at again; a hatched herbivore is handed to the avatar.
void BackInTheHall(const int frame)
{
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return;
    }
    Engine* engine = Engine::Instance();
    if (frame == OUT_FRAME) {
        const RCPtr<ShopDoorway> door = engine->GetGameObjectAs<ShopDoorway>(SHOP_DOOR);
        g_seen.back = avatar->GetPosition();
        g_seen.roomBack = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
        g_seen.enteredOut = !door || door->IsEntered();
        if (const PetTakeable* carried = avatar->GetCarried()) {
            g_seen.bought = carried->GetId();
            g_seen.boughtRoom = carried->GetRoomId();
            g_seen.boughtPixels = PixelsOf(g_seen.bought);
        }
        Place(*avatar, HALL_SPOT);
    } else if (frame == PUT_DOWN_FRAME) {
        TypeKey(SDLK_SPACE);
    } else if (frame == LANDED_FRAME) {
        g_seen.carriedAfterPutDown = avatar->GetCarried() ? 1 : 0;
        if (const RCPtr<GameObject> crate = engine->GetGameObjectAs<GameObject>(g_seen.bought)) {
            g_seen.putDownRoom = crate->GetRoomId();
            g_seen.putDownPixels = PixelsOf(g_seen.bought);
        }
        Place(*avatar, BEFORE_SHOP_DOOR);
        for (const int id : g_parked) {
            const RCPtr<Pet> pet = engine->GetGameObjectAs<Pet>(id);
            if (pet && pet->IsHatchedHerbivore() && !avatar->GetCarried()) {
                g_seen.pet = id;
                engine->SetGameObjectRoom(id, HALL);
                pet->TakeBy(avatar);
            }
        }
    }
}

// In the shop: the welcome closed, then the crate bought (the first visit), or the pet sold
// (the second).
void Shop(const int frame)
{
    if (frame == 1 && g_shopVisits == 1) {
        // The offer, before the box is closed.
        for (const TutorialBox::Page& page : TutorialBox::Instance()->GetPages()) {
            for (const std::string& line : page) {
                g_seen.offer += (g_seen.offer.empty() ? "" : " ") + line;
            }
        }
        g_seen.heartsBefore = HeartsOwned();
    }
    TutorialBox::Instance()->PressClose();
    if (frame == 1) {
        ++g_shopVisits;
        if (g_shopVisits == 1) {
            // Enough for anything on the shelf.
            GetPetPlayerInfo(0)->AddHearts(100);
        }
        const RCPtr<ShopDoorway> door = Engine::Instance()->GetGameObjectAs<ShopDoorway>(SHOP_DOOR);
        if (g_shopVisits == 1) {
            g_seen.roomAtShop = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
            g_seen.enteredAtShop = door && door->IsEntered();
        }
    }
    // Each click: the mouse over the cell two frames before the press, released a frame later.
    const auto click = [frame](const int at, const float column, const float row) {
        if (frame == at - 2) {
            MoveMouseTo(column, row);
        } else if (frame == at) {
            ClickCell(column, row, true);
        } else if (frame == at + 1) {
            ClickCell(column, row, false);
        }
    };
    if (g_shopVisits == 2) {
        click(SELL_FRAME, YES_COLUMN, YES_ROW);
        return;
    }
    for (int i = 0; i < CRATE_ITEM; ++i) {
        click(BROWSE_FRAME + i * SHELF_MOVE_FRAMES, ARROW_COLUMN, ARROW_ROW);
    }
    click(BUY_FRAME, BUY_COLUMN, BUY_ROW);
    click(BUY_FRAME + 10, YES_COLUMN, YES_ROW);
}

void AfterFrame()
{
    const std::string state = CurrentStateName();
    if (g_seen.states.empty() || g_seen.states.back() != state) {
        g_seen.states.push_back(state);
        g_stateFrames[state] = 0;
    }
    const int frame = ++g_stateFrames[state];
    if (state == "pet-shop") {
        Shop(frame);
    }
    if (state == "pet-main" && g_shopVisits == 1) {
        BackInTheHall(++g_backFrames);
    }
    if (state == "pet-main" && g_shopVisits == 2 && ++g_soldFrames == SOLD_FRAMES) {
        g_seen.heartsAfter = HeartsOwned();
        g_seen.petAfterSale = Engine::Instance()->GetGameObject(g_seen.pet) != nullptr;
        FilePets(g_parked, YARD);
        RequestQuit();
    }
    StepIntoPlay(&g_frames, &Play, MOST_FRAMES);
}

// The crate's stripes are told apart by how light they are, which the time of day changes.
Timestamp Noon() { return TodayAt(12); }

std::string Text(const Rgb& c) { return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b); }

std::string Text(const Preview& p)
{
    return "free " + std::to_string(p.free) + ", " + std::to_string(p.pixels) + " pixels, " + std::to_string(p.light) +
           " light, " + std::to_string(p.dark) + " dark, brightness " + std::to_string(p.brightness);
}

} // namespace

TEST(WorldPicture, TreesBlocksAndTheGateShowAndTheShopDoorOpensTheShopOnceAStepOutReArmsIt)
{
    const TempDir save;
    PetDayNightSky::SetClock(&Noon);
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    PetDayNightSky::SetClock(nullptr);
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out << run.err;
    ASSERT_GE(g_playFrames, MOST_OPEN_FRAME) << out;

    // The leaves: many pixels round the canopy's middle, which the leaf colour's strongest
    // channel brightens clearly more than its weakest (the leaf picture is green, the leaves
    // see-through).
    struct LeafColour {
        const char* file;
        int strongest;
        int weakest;
    };
    const LeafColour colours[] = {{"wq-tree-leaves-red.attr", 0, 2},
                                  {"wq-tree-leaves-yellow.attr", 0, 2},
                                  {"wq-tree-leaves-blue.attr", 2, 0}};
    const auto colour = std::find_if(std::begin(colours), std::end(colours),
                                     [](const LeafColour& c) { return g_seen.leafColour == c.file; });
    ASSERT_NE(colour, std::end(colours)) << g_seen.leafColour;
    const Rgb with = g_seen.leaves.mean;
    const Rgb without = g_seen.withoutLeaves.mean;
    const int gain[] = {with.r - without.r, with.g - without.g, with.b - without.b};
    const std::string leaves = g_seen.leafColour + ": " + Text(with) + " over " + Text(without);
    EXPECT_GT(g_seen.leaves.count, 3000) << leaves;
    EXPECT_GT(gain[colour->strongest] - gain[colour->weakest], 20) << leaves;
    // Both fruit of the tree show, in the purple of "fruit3.comp": blue over green and red.
    ASSERT_EQ(g_seen.fruit.size(), 2u);
    for (const Patch& fruit : g_seen.fruit) {
        EXPECT_GT(fruit.count, 200) << Text(fruit.mean);
        EXPECT_GT(fruit.mean.b, fruit.mean.g + 15) << Text(fruit.mean);
        EXPECT_GT(fruit.mean.b, fruit.mean.r + 15) << Text(fruit.mean);
    }

    // A second after the avatar went behind the tree the trunk is drawn at its least alpha:
    // what lies behind it shows through, the trunk barely.
    EXPECT_TRUE(g_seen.fadingBehind);
    EXPECT_NEAR(g_seen.alphaBehind, 0.1f, 0.01f);
    EXPECT_GT(g_seen.trunkBefore, 60) << "the opaque trunk";
    EXPECT_LT(g_seen.trunkBehind * 4, g_seen.trunkBefore) << g_seen.trunkBehind << " of " << g_seen.trunkBefore;

    // Under the carried crate at a free spot, black and white stripes; over the spot the rock
    // takes, dimmed: no white, darker on the whole. Dropped at the free spot, it is put down.
    EXPECT_EQ(g_seen.carried, CRATE);
    EXPECT_TRUE(g_seen.free.free);
    EXPECT_FALSE(g_seen.taken.free);
    EXPECT_GT(g_seen.free.pixels, 200) << Text(g_seen.free);
    EXPECT_GT(g_seen.free.light * 5, g_seen.free.pixels) << Text(g_seen.free);
    EXPECT_GT(g_seen.free.dark * 5, g_seen.free.pixels) << Text(g_seen.free);
    EXPECT_GT(g_seen.taken.pixels, 200) << Text(g_seen.taken);
    EXPECT_LT(g_seen.taken.light * 50, g_seen.taken.pixels) << Text(g_seen.taken);
    EXPECT_LT(g_seen.taken.brightness * 4, g_seen.free.brightness * 3)
        << Text(g_seen.free) << " / " << Text(g_seen.taken);
    EXPECT_EQ(g_seen.carriedAfterDrop, 0);

    // The camera kept still on the pen; as the gate stood open its door had swung out of much
    // of what it covered shut.
    EXPECT_TRUE(g_seen.opened);
    EXPECT_NEAR((g_seen.cameraShut - g_seen.cameraOpen).Length(), 0.0f, 0.01f);
    EXPECT_GT(g_seen.gateShut, 1000);
    EXPECT_GT(g_seen.gateChanged * 3, g_seen.gateShut) << g_seen.gateChanged << " of " << g_seen.gateShut;
    EXPECT_LT(g_seen.gateOpen, g_seen.gateShut) << g_seen.gateOpen << " open, " << g_seen.gateShut << " shut";

    // The shop's door in the hall opened the shop, and counted the avatar in; the purchase
    // brought it back into the hall, stepped out of the door, which was armed again: walked
    // into once more, it opened the shop again, and the sale brought it back.
    EXPECT_EQ(g_seen.states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                       "pet-start", "pet-main", "pet-shop", "pet-main", "pet-shop",
                                                       "pet-main"}));
    EXPECT_EQ(g_seen.roomAtShop, HALL);
    EXPECT_TRUE(g_seen.enteredAtShop);
    EXPECT_EQ(g_seen.roomBack, HALL);
    EXPECT_GT(g_seen.back.z, IN_SHOP_DOOR.z + 1.5f) << "stepped out to " << g_seen.back.z;
    EXPECT_FALSE(g_seen.enteredOut);

    // The crate bought came out of the shop in the avatar's hands, in the hall and drawn there;
    // put down at the free spot, it lies there, drawn.
    EXPECT_GE(g_seen.bought, 7000);
    EXPECT_EQ(g_seen.boughtRoom, HALL);
    EXPECT_GT(g_seen.boughtPixels, 200);
    EXPECT_EQ(g_seen.carriedAfterPutDown, 0);
    EXPECT_EQ(g_seen.putDownRoom, HALL);
    EXPECT_GT(g_seen.putDownPixels, 200);
    // The herbivore carried in was offered for 200 hearts and sold for them, out of the zoo.
    ASSERT_NE(g_seen.pet, 0);
    EXPECT_NE(g_seen.offer.find(" for 200 hearts!"), std::string::npos) << g_seen.offer;
    EXPECT_EQ(g_seen.heartsAfter, g_seen.heartsBefore + 200);
    EXPECT_FALSE(g_seen.petAfterSale);

    // Nothing went wrong on the way.
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "errors.txt")) << save.Read("errors.txt");
}
