#include "core/maths/Orientation.h"
#include "core/base/Timestamp.h"
#include "core/maths/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/PlayerNames.h"
#include "runtime/Shell.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/attribs/ColourAttribs.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "support/CellPixels.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/ScopedClock.h"
#include "support/ScopedEnv.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/StyleHearts.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Portal.h"
#include "world/play/SortScene.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetDayNightSky.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/items/PetTree.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play, at 30 a second, from the first. On the first the zoo's pets are noted and
// parked, so that nothing the avatar and the probes measure depends on where they walk. The
// play camera looks up into the noon sky at first and lowers its gaze to the avatar within two
// seconds: the sky is measured at the first frame below. By the second the avatar, put at its start 2 above the floor, has landed
// and stands (and the gate has ticked); the right arrow is held from it to the third (it moves
// nobody in play). The welcome hint, typed out, stays until the player reads it and presses
// Space at the fourth. By the fifth the camera has sunk to its height and settled: Escape is
// pressed and released there, the pause measured at the fifth, once its buttons have slid into
// their column, and left by the first of them, play measured again five frames later.
constexpr int PETS_SEEN_FRAME = 1;
constexpr int SKY_FRAME = 10;
constexpr int STANDING_FRAME = 90;
constexpr int RELEASE_FRAME = 120;
constexpr int WELCOME_READ_FRAME = 200;
constexpr int ESCAPE_FRAME = 260;
constexpr int PAUSED_FRAME = ESCAPE_FRAME + 14;
// The button is held over a floor point beside the avatar from the first frame below to the
// second; by the third the avatar has walked there and stopped, by the fourth the camera has
// caught up with it. There the clock turns to midnight, measured at the fifth, where the
// camera looks up again as at the start of play, into the night sky measured at the sixth; the
// clock turns back to noon at the seventh.
constexpr int WALK_FRAME = 285;
constexpr int WALK_RELEASE_FRAME = 288;
constexpr int PRINTS_FRAME = 302;
constexpr int STOPPED_FRAME = 320;
constexpr int CENTRED_FRAME = 345;
constexpr int MIDNIGHT_FRAME = 348;
constexpr int NIGHT_SKY_FRAME = 355;
constexpr int NOON_AGAIN_FRAME = 357;
// Once the gaze is down again, the crate's top is clicked: the avatar walks up to the crate and
// stays against it; there the crate's kind is handed out, as the tutorial's end
// would. From the next frame below the player presses Space, a press a
// frame: while a hint shows, the press reads it out and closes it; otherwise the first lifts
// the crate and the next drops it, a second before the last frame below.
constexpr int CRATE_WALK_FRAME = 425;
constexpr int CRATE_WALK_RELEASE_FRAME = 428;
constexpr int AT_CRATE_FRAME = 465;
constexpr int DROPPED_FRAME = 545;
// With the avatar by the crate, near its start, and the camera settled, the pets come back
// into the yard where the zoo put them and are seen there; they walk for 3 s and are parked
// again. The avatar is placed before the yard's far wall, so that the camera looks up at the
// sign above it, measured two frames later; then it is placed in the yard's doorway portal;
// ten frames later the hall is shown; at the last the test puts the pets back and ends the
// program with a termination signal, as a closing session does.
constexpr int PETS_BACK_FRAME = DROPPED_FRAME + 3;
constexpr int PETS_WALKED_FRAME = PETS_BACK_FRAME + 90;
constexpr int FAR_WALL_FRAME = PETS_WALKED_FRAME + 3;
constexpr int SIGN_FRAME = FAR_WALL_FRAME + 2;
constexpr int PORTAL_FRAME = SIGN_FRAME + 3;
constexpr int HALL_FRAME = PORTAL_FRAME + 10;
constexpr int ROOM_FRAMES = HALL_FRAME + 15;
// The pause menu's column: items 10 x 2 from top 5, left 8, 2.125 apart; a point inside each
// item's left end, clear of its caption, and one level with it left of the column.
constexpr float MENU_ITEM_COLUMN = 9.3f;
constexpr float MENU_ROW = 5.5f;
constexpr float MENU_ROW_SPACE = 2.125f;
constexpr float BESIDE_MENU_COLUMN = 3.0f;
// The zoo's rooms: the yard, where play starts, and the hall.
constexpr int YARD = 0;
constexpr int HALL = 1;
// Where a new game puts the avatar, and where the click sends it (3 to its right).
const Vec3f START(5, 0, 10);
const Vec3f WALK_TARGET(8, 0, 10);
// The kind of the yard's crate, which the tutorial's end hands out.
const char* const CRATE_KIND = "crate.comp";
// A spot of the yard's grass beside the start, left of the pause menu's column.
const Vec3f YARD_SPOT(-6, 0, 0);
// Where the avatar is placed to go through the yard's doorway portal.
const Vec3f YARD_DOORWAY(-8, 0, -11);
// Before the far wall, clear of the panes and the doorway.
const Vec3f BEFORE_THE_FAR_WALL(0, 0, -9);
// The sign above the yard's far wall: its middle, its half width and its height, and the
// colours of its list (the 3-D letters' list 1, which the game keeps to itself).
const Vec3f SIGN_MIDDLE(0, 3.65f, -11.9f);
constexpr float SIGN_HALF_WIDTH = 5.0f;
constexpr float SIGN_HALF_HEIGHT = 0.35f;
const Vec3f SIGN_COLOURS[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0.5f, 0}, {1, 0.5f, 1}};
// The file of the glass panes' colour (drawn unlit), and the foot of the right pane, through
// which the floor is seen (the camera looks down at the avatar's start, so the panes show at the
// top).
const char* const GLASS = "glass-pane.attr";
const Vec3f PANE_MIDDLE(6.5f, 0.4f, -7);
// Besides the logo's frames, those of the level's load, the title, the menus and play, with
// room to spare.
constexpr int FRAMES_AFTER_THE_LOGO = 1500;
// The zoo's avatars: player 0's (id 1).
constexpr int CHARACTERS = 1;

// The pixels in which a picture differs from the same frame drawn without something: how many,
// their mean colour in the picture, and where they lie on average (rows from the bottom).
struct Patch {
    int count = 0;
    TovuTest::Rgb mean = {};
    float column = 0.0f;
    float row = 0.0f;
};

// What the avatar carries, where it and the crate are and what they cover in the picture.
struct CrateSight {
    int carried = -1;
    Vec3f avatar;
    Vec3f crate;
    Patch avatarPicture;
    Patch cratePicture;
};

