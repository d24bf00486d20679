// The zoo's world items on the shipped data and the real renderer, in a game started as a new
// player starts it: a fruit tree's leaves and fruit, its trunk turning see-through with the
// avatar behind it, the stripes under a carried crate, the pen's gate swinging open, and the
// hall's shop door into the shop, where a crate is bought that comes out into the hall in the
// avatar's hands and is put down there, and, once the avatar has stepped out, into the shop
// again with a hatched herbivore in its arms, which is sold.
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/ScopedClock.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/play/SortScene.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetBlock.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetDayNightSky.h"
#include "zoo/items/PetFence.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetGate.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTree.h"
#include "zoo/items/ShopDoorway.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
// The yard's tree at the left (food type 2: "fruit3.comp"), the rock in front of the camera's
// start, before and in the pen's open gate, the yard's doorway into the hall, and the hall's
// shop door. The things themselves are found in the loaded zoo by where they stand.
const Vec3f TREE_FOOT(-9, 0, -3);
const Vec3f ROCK(-1, 0, 5);
const Vec3f BEFORE_GATE(8, 0, -5.5f);
const Vec3f AT_GATE(8, 0, -7.3f);
const Vec3f YARD_DOORWAY(-8, 0, -11);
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
    // What the pet was worth, and the first id of the things a purchase adds, as the loaded zoo
    // and settings give them.
    int petValue = 0;
    int firstBoughtId = 0;
};

// The zoo's things the run looks at, found on the first frame of play; 0 for one not found.
struct Things {
    int tree = 0;
    int crate = 0;
    int gate = 0;
    int penFence = 0;
    int shopDoor = 0;
};

// What the run answered and wrote, and how far it played.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    int playFrames = 0;
    bool errorsFile = false;
    std::string errors;
};

// The thing of the kind in the room that stands nearest the point and fits; 0 when none does.
template <class T>
int NearestIn(const int room, const Vec3f& to, const std::function<bool(T&)>& fits = [](T&) { return true; })
{
    const int level = LevelServer::Instance()->GetCurrentLevel()->GetId();
    int nearest = 0;
    float distance = 0.0f;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level, room)) {
        T* const thing = dynamic_cast<T*>(object.GetPtr());
        if (!thing || !fits(*thing)) {
            continue;
        }
        const float d = (thing->GetPosition() - to).Length();
        if (nearest == 0 || d < distance) {
            nearest = id;
            distance = d;
        }
    }
    return nearest;
}

// The crate nearest the avatar's start, the tree at its foot, the gate the avatar steps into,
// the fence on its left, and the shop's door.
Things FindThings(PetPlayer& avatar)
{
    Things things;
    things.crate = NearestIn<PetBlock>(YARD, avatar.GetPosition(),
                                       [](PetBlock& block) { return block.GetTypeNameString() == "crate.comp"; });
    things.tree = NearestIn<PetTree>(YARD, TREE_FOOT);
    things.gate = NearestIn<PetGate>(YARD, AT_GATE);
    if (const RCPtr<GameObject> gate = Engine::Instance()->GetGameObjectAs<GameObject>(things.gate)) {
        const Vec3f at = gate->GetPosition();
        things.penFence = NearestIn<PetFence>(YARD, at, [&at](PetFence& fence) { return fence.GetPosition().x < at.x; });
    }
    things.shopDoor = NearestIn<ShopDoorway>(HALL, IN_SHOP_DOOR);
    return things;
}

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

// The crate's stripes are told apart by how light they are, which the time of day changes.
Timestamp Noon() { return TodayAt(12); }

// The one run of the game: the player's hands between its frames and what they saw. The game
// calls back plain functions, which reach the run in progress.
class WorldRun
{
public:
    // The game as a new player starts it, at noon, played through to its end.
    static void Run(Seen* seen, Things* things, Outcome* outcome)
    {
        WorldRun run;
        s_current = &run;
        const TempDir save;
        {
            const ScopedClock noon(&Noon);
            const GameRunResult result = RunNewGame(save, &AfterFrame);
            outcome->status = result.status;
            outcome->out = result.out;
            outcome->err = result.err;
        }
        s_current = nullptr;
        outcome->playFrames = run.m_playFrames;
        outcome->errorsFile = std::filesystem::exists(save.Path() / "errors.txt");
        outcome->errors = outcome->errorsFile ? save.Read("errors.txt") : "";
        *seen = run.m_seen;
        *things = run.m_things;
    }

private:
    static void AfterFrame() { s_current->OnFrame(); }
    static void PlayFrame() { s_current->Play(); }