// What one run of the program saw, frame by frame, and what it left behind; and the hour of the
// local clock the zoo's sky reads, which the run turns.
struct Seen {
    int hour = 12;
    std::vector<std::string> states;
    int frames = 0;
    int roomFrames = 0;
    // The frame at which the program is asked to quit, whatever it waits for: set once the
    // logo's time-out and the frame rate are known.
    int mostFrames = 0;
    // As the zoo loaded: the crate's id and place, and where the yard's doorway portal leads (the
    // room and the place).
    int crate = 0;
    Vec3f cratePlace;
    int portalRoom = -1;
    Vec3f portalArrival;
    // The view's pixels.
    int view = 0;
    // Where the characters stand at the standing frame, and where character 1 is when it is
    // placed in the portal.
    std::vector<Vec3f> standing;
    std::vector<bool> falling;
    Vec3f moved;
    // The floor's brightness (r + g + b, averaged over a small box) just in front of character
    // 1's feet, in its shadow, and a little to its left, out of it.
    int underPlayer = 0;
    int besidePlayer = 0;
    // The sky over the yard at noon as play opens and once the gaze is down, and at midnight
    // when the camera looks up again.
    Patch noonSky;
    Patch landLater;
    Patch nightSky;
    // The floor beside the avatar at noon and at midnight, the camera in the same place.
    TovuTest::Rgb noonFloor = {};
    TovuTest::Rgb midnightFloor = {};
    // The walk: the columns of the avatar and of the clicked point as the button is pressed and
    // once the avatar stopped; where it stopped and its destination, and where it was shortly
    // after; the prints lying behind it as it walks, how many of them show, and the unhidden
    // prints that do not lie on its way.
    float avatarColumnAtClick = 0.0f;
    float targetColumnAtClick = 0.0f;
    float avatarColumnStopped = 0.0f;
    float targetColumnStopped = 0.0f;
    Vec3f stopped;
    Vec3f destination;
    Vec3f stoppedLater;
    bool walkingLater = true;
    int printsBehind = 0;
    int printsShown = 0;
    int printsAstray = 0;
    // The avatar's middle in the view once the camera caught up (column and row, as a fraction
    // of the view from its middle), and how many pixels it covers.
    Patch centred;
    // The crate: the avatar's near object against it; whether the avatar could handle the kinds
    // of item the tutorial hands out as play opens, and the crate's as the avatar reaches it; its
    // near object then, before the crate is handed out; the crate carried and once dropped.
    int nearAtCrate = 0;
    int nearWhileLocked = 0;
    bool petsHandledAtStart = true;
    bool crateHandledAtStart = true;
    bool crateHandledAtCrate = true;
    CrateSight carrying;
    CrateSight dropped;
    bool liftPressed = false;
    bool dropPressed = false;
    // Of the second before the dropped frame, the frames in which the avatar was not standing on
    // the crate's top.
    int offTheCrateTop = 0;
    // How many of the sign's list colours show in the sign's part of the picture.
    int signColours = 0;
    // The pixel through the pane, and the same pixel drawn without the room's sort scene.
    TovuTest::Rgb throughPane = {};
    TovuTest::Rgb behindPane = {};
    // The glass's colour, as the zoo loads it (alpha 0 when it loads none).
    Colour glass{0.0f, 0.0f, 0.0f, 0.0f};
    // The room current at the hall frame, where character 1 is then, and the floor beside it.
    int roomAfterPortal = -1;
    Vec3f arrived;
    TovuTest::Rgb hallFloor = {};
    // Of the hall's picture: the near-black pixels of its top fifth, and the pixels of the garden
    // flowers' pink petals.
    int hallTopBlack = 0;
    int hallTopPixels = 0;
    int hallPetals = 0;
    // The Esc button's face (top left), and a pixel of the yard beside the avatar in play, in the
    // pause and back in play.
    TovuTest::Rgb escButton = {};
    TovuTest::Rgb yard = {};
    TovuTest::Rgb yardPaused = {};
    TovuTest::Rgb yardResumed = {};
    std::string stateAfterEscape;
    std::string stateAfterClick;
    // The pets' ids, and how many of them were in the picture and showed there, where the zoo
    // put them, and 3 s after their return to the yard; how many walked more than a step in
    // those 3 s, and how many of those showed a changed picture where they walked to.
    std::vector<int> pets;
    int petsInPicture = 0;
    int petsShown = 0;
    int petsBackInPicture = 0;
    int petsBackShown = 0;
    int petsWalked = 0;
    int walkedChanged = 0;
    std::vector<Vec3f> petsReturned;
    std::vector<unsigned char> returnedShot;
    // The pause menu's four items, and the dimmed zoo beside each.
    std::vector<TovuTest::Rgb> menuItems;
    std::vector<TovuTest::Rgb> besideMenu;
    // What the program answered and printed, and what it left in the save folder.
    GameRunResult run;
    std::string playerNames;
    std::string savedZoo;
    bool settingsWritten = false;
    bool errorsWritten = false;
    std::string errors;
};

// The run's record while it runs: the frame hook and the clock are plain functions.
Seen* g_seen = nullptr;

Seen& Saw() { return *g_seen; }

// The local clock at the run's hour.
Timestamp TestClock() { return TodayAt(g_seen ? g_seen->hour : 12); }

CharacterGameObject* Character(const int id)
{
    return dynamic_cast<CharacterGameObject*>(Engine::Instance()->GetGameObject(id).GetPtr());
}

void PressRight(const bool down) { PressKey(SDLK_RIGHT, down); }

// The pixels of a 5 x 5 box round a window pixel that lie in the window.
std::vector<std::pair<int, int>> BoxAround(const std::pair<int, int>& at, const int width, const int height)
{
    std::vector<std::pair<int, int>> box;
    for (int row = at.second - 2; row <= at.second + 2; ++row) {
        for (int x = at.first - 2; x <= at.first + 2; ++x) {
            if (x >= 0 && x < width && row >= 0 && row < height) {
                box.emplace_back(x, row);
            }
        }
    }
    return box;
}

// The mean colour of a small box of the picture round a pixel.
TovuTest::Rgb MeanAround(const std::vector<unsigned char>& shot, const int width, const int height,
                         const std::pair<int, int>& at)
{
    const std::vector<std::pair<int, int>> box = BoxAround(at, width, height);
    TovuTest::Rgb sum = {};
    for (const auto& [x, row] : box) {
        const TovuTest::Rgb p = TovuTest::PixelAt(shot, width, x, row);
        sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
    }
    const int count = static_cast<int>(box.size());
    return count > 0 ? TovuTest::Rgb{sum.r / count, sum.g / count, sum.b / count} : sum;
}

int BrightnessAround(const std::vector<unsigned char>& shot, const int width, const int height,
                     const std::pair<int, int>& at)
{
    const TovuTest::Rgb mean = MeanAround(shot, width, height, at);
    return mean.r + mean.g + mean.b;
}

Patch Difference(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    Patch patch;
    TovuTest::Rgb sum = {};
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const TovuTest::Rgb p = TovuTest::PixelAt(with, width, x, row);
            const TovuTest::Rgb q = TovuTest::PixelAt(without, width, x, row);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                ++patch.count;
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
                patch.column += static_cast<float>(x);
                patch.row += static_cast<float>(row);
            }
        }
    }
    if (patch.count > 0) {
        patch.mean = {sum.r / patch.count, sum.g / patch.count, sum.b / patch.count};
        patch.column /= static_cast<float>(patch.count);
        patch.row /= static_cast<float>(patch.count);
    }
    return patch;
}

// The current frame drawn again with a game object of the yard filed in the hall meanwhile.
std::vector<unsigned char> DrawnWithout(const int id)
{
    Engine* engine = Engine::Instance();
    engine->SetGameObjectRoom(id, HALL);
    std::vector<unsigned char> shot = DrawnAgain();
    engine->SetGameObjectRoom(id, YARD);
    return shot;
}

// What a game object of the yard covers in the current frame.
Patch PictureOf(const int id) { return Difference(DrawnAgain(), DrawnWithout(id)); }

// What the zoo's sky covers in the current frame: it draws nothing for a camera id that names
// no camera.
Patch SkySeen()
{
    auto* sky = dynamic_cast<PetDayNightSky*>(Engine::Instance()->GetSky().GetPtr());
    if (!sky) {
        return {};
    }
    const std::vector<unsigned char> with = DrawnAgain();
    sky->SetViewCameraId(0);
    const std::vector<unsigned char> without = DrawnAgain();
    sky->SetViewCameraId(GetPetCamera(0)->GetId());
    return Difference(with, without);
}

// What of the current frame is the land round the yard, a part of the yard's scene: the pixels
// that change when it is lifted far out of sight.
Patch LandSeen()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    Room* yard = level ? level->GetRoom(YARD) : nullptr;
    auto* scene = yard ? dynamic_cast<SolidComposite*>(yard->GetScene().GetPtr()) : nullptr;
    for (int i = 0; scene && i < scene->GetNumChildren(); ++i) {
        SolidComponent* part = scene->GetChild(i).GetPtr();
        if (part->GetName() == "land-yard.leaf") {
            const std::vector<unsigned char> with = DrawnAgain();
            Orientation& placed = part->GetOrientation();
            placed.SetY(placed.GetY() + 1000.0f);
            const std::vector<unsigned char> without = DrawnAgain();
            placed.SetY(placed.GetY() - 1000.0f);
            return Difference(with, without);
        }
    }
    return {};
}

// The floor round character 1 measured on the current frame.
void MeasureShadow(CharacterGameObject& player)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    const std::vector<unsigned char> shot = DrawnAgain();
    const Vec3f feet = player.GetPosition();
    Saw().underPlayer = BrightnessAround(shot, width, height, PixelSeen(feet + Vec3f(0.0f, 0, 0.28f)));
    Saw().besidePlayer = BrightnessAround(shot, width, height, PixelSeen(feet + Vec3f(-1.6f, 0, 0.28f)));
}

// How many pixels of the box round a window pixel differ clearly between two pictures.
int ChangedAround(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const int width,
                  const int height, const std::pair<int, int>& at)
{
    int changed = 0;
    for (const auto& [x, row] : BoxAround(at, width, height)) {
        const TovuTest::Rgb p = TovuTest::PixelAt(a, width, x, row);
        const TovuTest::Rgb q = TovuTest::PixelAt(b, width, x, row);
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
    }
    return changed;
}

bool InPicture(const std::pair<int, int>& at)
{
    const Engine* engine = Engine::Instance();
    return at.first >= 2 && at.second >= 2 && at.first < engine->GetViewportWidth() - 2 &&
           at.second < engine->GetViewportHeight() - 2;
}

Pet* PetOf(const int id) { return dynamic_cast<Pet*>(Engine::Instance()->GetGameObject(id).GetPtr()); }

// The window pixel of a pet's body, a little above its feet (the smallest pet stands about
// half a unit high).
std::pair<int, int> PetPixel(Pet& pet)
{
    return PixelSeen(pet.GetOrientation()->GetVertex() + Vec3f(0, 0.25f, 0));
}

// Whether a tree's leaves, which reach about 2.4 out from its trunk, hide the pet from the
// camera above.
bool UnderLeaves(Pet& pet)
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), YARD)) {
        if (PetTree* tree = dynamic_cast<PetTree*>(object.GetPtr())) {
            Vec3f apart = pet.GetOrientation()->GetVertex() - tree->GetPosition();
            apart.y = 0.0f;
            if (apart.Length() < 2.6f) {
                return true;
            }
        }
    }
    return false;
}

// Counts the pets in the picture on the current frame, but those under a tree, and those of them
// whose picture changes where they stand when they alone are parked.
void MeasurePetsShown(int* inPicture, int* shown)
{
    const Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    const std::vector<unsigned char> shot = DrawnAgain();
    for (const int id : Saw().pets) {
        Pet* pet = PetOf(id);
        if (!pet || !InPicture(PetPixel(*pet)) || UnderLeaves(*pet)) {
            continue;
        }
        ++*inPicture;
        Engine::Instance()->SetGameObjectRoom(id, PARKING_ROOM);
        *shown += ChangedAround(shot, DrawnAgain(), width, height, PetPixel(*pet)) >= 5 ? 1 : 0;
        Engine::Instance()->SetGameObjectRoom(id, YARD);
    }
}

// The pets back in the yard where the zoo put them (parked, they did not move): those in the
// picture and shown there, where they are, and the picture.
void ReturnPets()
{
    FilePets(Saw().pets, YARD);
    MeasurePetsShown(&Saw().petsInPicture, &Saw().petsShown);
    for (const int id : Saw().pets) {
        Pet* pet = PetOf(id);
        Saw().petsReturned.push_back(pet ? pet->GetOrientation()->GetVertex() : Vec3f());
    }
    Saw().returnedShot = DrawnAgain();
}

// After 3 s back in the yard: the pets that walked out from under the trees, and whether the
// picture changed where they walked to; the pets then parked again.
void MeasurePetsWalked()
{
    MeasurePetsShown(&Saw().petsBackInPicture, &Saw().petsBackShown);
    const Engine* engine = Engine::Instance();
    const std::vector<unsigned char> shot = DrawnAgain();
    for (std::size_t i = 0; i < Saw().pets.size(); ++i) {
        Pet* pet = PetOf(Saw().pets[i]);
        if (!pet || (pet->GetOrientation()->GetVertex() - Saw().petsReturned[i]).Length() < 1.0f || UnderLeaves(*pet)) {
            continue;
        }
        ++Saw().petsWalked;
        const auto at = PetPixel(*pet);
        Saw().walkedChanged += InPicture(at) && ChangedAround(Saw().returnedShot, shot, engine->GetViewportWidth(),
                                                          engine->GetViewportHeight(), at) >= 5
                               ? 1
                               : 0;
    }
    FilePets(Saw().pets, PARKING_ROOM);
}