    void LookAtTheTree()
    {
        const RCPtr<PetTree> tree = Engine::Instance()->GetGameObjectAs<PetTree>(m_things.tree);
        if (!tree || !tree->GetLeaves()) {
            return;
        }
        m_seen.leafColour = tree->GetLeaves()->GetName();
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
        m_seen.leaves = PatchOf(with, leaves);
        m_seen.withoutLeaves = PatchOf(without, leaves);
        // Each filed out of the room in turn: the ids first.
        std::vector<int> fruit;
        const int level = LevelServer::Instance()->GetCurrentLevel()->GetId();
        for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level, YARD)) {
            const auto* food = dynamic_cast<PetFood*>(object.GetPtr());
            if (food && (food->GetHome().GetVertex() - TREE_FOOT).Length() < 2.0f) {
                fruit.push_back(id);
            }
        }
        // Their own pixels: a fruit filed out takes its shadow on the grass with it.
        std::vector<float> shadowSizes;
        for (const int id : fruit) {
            const RCPtr<PetFood> food = Engine::Instance()->GetGameObjectAs<PetFood>(id);
            shadowSizes.push_back(food->GetShadowSize());
            food->SetShadowSize(0.0f);
        }
        const std::vector<unsigned char> unshaded = DrawnAgain();
        for (const int id : fruit) {
            m_seen.fruit.push_back(PatchOf(unshaded, Covered(unshaded, id)));
        }
        for (std::size_t i = 0; i < fruit.size(); ++i) {
            Engine::Instance()->GetGameObjectAs<PetFood>(fruit[i])->SetShadowSize(shadowSizes[i]);
        }
    }

    int TrunkContrast() const
    {
        // The trunk's front below the leaves.
        const auto trunk = PixelSeen(TREE_FOOT + Vec3f(0, 1.0f, 0.4f));
        return ContrastAround(DrawnAgain(), DrawnWithout(m_things.tree), trunk);
    }

    // The pixels the gate covers in the current frame, without the avatar before it.
    std::vector<bool> GatePixels() const
    {
        Engine* engine = Engine::Instance();
        const int avatar = GetPlayerObject(0)->GetId();
        engine->SetGameObjectRoom(avatar, PARKING_ROOM);
        const std::vector<bool> covered = Covered(DrawnAgain(), m_things.gate);
        engine->SetGameObjectRoom(avatar, YARD);
        return covered;
    }

    void LookAtTheOpenGate()
    {
        const std::vector<bool> covered = GatePixels();
        m_seen.opened = true;
        m_seen.gateOpen = static_cast<int>(std::count(covered.begin(), covered.end(), true));
        m_seen.cameraOpen = CameraPlace();
        for (std::size_t i = 0; i < covered.size() && i < m_gateShut.size(); ++i) {
            m_seen.gateChanged += covered[i] != m_gateShut[i] ? 1 : 0;
        }
    }

    void Play()
    {
        ++m_playFrames;
        PetPlayer* avatar = GetPlayerObject(0);
        if (!avatar) {
            return;
        }
        // No hint box over the picture.
        TutorialBox::Instance()->PressClose();
        Engine* engine = Engine::Instance();
        const int frame = m_playFrames;
        if (frame == 1) {
            m_things = FindThings(*avatar);
        }
        const RCPtr<PetBlock> crate = engine->GetGameObjectAs<PetBlock>(m_things.crate);
        const RCPtr<PetGate> gate = engine->GetGameObjectAs<PetGate>(m_things.gate);
        if (frame == 1) {
            m_parked = PetsInRoom(YARD);
            FilePets(m_parked, PARKING_ROOM);
            SetTypeActivated("crate.comp");
            Place(*avatar, TREE_FOOT + Vec3f(0, 0, 3));
            FollowWithTheCamera(m_things.tree);
        } else if (frame == TREE_FRAME) {
            LookAtTheTree();
            m_seen.trunkBefore = TrunkContrast();
            Place(*avatar, TREE_FOOT + Vec3f(0, 0, -3));
        } else if (frame == BEHIND_FRAME) {
            m_seen.trunkBehind = TrunkContrast();
            const RCPtr<PetTree> tree = engine->GetGameObjectAs<PetTree>(m_things.tree);
            m_seen.alphaBehind = tree ? tree->GetAlpha() : 1.0f;
            m_seen.fadingBehind = tree && tree->IsFading();
            FollowWithTheCamera(avatar->GetId());
            // Walking into the crate from in front.
            avatar->SetOrientation(Orientation(5, 0, 7.5f, 0, 0, 0));
            avatar->SetDestination(crate ? crate->GetPosition() : Vec3f(5, 0, 6));
        } else if (frame > CRATE_FRAME && frame < LIFTED_FRAME && !avatar->GetCarried() && frame % 2 == 0) {
            TypeKey(SDLK_SPACE);
        } else if (frame == LIFTED_FRAME) {
            m_seen.carried = avatar->GetCarried() ? avatar->GetCarried()->GetId() : 0;
            Place(*avatar, ROCK + Vec3f(2.2f, 0, 0));
        } else if (frame == FREE_FRAME && crate) {
            m_seen.free = LookUnder(*crate);
            Place(*avatar, ROCK + Vec3f(1.2f, 0, 0));
        } else if (frame == TAKEN_FRAME && crate) {
            m_seen.taken = LookUnder(*crate);
            Place(*avatar, ROCK + Vec3f(2.2f, 0, 0));
        } else if (frame == DROP_FRAME) {
            TypeKey(SDLK_SPACE);
        } else if (frame == DROP_FRAME + 2) {
            m_seen.carriedAfterDrop = avatar->GetCarried() ? 1 : 0;
            FollowWithTheCamera(m_things.penFence);
            Place(*avatar, BEFORE_GATE);
        } else if (frame == GATE_FRAME && gate) {
            m_gateShut = GatePixels();
            m_seen.gateShut = static_cast<int>(std::count(m_gateShut.begin(), m_gateShut.end(), true));
            m_seen.cameraShut = CameraPlace();
            Place(*avatar, AT_GATE);
        } else if (frame > GATE_FRAME && frame < MOST_OPEN_FRAME && gate && !m_seen.opened &&
                   gate->GetSwing() == PetGate::OPEN) {
            LookAtTheOpenGate();
        } else if (frame == MOST_OPEN_FRAME) {
            FollowWithTheCamera(avatar->GetId());
            Place(*avatar, YARD_DOORWAY);
        } else if (frame > MOST_OPEN_FRAME && LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId() == HALL &&
                   ++m_hallFrames == HALL_FRAMES) {
            Place(*avatar, BEFORE_SHOP_DOOR);
        }
        // Into the shop's door, clicked as a player does, the first time and again once back from
        // the shop and stepped out of the door.
        const int clickFrame = m_shopVisits == 0 ? HALL_FRAMES + 15 : -1;
        if (m_hallFrames == clickFrame || m_backFrames == BACK_IN_FRAME) {
            PressOver(IN_SHOP_DOOR, true);
        }
        if (m_hallFrames == clickFrame + 2 || m_backFrames == BACK_IN_FRAME + 2) {
            PressOver(IN_SHOP_DOOR, false);
        }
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
            const RCPtr<ShopDoorway> door = engine->GetGameObjectAs<ShopDoorway>(m_things.shopDoor);
            m_seen.back = avatar->GetPosition();
            m_seen.roomBack = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
            m_seen.enteredOut = !door || door->IsEntered();
            m_seen.firstBoughtId = static_cast<int>(engine->GetConfigFloat("lower-shop"));
            if (const PetTakeable* carried = avatar->GetCarried()) {
                m_seen.bought = carried->GetId();
                m_seen.boughtRoom = carried->GetRoomId();
                m_seen.boughtPixels = PixelsOf(m_seen.bought);
            }
            Place(*avatar, HALL_SPOT);
        } else if (frame == PUT_DOWN_FRAME) {
            TypeKey(SDLK_SPACE);
        } else if (frame == LANDED_FRAME) {
            m_seen.carriedAfterPutDown = avatar->GetCarried() ? 1 : 0;
            if (const RCPtr<GameObject> crate = engine->GetGameObjectAs<GameObject>(m_seen.bought)) {
                m_seen.putDownRoom = crate->GetRoomId();
                m_seen.putDownPixels = PixelsOf(m_seen.bought);
            }
            Place(*avatar, BEFORE_SHOP_DOOR);
            for (const int id : m_parked) {
                const RCPtr<Pet> pet = engine->GetGameObjectAs<Pet>(id);
                if (pet && pet->IsHatchedHerbivore() && !avatar->GetCarried()) {
                    m_seen.pet = id;
                    m_seen.petValue = pet->GetSellValue();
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
        if (frame == 1 && m_shopVisits == 1) {
            // The offer, before the box is closed.
            for (const TutorialBox::Page& page : TutorialBox::Instance()->GetPages()) {
                for (const std::string& line : page) {
                    m_seen.offer += (m_seen.offer.empty() ? "" : " ") + line;
                }
            }
            m_seen.heartsBefore = HeartsOwned();
        }
        TutorialBox::Instance()->PressClose();
        if (frame == 1) {
            ++m_shopVisits;
            if (m_shopVisits == 1) {
                // Enough for anything on the shelf.
                GetPetPlayerInfo(0)->AddHearts(100);
            }
            const RCPtr<ShopDoorway> door = Engine::Instance()->GetGameObjectAs<ShopDoorway>(m_things.shopDoor);
            if (m_shopVisits == 1) {
                m_seen.roomAtShop = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
                m_seen.enteredAtShop = door && door->IsEntered();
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
        if (m_shopVisits == 2) {
            click(SELL_FRAME, YES_COLUMN, YES_ROW);
            return;
        }
        for (int i = 0; i < CRATE_ITEM; ++i) {
            click(BROWSE_FRAME + i * SHELF_MOVE_FRAMES, ARROW_COLUMN, ARROW_ROW);
        }
        click(BUY_FRAME, BUY_COLUMN, BUY_ROW);
        click(BUY_FRAME + 10, YES_COLUMN, YES_ROW);
    }

    void OnFrame()
    {
        const std::string state = CurrentStateName();
        if (m_seen.states.empty() || m_seen.states.back() != state) {
            m_seen.states.push_back(state);
            m_stateFrames[state] = 0;
        }
        const int frame = ++m_stateFrames[state];
        if (state == "pet-shop") {
            Shop(frame);
        }
        if (state == "pet-main" && m_shopVisits == 1) {
            BackInTheHall(++m_backFrames);
        }
        if (state == "pet-main" && m_shopVisits == 2 && ++m_soldFrames == SOLD_FRAMES) {
            m_seen.heartsAfter = HeartsOwned();
            m_seen.petAfterSale = Engine::Instance()->GetGameObject(m_seen.pet) != nullptr;
            FilePets(m_parked, YARD);
            RequestQuit();
        }
        StepIntoPlay(&m_frames, &PlayFrame, MOST_FRAMES);
    }

    static WorldRun* s_current;

    Seen m_seen;
    Things m_things;
    int m_frames = 0;
    int m_playFrames = 0;
    std::map<std::string, int> m_stateFrames;
    int m_shopVisits = 0;
    int m_backFrames = 0;
    int m_soldFrames = 0;
    int m_hallFrames = 0;
    std::vector<int> m_parked;
    // The gate's pixels, shut, kept for the open gate's picture.
    std::vector<bool> m_gateShut;
};

WorldRun* WorldRun::s_current = nullptr;

std::string Text(const Rgb& c) { return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b); }

std::string Text(const Preview& p)
{
    return "free " + std::to_string(p.free) + ", " + std::to_string(p.pixels) + " pixels, " + std::to_string(p.light) +
           " light, " + std::to_string(p.dark) + " dark, brightness " + std::to_string(p.brightness);
}

// One run for all the checks below, whichever of them run.
class WorldPicture : public testing::Test
{
protected:
    static void SetUpTestSuite() { WorldRun::Run(&s_seen, &s_things, &s_outcome); }

    static Seen s_seen;
    static Things s_things;
    static Outcome s_outcome;
};

Seen WorldPicture::s_seen;
Things WorldPicture::s_things;
Outcome WorldPicture::s_outcome;

TEST_F(WorldPicture, TheGamePlaysPastTheOpenGateAndEndsWell)
{
    EXPECT_EQ(s_outcome.status, 0) << s_outcome.out << s_outcome.err;
    ASSERT_GE(s_outcome.playFrames, MOST_OPEN_FRAME) << s_outcome.out;
}

TEST_F(WorldPicture, TheZooHoldsTheThingsLookedAt)
{
    EXPECT_NE(s_things.tree, 0) << "a tree at the yard's left";
    EXPECT_NE(s_things.crate, 0) << "a crate in the yard";
    EXPECT_NE(s_things.gate, 0) << "the pen's gate";
    EXPECT_NE(s_things.penFence, 0) << "a fence left of the pen's gate";
    EXPECT_NE(s_things.shopDoor, 0) << "the hall's shop door";
}

// The leaves: many pixels round the canopy's middle, which the leaf colour's strongest
// channel brightens clearly more than its weakest (the leaf picture is green, the leaves
// see-through).
TEST_F(WorldPicture, TheTreesLeavesShowInTheirColour)
{
    struct LeafColour {
        const char* file;
        int strongest;
        int weakest;
    };
    const LeafColour colours[] = {{"wq-tree-leaves-red.attr", 0, 2},
                                  {"wq-tree-leaves-yellow.attr", 0, 2},
                                  {"wq-tree-leaves-blue.attr", 2, 0}};
    const auto colour = std::find_if(std::begin(colours), std::end(colours),
                                     [](const LeafColour& c) { return s_seen.leafColour == c.file; });
    ASSERT_NE(colour, std::end(colours)) << s_seen.leafColour;
    const Rgb with = s_seen.leaves.mean;
    const Rgb without = s_seen.withoutLeaves.mean;
    const int gain[] = {with.r - without.r, with.g - without.g, with.b - without.b};
    const std::string leaves = s_seen.leafColour + ": " + Text(with) + " over " + Text(without);
    EXPECT_GT(s_seen.leaves.count, 3000) << leaves;
    EXPECT_GT(gain[colour->strongest] - gain[colour->weakest], 20) << leaves;
}

// Both fruit of the tree show, in the purple of "fruit3.comp": blue over green and red.
TEST_F(WorldPicture, BothFruitOfTheTreeShowPurple)
{
    ASSERT_EQ(s_seen.fruit.size(), 2u);
    for (const Patch& fruit : s_seen.fruit) {
        EXPECT_GT(fruit.count, 200) << Text(fruit.mean);
        EXPECT_GT(fruit.mean.b, fruit.mean.g + 15) << Text(fruit.mean);
        EXPECT_GT(fruit.mean.b, fruit.mean.r + 15) << Text(fruit.mean);
    }
}

// A second after the avatar went behind the tree the trunk is drawn at its least alpha: what
// lies behind it shows through, the trunk barely.
TEST_F(WorldPicture, TheTrunkTurnsSeeThroughWithTheAvatarBehindIt)
{
    EXPECT_TRUE(s_seen.fadingBehind);
    EXPECT_NEAR(s_seen.alphaBehind, 0.1f, 0.01f);
    EXPECT_GT(s_seen.trunkBefore, 60) << "the opaque trunk";
    EXPECT_LT(s_seen.trunkBehind * 4, s_seen.trunkBefore) << s_seen.trunkBehind << " of " << s_seen.trunkBefore;
}

// Under the carried crate at a free spot, black and white stripes.
TEST_F(WorldPicture, UnderTheCarriedCrateAFreeSpotShowsStripes)
{
    ASSERT_NE(s_things.crate, 0);
    EXPECT_EQ(s_seen.carried, s_things.crate);
    EXPECT_TRUE(s_seen.free.free);
    EXPECT_GT(s_seen.free.pixels, 200) << Text(s_seen.free);
    EXPECT_GT(s_seen.free.light * 5, s_seen.free.pixels) << Text(s_seen.free);
    EXPECT_GT(s_seen.free.dark * 5, s_seen.free.pixels) << Text(s_seen.free);
}

// Over the spot the rock takes, the stripes dimmed: no white, darker on the whole.
TEST_F(WorldPicture, UnderTheCarriedCrateASpotTheRockTakesShowsDimmed)
{
    EXPECT_FALSE(s_seen.taken.free);
    EXPECT_GT(s_seen.taken.pixels, 200) << Text(s_seen.taken);
    EXPECT_LT(s_seen.taken.light * 50, s_seen.taken.pixels) << Text(s_seen.taken);
    EXPECT_LT(s_seen.taken.brightness * 4, s_seen.free.brightness * 3)
        << Text(s_seen.free) << " / " << Text(s_seen.taken);
}

TEST_F(WorldPicture, TheCrateDroppedAtTheFreeSpotIsPutDown) { EXPECT_EQ(s_seen.carriedAfterDrop, 0); }

// The camera kept still on the pen; as the gate stood open its door had swung out of much of
// what it covered shut.
TEST_F(WorldPicture, ThePensGateSwingsOpenBeforeAStillCamera)
{
    EXPECT_TRUE(s_seen.opened);
    EXPECT_NEAR((s_seen.cameraShut - s_seen.cameraOpen).Length(), 0.0f, 0.01f);
    EXPECT_GT(s_seen.gateShut, 1000);
    EXPECT_GT(s_seen.gateChanged * 3, s_seen.gateShut) << s_seen.gateChanged << " of " << s_seen.gateShut;
    EXPECT_LT(s_seen.gateOpen, s_seen.gateShut) << s_seen.gateOpen << " open, " << s_seen.gateShut << " shut";
}

// The shop's door in the hall opened the shop; the purchase brought the avatar back into the
// hall; walked into once more, the door opened the shop again, and the sale brought it back.
TEST_F(WorldPicture, TheShopDoorOpensTheShopTwice)
{
    EXPECT_EQ(s_seen.states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                       "pet-start", "pet-main", "pet-shop", "pet-main", "pet-shop",
                                                       "pet-main"}));
}