// The list colour a pixel shows, when it is bright and of one of the sign's colours; else -1.
int SignColourOf(const TovuTest::Rgb& p)
{
    const int top = std::max({p.r, p.g, p.b});
    if (top < 96) {
        return -1;
    }
    const Vec3f hue(static_cast<float>(p.r) / top, static_cast<float>(p.g) / top, static_cast<float>(p.b) / top);
    for (int i = 0; i < static_cast<int>(std::size(SIGN_COLOURS)); ++i) {
        if ((hue - SIGN_COLOURS[i]).Length() < 0.2f) {
            return i;
        }
    }
    return -1;
}

// The sign's colours on the current frame, over the part of the picture its box covers (kept
// inside the window).
void MeasureSign()
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    const std::vector<unsigned char> shot = DrawnAgain();
    const auto low = PixelSeen(SIGN_MIDDLE - Vec3f(SIGN_HALF_WIDTH, SIGN_HALF_HEIGHT, 0));
    const auto high = PixelSeen(SIGN_MIDDLE + Vec3f(SIGN_HALF_WIDTH, SIGN_HALF_HEIGHT, 0));
    std::vector<int> seen(std::size(SIGN_COLOURS), 0);
    for (int row = std::max(low.second, 0); row <= std::min(high.second, height - 1); ++row) {
        for (int x = std::max(low.first, 0); x <= std::min(high.first, width - 1); ++x) {
            const int colour = SignColourOf(TovuTest::PixelAt(shot, width, x, row));
            if (colour >= 0) {
                ++seen[colour];
            }
        }
    }
    // A colour counts when a few pixels show it, not a stray edge.
    Saw().signColours = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const int n) { return n >= 10; }));
}

// The pixel through the pane on the current frame, and drawn again with the sort scene filed
// out of the yard.
void MeasurePane()
{
    const int width = Engine::Instance()->GetViewportWidth();
    const auto pane = PixelSeen(PANE_MIDDLE);
    Saw().throughPane = TovuTest::PixelAt(DrawnAgain(), width, pane.first, pane.second);
    const int panes = SortScene::GetOrCreate(LevelServer::Instance()->GetCurrentLevel().GetPtr(), YARD)->GetId();
    Saw().behindPane = TovuTest::PixelAt(DrawnWithout(panes), width, pane.first, pane.second);
    const RCPtr<SolidComponent> glass = LoadSolidComponent(GLASS);
    if (const auto* decorator = dynamic_cast<AttribDecorator*>(glass.GetPtr())) {
        if (const auto* colour = dynamic_cast<ColourAttrib*>(decorator->GetAttrib().GetPtr())) {
            Saw().glass = colour->GetColour();
        }
    }
}

// The floor 1.6 to the avatar's left, on the current frame.
TovuTest::Rgb FloorBeside(CharacterGameObject& player)
{
    const Engine* engine = Engine::Instance();
    return MeanAround(DrawnAgain(), engine->GetViewportWidth(), engine->GetViewportHeight(),
                      PixelSeen(player.GetPosition() + Vec3f(-1.6f, 0, 0.28f)));
}

// The walking avatar's prints that lie more than 1 behind it: how many there are and how many
// show in the picture (the trail is drawn with the avatar), and how many unhidden prints lie
// off its way from the start.
void MeasurePrints(PetPlayer& player)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    const std::vector<unsigned char> with = DrawnAgain();
    const std::vector<unsigned char> without = DrawnWithout(player.GetId());
    const Vec3f at = player.GetPosition();
    for (int i = 0; i < FootprintTrail::PRINT_COUNT; ++i) {
        const Footprint& print = player.GetTrail().GetPrint(i);
        if (print.IsHidden()) {
            continue;
        }
        const Vec3f place = print.GetPlace().GetVertex();
        if (std::abs(place.z - START.z) > 0.3f || place.x < START.x - 0.1f || place.x > at.x + 0.1f) {
            ++Saw().printsAstray;
        }
        if (at.x - place.x < 1.0f || print.GetAlpha() < 0.5f) {
            continue;
        }
        ++Saw().printsBehind;
        const auto pixel = PixelSeen(place);
        int differing = 0;
        for (int row = pixel.second - 3; row <= pixel.second + 3; ++row) {
            for (int x = pixel.first - 3; x <= pixel.first + 3; ++x) {
                if (x >= 0 && x < width && row >= 0 && row < height) {
                    const TovuTest::Rgb p = TovuTest::PixelAt(with, width, x, row);
                    const TovuTest::Rgb q = TovuTest::PixelAt(without, width, x, row);
                    differing += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
                }
            }
        }
        Saw().printsShown += differing >= 3 ? 1 : 0;
    }
}

CrateSight LookAtCrate(PetPlayer& player)
{
    CrateSight sight;
    sight.carried = player.GetCarried() ? player.GetCarried()->GetId() : 0;
    sight.avatar = player.GetPosition();
    if (const RCPtr<PetTakeable> crate = Engine::Instance()->GetGameObjectAs<PetTakeable>(Saw().crate)) {
        sight.crate = crate->GetPosition();
    }
    sight.avatarPicture = PictureOf(player.GetId());
    sight.cratePicture = PictureOf(Saw().crate);
    return sight;
}

// What the zoo loaded that the run's probes and checks go by: the crate, and where the yard's
// doorway leads.
void NoteTheZoo()
{
    Engine* engine = Engine::Instance();
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    for (const auto& [id, object] : engine->GetGameObjectsInRoom(level->GetId(), YARD)) {
        if (auto* block = dynamic_cast<PetBlock*>(object.GetPtr()); block && block->GetTypeNameString() == CRATE_KIND) {
            Saw().crate = id;
            Saw().cratePlace = block->GetPosition();
        }
        if (const auto* portal = dynamic_cast<Portal*>(object.GetPtr())) {
            if (const RCPtr<GameObject> destination = engine->GetGameObjectAs<GameObject>(portal->GetDestinationId())) {
                Saw().portalRoom = destination->GetRoomId();
                Saw().portalArrival = destination->GetOrientation()->GetVertex();
            }
        }
    }
}

// After each frame, on the main thread: notes each state entered, and closes the game once the
// first room has been shown for a while (or when it never comes).
void AfterFrame()
{
    ++Saw().frames;
    const std::string state = CurrentStateName();
    if (Saw().states.empty() || Saw().states.back() != state) {
        Saw().states.push_back(state);
    }
    WalkIntoTheZoo(state);
    if ((state == "pet-main" || state == "pet-paused") && Saw().roomFrames < ROOM_FRAMES) {
        ++Saw().roomFrames;
        // The new profile named the player's record, so the quit has a game to save under it.
        if (Saw().roomFrames == ROOM_FRAMES) {
            // The saved zoo keeps the pets in the yard.
            FilePets(Saw().pets, YARD);
            std::raise(SIGTERM);
        }
    }
    if (Saw().mostFrames == 0) {
        Engine* engine = Engine::Instance();
        const RCPtr<EngineState> logo = engine->GetState("logo");
        const float logoFrames = (logo ? logo->GetTimeout() : 0.0f) * engine->GetConfigFloat("fixed_frame_rate");
        Saw().mostFrames = static_cast<int>(std::lround(logoFrames)) + FRAMES_AFTER_THE_LOGO;
    }
    if (Saw().frames >= Saw().mostFrames) {
        RequestQuit();
    }
    if (Saw().roomFrames == PETS_SEEN_FRAME) {
        Saw().petsHandledAtStart = IsTypeActivated("pet");
        Saw().crateHandledAtStart = IsTypeActivated(CRATE_KIND);
        Saw().pets = PetsInRoom(YARD);
        NoteTheZoo();
        FilePets(Saw().pets, PARKING_ROOM);
    }
    if (Saw().roomFrames == SKY_FRAME) {
        Saw().view = Engine::Instance()->GetViewportWidth() * Engine::Instance()->GetViewportHeight();
        Saw().noonSky = SkySeen();
    }
    if (Saw().roomFrames == STANDING_FRAME) {
        Saw().landLater = LandSeen();
        for (int id = 1; id <= CHARACTERS; ++id) {
            CharacterGameObject* character = Character(id);
            Saw().standing.push_back(character ? character->GetPosition() : Vec3f(0, -1000, 0));
            Saw().falling.push_back(character && character->IsFalling());
        }
        if (CharacterGameObject* player = Character(1)) {
            MeasureShadow(*player);
            MeasurePane();
        }
        PressRight(true);
    }
    if (Saw().roomFrames == RELEASE_FRAME) {
        PressRight(false);
    }
    PetPlayer* player = GetPlayerObject(0);
    if (!player) {
        return;
    }
    const int width = Engine::Instance()->GetViewportWidth();
    if (Saw().roomFrames > AT_CRATE_FRAME && Saw().roomFrames < DROPPED_FRAME - 30 && !Saw().dropPressed) {
        if (!TutorialBox::Instance()->IsVisible()) {
            if (player->GetCarried()) {
                Saw().carrying = LookAtCrate(*player);
                Saw().dropPressed = true;
            } else {
                Saw().liftPressed = true;
            }
        }
        TypeKey(SDLK_SPACE);
    }
    // The walk beside the avatar was the tutorial's walking step: the next step's hint it
    // brought is read out and closed, a Space press a frame, before the crate's top is clicked.
    if (Saw().roomFrames > STOPPED_FRAME && Saw().roomFrames < CRATE_WALK_FRAME &&
        TutorialBox::Instance()->IsVisible()) {
        TypeKey(SDLK_SPACE);
    }
    if (Saw().roomFrames > DROPPED_FRAME - 30 && Saw().roomFrames <= DROPPED_FRAME) {
        Saw().offTheCrateTop += player->IsFalling() || std::abs(player->GetPosition().y - 1.0f) > 0.001f ? 1 : 0;
    }
    switch (Saw().roomFrames) {
    case WELCOME_READ_FRAME: TypeKey(SDLK_SPACE); break;
    case ESCAPE_FRAME: {
        Saw().moved = player->GetPosition();
        const std::vector<unsigned char> shot = DrawnAgain();
        const auto yard = PixelSeen(START + YARD_SPOT);
        Saw().yard = TovuTest::PixelAt(shot, width, yard.first, yard.second);
        Saw().escButton = Average(PixelsOf(shot, width, Engine::Instance()->GetViewportHeight(), ESC_BUTTON_FACE));
        PressKey(SDLK_ESCAPE, true);
        PressKey(SDLK_ESCAPE, false);
        break;
    }
    case PAUSED_FRAME: {
        Saw().stateAfterEscape = state;
        const auto yard = PixelSeen(START + YARD_SPOT);
        // The rising hearts pass over everything: they go below the screen for the measure.
        PutStyleHeartsBelowTheScreen();
        const std::vector<unsigned char> shot = DrawnAgain();
        Saw().yardPaused = TovuTest::PixelAt(shot, width, yard.first, yard.second);
        const int height = Engine::Instance()->GetViewportHeight();
        for (int i = 0; i < 4; ++i) {
            // The picture's rows count from the bottom.
            const int y = height - 1 - TovuTest::MouseY(MENU_ROW + static_cast<float>(i) * MENU_ROW_SPACE, height);
            Saw().menuItems.push_back(TovuTest::PixelAt(shot, width, TovuTest::MouseX(MENU_ITEM_COLUMN, width), y));
            Saw().besideMenu.push_back(TovuTest::PixelAt(shot, width, TovuTest::MouseX(BESIDE_MENU_COLUMN, width), y));
        }
        // Onto the first item, back to the zoo, which sees the mouse there before the click.
        MoveMouseTo(13.0f, 6.0f);
        break;
    }
    case PAUSED_FRAME + 2:
        ClickCell(13.0f, 6.0f, true);
        ClickCell(13.0f, 6.0f, false);
        break;
    case PAUSED_FRAME + 5: {
        Saw().stateAfterClick = state;
        const auto yard = PixelSeen(START + YARD_SPOT);
        Saw().yardResumed = TovuTest::PixelAt(DrawnAgain(), width, yard.first, yard.second);
        break;
    }
    case WALK_FRAME:
        Saw().avatarColumnAtClick = PictureOf(player->GetId()).column;
        Saw().targetColumnAtClick = static_cast<float>(PixelSeen(WALK_TARGET).first);
        PressOver(WALK_TARGET, true);
        break;
    case WALK_RELEASE_FRAME: PressOver(WALK_TARGET, false); break;
    case PRINTS_FRAME: MeasurePrints(*player); break;
    case STOPPED_FRAME:
        Saw().stopped = player->GetPosition();
        Saw().destination = player->GetDestination();
        Saw().avatarColumnStopped = PictureOf(player->GetId()).column;
        Saw().targetColumnStopped = static_cast<float>(PixelSeen(WALK_TARGET).first);
        break;
    case CENTRED_FRAME: {
        Saw().stoppedLater = player->GetPosition();
        Saw().walkingLater = player->IsWalking();
        const Engine* engine = Engine::Instance();
        Saw().centred = PictureOf(player->GetId());
        Saw().centred.column = Saw().centred.column / static_cast<float>(engine->GetViewportWidth()) - 0.5f;
        Saw().centred.row = Saw().centred.row / static_cast<float>(engine->GetViewportHeight()) - 0.5f;
        Saw().noonFloor = FloorBeside(*player);
        Saw().hour = 0;
        break;
    }
    case MIDNIGHT_FRAME:
        Saw().midnightFloor = FloorBeside(*player);
        GetPetCamera(0)->SetLookUp(Engine::Instance()->GetConfigFloat("look-up"));
        break;
    case NIGHT_SKY_FRAME: Saw().nightSky = SkySeen(); break;
    case NOON_AGAIN_FRAME: Saw().hour = 12; break;
    case CRATE_WALK_FRAME: {
        // The middle of its top, 1 above its place.
        PressOver(Saw().cratePlace + Vec3f(0.0f, 1.0f, 0.0f), true);
        break;
    }
    case CRATE_WALK_RELEASE_FRAME: PressOver(player->GetDestination(), false); break;
    case AT_CRATE_FRAME:
        Saw().nearWhileLocked = player->GetNearObject() ? player->GetNearObject()->GetId() : 0;
        Saw().crateHandledAtCrate = IsTypeActivated(CRATE_KIND);
        // The tutorial's last step hands the crate out, after hearts this run does not earn.
        SetTypeActivated(CRATE_KIND);
        break;
    case AT_CRATE_FRAME + 1: Saw().nearAtCrate = player->GetNearObject() ? player->GetNearObject()->GetId() : 0; break;
    case DROPPED_FRAME: Saw().dropped = LookAtCrate(*player); break;
    case FAR_WALL_FRAME:
        player->SetOrientation(Orientation(BEFORE_THE_FAR_WALL.x, BEFORE_THE_FAR_WALL.y, BEFORE_THE_FAR_WALL.z, 0, 0, 0));
        break;
    case SIGN_FRAME: MeasureSign(); break;
    case PETS_BACK_FRAME: ReturnPets(); break;
    case PETS_WALKED_FRAME: MeasurePetsWalked(); break;
    case PORTAL_FRAME: player->SetOrientation(Orientation(YARD_DOORWAY.x, YARD_DOORWAY.y, YARD_DOORWAY.z, 0, 0, 0)); break;
    case HALL_FRAME: {
        Saw().roomAfterPortal = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
        Saw().arrived = player->GetPosition();
        const auto floor = PixelSeen(Saw().arrived + Vec3f(2.5f, 0, 0));
        const std::vector<unsigned char> hall = DrawnAgain();
        Saw().hallFloor = TovuTest::PixelAt(hall, width, floor.first, floor.second);
        const int height = Engine::Instance()->GetViewportHeight();
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                const TovuTest::Rgb p = TovuTest::PixelAt(hall, width, x, row);
                if (row >= height * 4 / 5) {
                    ++Saw().hallTopPixels;
                    Saw().hallTopBlack += p.r + p.g + p.b < 40 ? 1 : 0;
                }
                Saw().hallPetals += p.r > 150 && p.b > p.g + 40 && p.r > p.g + 60 ? 1 : 0;
            }
        }
        break;
    }
    default: break;
    }
}