TEST_F(WorldPicture, TheShopDoorCountsTheAvatarInFromTheHall)
{
    EXPECT_EQ(s_seen.roomAtShop, HALL);
    EXPECT_TRUE(s_seen.enteredAtShop);
}

// Back from the purchase the avatar stands stepped out of the door, which is armed again.
TEST_F(WorldPicture, AStepOutOfTheShopDoorReArmsIt)
{
    EXPECT_EQ(s_seen.roomBack, HALL);
    EXPECT_GT(s_seen.back.z, IN_SHOP_DOOR.z + 1.5f) << "stepped out to " << s_seen.back.z;
    EXPECT_FALSE(s_seen.enteredOut);
}

// The crate bought came out of the shop in the avatar's hands, in the hall and drawn there.
TEST_F(WorldPicture, TheBoughtCrateComesOutInTheAvatarsHands)
{
    ASSERT_GT(s_seen.firstBoughtId, 0) << "the first id of bought things";
    EXPECT_GE(s_seen.bought, s_seen.firstBoughtId);
    EXPECT_EQ(s_seen.boughtRoom, HALL);
    EXPECT_GT(s_seen.boughtPixels, 200);
}

// Put down at the free spot, the bought crate lies there, drawn.
TEST_F(WorldPicture, TheBoughtCrateIsPutDownInTheHall)
{
    EXPECT_EQ(s_seen.carriedAfterPutDown, 0);
    EXPECT_EQ(s_seen.putDownRoom, HALL);
    EXPECT_GT(s_seen.putDownPixels, 200);
}

// The herbivore carried in was offered for its worth and sold for it, out of the zoo.
TEST_F(WorldPicture, AHerbivoreCarriedIntoTheShopIsSoldForItsWorth)
{
    ASSERT_NE(s_seen.pet, 0);
    ASSERT_GT(s_seen.petValue, 0);
    EXPECT_NE(s_seen.offer.find(" for " + std::to_string(s_seen.petValue) + " hearts!"), std::string::npos)
        << s_seen.offer;
    EXPECT_EQ(s_seen.heartsAfter, s_seen.heartsBefore + s_seen.petValue);
    EXPECT_FALSE(s_seen.petAfterSale);
}

TEST_F(WorldPicture, NothingGoesWrongOnTheWay)
{
    EXPECT_EQ(ErrorLines(s_outcome.out), std::vector<std::string>{});
    EXPECT_FALSE(s_outcome.errorsFile) << s_outcome.errors;
}

} // namespace