// The "add-pet" entries of a zoo's text: all of them, or those of one room when one is given.
int PetEntries(const std::string& zoo, const int room = -1)
{
    int pets = 0;
    for (std::size_t at = zoo.find("\nadd-pet\n"); at != std::string::npos; at = zoo.find("\nadd-pet\n", at + 1)) {
        if (room < 0) {
            ++pets;
            continue;
        }
        // The entry's first value, past its comment lines, is its room.
        std::istringstream entry(zoo.substr(at + std::string("\nadd-pet\n").size()));
        std::string line;
        while (std::getline(entry, line) && line.rfind("//", 0) == 0) {
        }
        pets += line == std::to_string(room) ? 1 : 0;
    }
    return pets;
}

std::string Described(const Patch& p)
{
    return std::to_string(p.count) + " pixels of " + std::to_string(p.mean.r) + " " + std::to_string(p.mean.g) + " " +
           std::to_string(p.mean.b);
}

std::string Described(const TovuTest::Rgb& p)
{
    return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b);
}

} // namespace

// The program as a new player starts it, run once for all the checks below: shipped data in
// ./data/, a save folder whose settings ask for a window; from the title's start button, the
// menu and a new profile through the game start into play in the yard, the pause and back,
// through the doorway into the hall, and a termination signal that saves the game.
class GameRun : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_seen = std::make_unique<Seen>();
        g_seen = s_seen.get();
        {
            const TempDir save;
            const ScopedEnv saveDir("TOVU_SAVE_DIR", std::getenv("TOVU_SAVE_DIR"));
            const ScopedClock clock(&TestClock);
            s_seen->run = RunNewGame(save, &AfterFrame);
            s_seen->playerNames = save.Read("playernames.cfg");
            s_seen->savedZoo = save.Read("BOB.tovu2");
            s_seen->settingsWritten = std::filesystem::exists(save.Path() / "gs.cfg");
            s_seen->errorsWritten = std::filesystem::exists(save.Path() / "errors.txt");
            s_seen->errors = s_seen->errorsWritten ? save.Read("errors.txt") : "";
        }
        g_seen = nullptr;
        std::ifstream shipped(std::string(TOVU_BUILD_DATA_DIR) + "/level0.tovu2");
        s_shippedZoo.assign(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>());
    }
    static void TearDownTestSuite() { s_seen.reset(); }

    // What the run saw.
    static const Seen& Run() { return *s_seen; }
    // The first zoo a new game plays, as shipped.
    static const std::string& ShippedZoo() { return s_shippedZoo; }

private:
    static inline std::unique_ptr<Seen> s_seen;
    static inline std::string s_shippedZoo;
};

TEST_F(GameRun, PassesFromTheLogoThroughANewProfileIntoPlayThePauseAndBack)
{
    EXPECT_EQ(Run().run.status, 0) << Run().run.out << Run().run.err;
    EXPECT_EQ(Run().states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                      "pet-start", "pet-main", "pet-paused", "pet-main"}))
        << Run().run.out;
    EXPECT_EQ(Run().playerNames, "// File version\n11\n\n1\nBOB\n" + std::to_string(MadeNameMark("BOB")) + "\n")
        << "the new profile, as it was typed, made by the player";
    EXPECT_EQ(Run().roomFrames, ROOM_FRAMES);
}

// The avatar has landed at its start on the floor and stands there, a darker patch under it.
TEST_F(GameRun, TheAvatarLandsAtItsStartAndStandsInItsShadow)
{
    ASSERT_EQ(Run().standing.size(), static_cast<std::size_t>(CHARACTERS));
    for (int i = 0; i < CHARACTERS; ++i) {
        EXPECT_NEAR(Run().standing[i].y, 0.0f, 0.01f) << "character " << i + 1;
        EXPECT_FALSE(Run().falling[i]) << "character " << i + 1;
    }
    EXPECT_NEAR(Run().standing[0].x, START.x, 0.01f);
    EXPECT_NEAR(Run().standing[0].z, START.z, 0.01f);
    EXPECT_LT(Run().underPlayer * 10, Run().besidePlayer * 9)
        << "in the shadow " << Run().underPlayer << ", beside it " << Run().besidePlayer;
}

// A second of the right arrow moved nobody: the arrow keys do nothing in play.
TEST_F(GameRun, TheArrowKeysMoveNobodyInPlay)
{
    ASSERT_FALSE(Run().standing.empty());
    EXPECT_NEAR((Run().moved - Run().standing[0]).Length(), 0.0f, 0.01f);
}

// The Esc button's face shows top left, no part of the yard.
TEST_F(GameRun, TheEscButtonShowsTopLeftInPlay)
{
    const TovuTest::Rgb& esc = Run().escButton;
    const TovuTest::Rgb& yard = Run().yard;
    EXPECT_TRUE(IsButtonFace(esc)) << Described(esc);
    EXPECT_GT(std::abs(esc.r - yard.r) + std::abs(esc.g - yard.g) + std::abs(esc.b - yard.b), 30) << Described(esc);
}

// Escape paused: the same pixel of the yard darker in red and green, its blue kept. (Bright room
// light saturates before the tint, so red and green drop by less than half.)
TEST_F(GameRun, EscapePausesOverTheYardDimmedInRedAndGreen)
{
    const TovuTest::Rgb& yard = Run().yard;
    const TovuTest::Rgb& paused = Run().yardPaused;
    EXPECT_EQ(Run().stateAfterEscape, "pet-paused");
    const std::string pixels = Described(yard) + " paused " + Described(paused);
    EXPECT_LT(paused.r, yard.r - 8) << pixels;
    EXPECT_LT(paused.g, yard.g - 8) << pixels;
    EXPECT_NEAR(paused.b, yard.b, 2) << pixels;
}

// The four buttons stand in a column over the dimmed zoo: a button's face in each row, the zoo
// beside it.
TEST_F(GameRun, ThePauseMenusButtonsStandInAColumnOverTheZoo)
{
    ASSERT_EQ(Run().menuItems.size(), 4u);
    ASSERT_EQ(Run().besideMenu.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const TovuTest::Rgb& item = Run().menuItems[static_cast<size_t>(i)];
        const TovuTest::Rgb& beside = Run().besideMenu[static_cast<size_t>(i)];
        EXPECT_TRUE(TovuTest::IsButtonFace(item)) << i << ": " << Described(item);
        EXPECT_FALSE(TovuTest::IsButtonFace(beside)) << i << ": " << Described(beside);
    }
}

// The pause menu's first button brought play back, the yard as bright as before.
TEST_F(GameRun, ThePauseMenusFirstButtonBringsPlayBack)
{
    EXPECT_EQ(Run().stateAfterClick, "pet-main");
    EXPECT_NEAR(Run().yardResumed.r, Run().yard.r, 2);
    EXPECT_NEAR(Run().yardResumed.g, Run().yard.g, 2);
}

// The zoo's pets were in the yard and showed in the picture where they stood; then they walked,
// and the picture changed where they went. (The rabbit by the flower bed stands beyond the view
// by the crate.)
TEST_F(GameRun, TheZoosPetsShowWhereTheyStandAndWhereTheyWalk)
{
    ASSERT_FALSE(ShippedZoo().empty()) << TOVU_BUILD_DATA_DIR;
    EXPECT_EQ(Run().pets.size(), static_cast<std::size_t>(PetEntries(ShippedZoo(), YARD)));
    EXPECT_GE(Run().petsInPicture, 4);
    EXPECT_EQ(Run().petsShown, Run().petsInPicture);
    EXPECT_GE(Run().petsBackInPicture, 4);
    EXPECT_EQ(Run().petsBackShown, Run().petsBackInPicture);
    EXPECT_GE(Run().petsWalked, 2);
    EXPECT_EQ(Run().walkedChanged, Run().petsWalked) << "of " << Run().petsWalked << " walked";
}

// Play opened looking up into the noon sky: the day box over most of the view; once the gaze was
// down, beyond the yard: the green land round the zoo.
TEST_F(GameRun, PlayOpensIntoTheNoonSkyAndLowersItsGazeToTheLandBeyond)
{
    const int view = Run().view;
    const Patch& noon = Run().noonSky;
    const Patch& later = Run().landLater;
    EXPECT_GT(noon.count, view / 2) << Described(noon);
    EXPECT_GT(noon.mean.r + noon.mean.g + noon.mean.b, 3 * 150) << Described(noon);
    EXPECT_GT(noon.mean.b, noon.mean.r) << Described(noon);
    EXPECT_GT(later.count, 0) << Described(later);
    EXPECT_LT(later.count, view / 2) << Described(later);
    EXPECT_GT(later.mean.g, later.mean.r) << Described(later);
    EXPECT_GT(later.mean.g, later.mean.b) << Described(later);
}

// The click walked the avatar to the point and it stopped there.
TEST_F(GameRun, AClickOnTheFloorWalksTheAvatarThereAndItStops)
{
    EXPECT_NEAR(Run().destination.x, WALK_TARGET.x, 0.3f);
    EXPECT_NEAR(Run().destination.z, WALK_TARGET.z, 0.3f);
    EXPECT_LE(Vec3f(Run().stopped.x - Run().destination.x, 0, Run().stopped.z - Run().destination.z).Length(), 0.5f);
    EXPECT_NEAR((Run().stoppedLater - Run().stopped).Length(), 0.0f, 0.01f);
    EXPECT_FALSE(Run().walkingLater);
}

// In the picture the avatar moved to the clicked point, and the camera brought it back to the
// view's middle.
TEST_F(GameRun, TheWalkingAvatarReachesThePointInThePictureAndTheCameraCentresIt)
{
    const Seen& s = Run();
    EXPECT_GT(std::abs(s.targetColumnAtClick - s.avatarColumnAtClick), 40.0f);
    EXPECT_LT(std::abs(s.targetColumnStopped - s.avatarColumnStopped) * 2,
              std::abs(s.targetColumnAtClick - s.avatarColumnAtClick))
        << s.avatarColumnAtClick << " to " << s.targetColumnAtClick << ", stopped " << s.avatarColumnStopped << " at "
        << s.targetColumnStopped;
    EXPECT_GT(s.centred.count, 100);
    EXPECT_LT(std::abs(s.centred.column), 0.05f) << s.centred.column << " " << s.centred.row;
    EXPECT_LT(std::abs(s.centred.row), 0.15f) << s.centred.column << " " << s.centred.row;
}

// The walk leaves prints on its way, shown behind the avatar, and none off it.
TEST_F(GameRun, TheWalkLeavesPrintsOnItsWayOnly)
{
    EXPECT_GE(Run().printsBehind, 3);
    EXPECT_EQ(Run().printsShown, Run().printsBehind);
    EXPECT_EQ(Run().printsAstray, 0);
}

// At midnight the floor is darker in red and green, its blue kept, and the night box shows when
// the camera looks up.
TEST_F(GameRun, MidnightDarkensTheFloorAndShowsTheNightSky)
{
    const TovuTest::Rgb& noon = Run().noonFloor;
    const TovuTest::Rgb& midnight = Run().midnightFloor;
    const std::string floors = Described(noon) + " at midnight " + Described(midnight);
    EXPECT_LT(midnight.r * 10, noon.r * 7) << floors;
    EXPECT_LT(midnight.g * 10, noon.g * 7) << floors;
    EXPECT_NEAR(midnight.b, noon.b, 3) << floors;
    const Patch& night = Run().nightSky;
    EXPECT_GT(night.count, Run().view / 2) << Described(night);
    EXPECT_LT(night.mean.r + night.mean.g + night.mean.b, 3 * 80) << Described(night);
    EXPECT_GT(night.mean.b, night.mean.r) << Described(night);
}

// A new game hands out no kind of item: the tutorial's awards do; till then the crate is not
// the avatar's near object.
TEST_F(GameRun, ANewGameHandsOutNoKindOfItem)
{
    EXPECT_FALSE(Run().petsHandledAtStart);
    EXPECT_FALSE(Run().crateHandledAtStart);
    EXPECT_FALSE(Run().crateHandledAtCrate);
    EXPECT_EQ(Run().nearWhileLocked, 0);
}

// Walked into the crate, the avatar has it as its near object; Space lifted it into the
// avatar's arms, at its side: level with its body, beside it in the picture.
TEST_F(GameRun, SpaceLiftsTheCrateTheAvatarWalkedIntoAboveIt)
{
    ASSERT_NE(Run().crate, 0) << "the zoo's crate";
    EXPECT_EQ(Run().nearAtCrate, Run().crate);
    EXPECT_TRUE(Run().liftPressed);
    const CrateSight& carrying = Run().carrying;
    EXPECT_EQ(carrying.carried, Run().crate);
    EXPECT_GT(carrying.crate.y, carrying.avatar.y + 0.2f);
    EXPECT_LT(carrying.crate.y, carrying.avatar.y + 1.0f);
    EXPECT_GT(carrying.cratePicture.count, 100);
    EXPECT_GT(std::abs(carrying.cratePicture.column - carrying.avatarPicture.column), 20.0f)
        << "crate " << carrying.cratePicture.column << ", avatar " << carrying.avatarPicture.column;
}

// The next Space dropped the crate, and the avatar stands on its top, a second later too.
TEST_F(GameRun, TheNextSpaceDropsTheCrateAndTheAvatarStandsOnIt)
{
    const CrateSight& dropped = Run().dropped;
    EXPECT_TRUE(Run().dropPressed);
    EXPECT_EQ(dropped.carried, 0);
    EXPECT_NEAR(dropped.crate.y, 0.0f, 0.01f);
    EXPECT_EQ(Run().offTheCrateTop, 0) << "frames of the last second";
    EXPECT_GT(dropped.cratePicture.count, 100);
    EXPECT_LT(dropped.cratePicture.row, dropped.avatarPicture.row)
        << "crate " << dropped.cratePicture.row << ", avatar " << dropped.avatarPicture.row;
}

// The sign shows the colours of its list over the far wall.
TEST_F(GameRun, TheSignShowsTheColoursOfItsListOverTheFarWall) { EXPECT_GE(Run().signColours, 5); }

// Through the pane the floor is seen blended with the glass by the glass's alpha (half and half):
// neither colour.
TEST_F(GameRun, ThroughThePaneTheFloorBlendsWithTheGlass)
{
    const TovuTest::Rgb& through = Run().throughPane;
    const TovuTest::Rgb& behind = Run().behindPane;
    const Colour& glass = Run().glass;
    ASSERT_GT(glass.a, 0.0f) << GLASS;
    const auto blend = [&glass](const float part, const int floor) {
        return glass.a * std::round(part * 255.0f) + (1.0f - glass.a) * static_cast<float>(floor);
    };
    EXPECT_NEAR(through.r, blend(glass.r, behind.r), 4);
    EXPECT_NEAR(through.g, blend(glass.g, behind.g), 4);
    EXPECT_NEAR(through.b, blend(glass.b, behind.b), 4);
    EXPECT_GT(std::abs(through.r - behind.r) + std::abs(through.b - behind.b), 40);
}

// Placed in the yard's doorway, character 1 went through: the portal's room is current and
// drawn, with character 1 at the destination on its wooden floor, not the yard's grass.
TEST_F(GameRun, TheYardsDoorwayLeadsIntoTheHall)
{
    EXPECT_EQ(Run().portalRoom, HALL) << "the doorway's destination";
    EXPECT_EQ(Run().roomAfterPortal, Run().portalRoom);
    EXPECT_NEAR((Run().arrived - Run().portalArrival).Length(), 0.0f, 0.1f);
    EXPECT_GT(Run().hallFloor.r, Run().hallFloor.g) << Described(Run().hallFloor);
}

// Over the hall's walls the sky, not a black void; on its wooden floor none of the garden's
// flowers.
TEST_F(GameRun, TheHallStandsUnderTheSkyWithNoGardenFlowersOnItsFloor)
{
    ASSERT_EQ(Run().roomAfterPortal, HALL);
    EXPECT_LT(Run().hallTopBlack, Run().hallTopPixels / 50) << Run().hallTopBlack << " of " << Run().hallTopPixels;
    EXPECT_LT(Run().hallPetals, 20);
}

// The run printed no error, read its data from the archive and wrote no error file.
TEST_F(GameRun, RunsFromTheArchiveWithoutAnError)
{
    EXPECT_EQ(ErrorLines(Run().run.out), std::vector<std::string>{});
    EXPECT_NE(Run().run.out.find("Glue file is enabled."), std::string::npos) << Run().run.out;
    EXPECT_FALSE(Run().errorsWritten) << Run().errors;
}

// The signal closed the program as the window's close does: the player's settings were written
// and the open game was saved, the zoo with its rooms, the avatar and all its pets.
TEST_F(GameRun, TheTerminationSignalSavesTheSettingsAndTheOpenZoo)
{
    ASSERT_FALSE(ShippedZoo().empty()) << TOVU_BUILD_DATA_DIR;
    const std::string& zoo = Run().savedZoo;
    EXPECT_TRUE(Run().settingsWritten) << "player settings written";
    EXPECT_NE(zoo.find("room1.room"), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("add-pet-player"), std::string::npos) << zoo;
    EXPECT_EQ(PetEntries(zoo), PetEntries(ShippedZoo())) << zoo;
}
