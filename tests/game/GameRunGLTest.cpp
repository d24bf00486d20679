#include "core/Orientation.h"
#include "core/Timestamp.h"
#include "core/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/CellPixels.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/StyleHearts.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/CharacterGameObject.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/SortScene.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/Pet.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCamera.h"
#include "zoo/PetDayNightSky.h"
#include "zoo/PetPlayer.h"
#include "zoo/PetTakeable.h"
#include "zoo/PetTree.h"
#include "zoo/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>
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
// nobody in play). By the fourth the camera has sunk to its height and settled: Escape is
// pressed and released there, the pause measured at the fifth, once its buttons have slid into
// their column, and left by the first of them, play measured again five frames later.
constexpr int PETS_SEEN_FRAME = 1;
constexpr int SKY_FRAME = 10;
constexpr int STANDING_FRAME = 90;
constexpr int RELEASE_FRAME = 120;
constexpr int ESCAPE_FRAME = 170;
constexpr int PAUSED_FRAME = ESCAPE_FRAME + 14;
// The button is held over a floor point beside the avatar from the first frame below to the
// second; by the third the avatar has walked there and stopped, by the fourth the camera has
// caught up with it. There the clock turns to midnight, measured at the fifth, where the
// camera looks up again as at the start of play, into the night sky measured at the sixth; the
// clock turns back to noon at the seventh.
constexpr int WALK_FRAME = 195;
constexpr int WALK_RELEASE_FRAME = 198;
constexpr int PRINTS_FRAME = 212;
constexpr int STOPPED_FRAME = 230;
constexpr int CENTRED_FRAME = 255;
constexpr int MIDNIGHT_FRAME = 258;
constexpr int NIGHT_SKY_FRAME = 265;
constexpr int NOON_AGAIN_FRAME = 267;
// Once the gaze is down again, a floor point beyond the crate is clicked: the avatar walks into
// the crate and stays against it; there the crate's kind is handed out, as the tutorial's end
// would. From the next frame below the player presses Space, a press a
// frame: while a hint shows, the press reads it out and closes it; otherwise the first lifts
// the crate and the next drops it, a second before the last frame below.
constexpr int CRATE_WALK_FRAME = 335;
constexpr int CRATE_WALK_RELEASE_FRAME = 338;
constexpr int AT_CRATE_FRAME = 375;
constexpr int DROPPED_FRAME = 455;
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
// The first zoo's pets: five herbivores and an egg in the yard, a dinosaur in the hall.
constexpr int ZOO_PETS = 7;
constexpr int YARD_PETS = 6;
// Where a new game puts the avatar, where the click sends it (3 to its right), and the crate
// in the yard (the zoo's game object 110).
const Vec3f START(5, 0, 10);
const Vec3f WALK_TARGET(8, 0, 10);
constexpr int CRATE = 110;
const Vec3f CRATE_PLACE(5, 0, 6);
// A spot of the yard's grass beside the start, left of the pause menu's column.
const Vec3f YARD_SPOT(-6, 0, 0);
// The yard's doorway portal, and where its destination in the hall lies.
const Vec3f YARD_DOORWAY(-8, 0, -11);
const Vec3f HALL_ARRIVAL(0, 0, 3);
// Before the far wall, clear of the panes and the doorway.
const Vec3f BEFORE_THE_FAR_WALL(0, 0, -9);
// The sign above the yard's far wall: its middle, its half width and its height, and the
// colours of its list (the 3-D letters' list 1).
const Vec3f SIGN_MIDDLE(0, 3.65f, -11.9f);
constexpr float SIGN_HALF_WIDTH = 5.0f;
constexpr float SIGN_HALF_HEIGHT = 0.35f;
const Vec3f SIGN_COLOURS[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0.5f, 0}, {1, 0.5f, 1}};
// The glass panes' colour, unlit, at alpha 0.5, through which the foot of the right pane is
// seen (the camera looks down at the avatar's start, so the panes show at the top).
const TovuTest::Rgb GLASS = {153, 217, 255};
const Vec3f PANE_MIDDLE(6.5f, 0.4f, -7);
// The logo's 3 s at 30 frames a second and the level's load, with room to spare.
constexpr int MOST_FRAMES = 1500;
// The zoo's avatars: player 0's (id 1).
constexpr int CHARACTERS = 1;

// The hour of the local clock the zoo's sky reads.
int g_hour = 12;

// The local clock at that hour.
Timestamp TestClock() { return TodayAt(g_hour); }

// The pixels in which a picture differs from the same frame drawn without something: how many,
// their mean colour in the picture, and where they lie on average (rows from the bottom).
struct Patch {
    int count = 0;
    TovuTest::Rgb mean = {};
    float column = 0.0f;
    float row = 0.0f;
};

std::vector<std::string> g_states;
int g_frames = 0;
int g_roomFrames = 0;
// Where the characters stand at the standing frame, and where character 1 is when it is placed
// in the portal.
std::vector<Vec3f> g_standing;
std::vector<bool> g_falling;
Vec3f g_moved;
// The floor's brightness (r + g + b, averaged over a small box) just in front of character 1's
// feet, in its shadow, and a little to its left, out of it.
int g_underPlayer = 0;
int g_besidePlayer = 0;
// The sky over the yard at noon as play opens and once the gaze is down, and at midnight when
// the camera looks up again.
Patch g_noonSky;
Patch g_skyLater;
Patch g_nightSky;
// The floor beside the avatar at noon and at midnight, the camera in the same place.
TovuTest::Rgb g_noonFloor = {};
TovuTest::Rgb g_midnightFloor = {};
// The walk: the columns of the avatar and of the clicked point as the button is pressed and
// once the avatar stopped; where it stopped and its destination, and where it was shortly
// after; the prints lying behind it as it walks, how many of them show, and the unhidden
// prints that do not lie on its way.
float g_avatarColumnAtClick = 0.0f;
float g_targetColumnAtClick = 0.0f;
float g_avatarColumnStopped = 0.0f;
float g_targetColumnStopped = 0.0f;
Vec3f g_stopped;
Vec3f g_destination;
Vec3f g_stoppedLater;
bool g_walkingLater = true;
int g_printsBehind = 0;
int g_printsShown = 0;
int g_printsAstray = 0;
// The avatar's middle in the view once the camera caught up (column and row, as a fraction of
// the view from its middle), and how many pixels it covers.
Patch g_centred;
// The crate: the avatar's near object against it; what the avatar carries, where it and the
// crate are and what they cover in the picture, while carried and once dropped.
int g_nearAtCrate = 0;
// Whether the avatar could handle the kinds of item the tutorial hands out as play opens, and
// the crate's as the avatar reaches it; its near object then, before the crate is handed out.
int g_nearWhileLocked = 0;
bool g_petsHandledAtStart = true;
bool g_crateHandledAtStart = true;
bool g_crateHandledAtCrate = true;
struct CrateSight {
    int carried = -1;
    Vec3f avatar;
    Vec3f crate;
    Patch avatarPicture;
    Patch cratePicture;
};
CrateSight g_carrying;
CrateSight g_dropped;
bool g_liftPressed = false;
bool g_dropPressed = false;
// Of the second before the dropped frame, the frames in which the avatar was not standing on
// the crate's top.
int g_offTheCrateTop = 0;
// How many of the sign's list colours show in the sign's part of the picture.
int g_signColours = 0;
// The pixel through the pane, and the same pixel drawn without the room's sort scene.
TovuTest::Rgb g_throughPane = {};
TovuTest::Rgb g_behindPane = {};
// The room current at the hall frame, where character 1 is then, and the floor beside it.
int g_roomAfterPortal = -1;
Vec3f g_arrived;
TovuTest::Rgb g_hallFloor = {};
// The Esc button's face (top left), and a pixel of the yard beside the avatar in play, in the
// pause and back in play.
TovuTest::Rgb g_escButton = {};
TovuTest::Rgb g_yard = {};
TovuTest::Rgb g_yardPaused = {};
TovuTest::Rgb g_yardResumed = {};
std::string g_stateAfterEscape;
std::string g_stateAfterClick;
// The pets' ids, and how many of them were in the picture and showed there, where the zoo put
// them, and 3 s after their return to the yard; how many walked more than a step in those 3 s,
// and how many of those showed a changed picture where they walked to.
std::vector<int> g_pets;
int g_petsInPicture = 0;
int g_petsShown = 0;
int g_petsBackInPicture = 0;
int g_petsBackShown = 0;
int g_petsWalked = 0;
int g_walkedChanged = 0;
std::vector<Vec3f> g_petsReturned;
std::vector<unsigned char> g_returnedShot;
// The pause menu's four items, and the dimmed zoo beside each.
std::vector<TovuTest::Rgb> g_menuItems;
std::vector<TovuTest::Rgb> g_besideMenu;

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

// The floor round character 1 measured on the current frame.
void MeasureShadow(CharacterGameObject& player)
{
    const int width = Engine::Instance()->GetViewportWidth();
    const int height = Engine::Instance()->GetViewportHeight();
    const std::vector<unsigned char> shot = DrawnAgain();
    const Vec3f feet = player.GetPosition();
    g_underPlayer = BrightnessAround(shot, width, height, PixelSeen(feet + Vec3f(0.0f, 0, 0.28f)));
    g_besidePlayer = BrightnessAround(shot, width, height, PixelSeen(feet + Vec3f(-1.6f, 0, 0.28f)));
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
    for (const int id : g_pets) {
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
    FilePets(g_pets, YARD);
    MeasurePetsShown(&g_petsInPicture, &g_petsShown);
    for (const int id : g_pets) {
        Pet* pet = PetOf(id);
        g_petsReturned.push_back(pet ? pet->GetOrientation()->GetVertex() : Vec3f());
    }
    g_returnedShot = DrawnAgain();
}

// After 3 s back in the yard: the pets that walked out from under the trees, and whether the
// picture changed where they walked to; the pets then parked again.
void MeasurePetsWalked()
{
    MeasurePetsShown(&g_petsBackInPicture, &g_petsBackShown);
    const Engine* engine = Engine::Instance();
    const std::vector<unsigned char> shot = DrawnAgain();
    for (std::size_t i = 0; i < g_pets.size(); ++i) {
        Pet* pet = PetOf(g_pets[i]);
        if (!pet || (pet->GetOrientation()->GetVertex() - g_petsReturned[i]).Length() < 1.0f || UnderLeaves(*pet)) {
            continue;
        }
        ++g_petsWalked;
        const auto at = PetPixel(*pet);
        g_walkedChanged += InPicture(at) && ChangedAround(g_returnedShot, shot, engine->GetViewportWidth(),
                                                          engine->GetViewportHeight(), at) >= 5
                               ? 1
                               : 0;
    }
    FilePets(g_pets, PARKING_ROOM);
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
    g_signColours = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const int n) { return n >= 10; }));
}

// The pixel through the pane on the current frame, and drawn again with the sort scene filed
// out of the yard.
void MeasurePane()
{
    const int width = Engine::Instance()->GetViewportWidth();
    const auto pane = PixelSeen(PANE_MIDDLE);
    g_throughPane = TovuTest::PixelAt(DrawnAgain(), width, pane.first, pane.second);
    const int panes = SortScene::GetOrCreate(LevelServer::Instance()->GetCurrentLevel().GetPtr(), YARD)->GetId();
    g_behindPane = TovuTest::PixelAt(DrawnWithout(panes), width, pane.first, pane.second);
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
            ++g_printsAstray;
        }
        if (at.x - place.x < 1.0f || print.GetAlpha() < 0.5f) {
            continue;
        }
        ++g_printsBehind;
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
        g_printsShown += differing >= 3 ? 1 : 0;
    }
}

CrateSight LookAtCrate(PetPlayer& player)
{
    CrateSight sight;
    sight.carried = player.GetCarried() ? player.GetCarried()->GetId() : 0;
    sight.avatar = player.GetPosition();
    sight.crate = Engine::Instance()->GetGameObjectAs<PetTakeable>(CRATE)->GetPosition();
    sight.avatarPicture = PictureOf(player.GetId());
    sight.cratePicture = PictureOf(CRATE);
    return sight;
}

// After each frame, on the main thread: notes each state entered, and closes the game once the
// first room has been shown for a while (or when it never comes).
void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (g_states.empty() || g_states.back() != state) {
        g_states.push_back(state);
    }
    WalkIntoTheZoo(state);
    if ((state == "pet-main" || state == "pet-paused") && g_roomFrames < ROOM_FRAMES) {
        ++g_roomFrames;
        // The new profile named the player's record, so the quit has a game to save under it.
        if (g_roomFrames == ROOM_FRAMES) {
            // The saved zoo keeps the pets in the yard.
            FilePets(g_pets, YARD);
            std::raise(SIGTERM);
        }
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
    if (g_roomFrames == PETS_SEEN_FRAME) {
        g_petsHandledAtStart = IsTypeActivated("pet");
        g_crateHandledAtStart = IsTypeActivated("crate.comp");
        g_pets = PetsInRoom(YARD);
        FilePets(g_pets, PARKING_ROOM);
    }
    if (g_roomFrames == SKY_FRAME) {
        g_noonSky = SkySeen();
    }
    if (g_roomFrames == STANDING_FRAME) {
        g_skyLater = SkySeen();
        for (int id = 1; id <= CHARACTERS; ++id) {
            CharacterGameObject* character = Character(id);
            g_standing.push_back(character ? character->GetPosition() : Vec3f(0, -1000, 0));
            g_falling.push_back(character && character->IsFalling());
        }
        if (CharacterGameObject* player = Character(1)) {
            MeasureShadow(*player);
            MeasurePane();
        }
        PressRight(true);
    }
    if (g_roomFrames == RELEASE_FRAME) {
        PressRight(false);
    }
    PetPlayer* player = GetPlayerObject(0);
    if (!player) {
        return;
    }
    const int width = Engine::Instance()->GetViewportWidth();
    if (g_roomFrames > AT_CRATE_FRAME && g_roomFrames < DROPPED_FRAME - 30 && !g_dropPressed) {
        if (!TutorialBox::Instance()->IsVisible()) {
            if (player->GetCarried()) {
                g_carrying = LookAtCrate(*player);
                g_dropPressed = true;
            } else {
                g_liftPressed = true;
            }
        }
        TypeKey(SDLK_SPACE);
    }
    if (g_roomFrames > DROPPED_FRAME - 30 && g_roomFrames <= DROPPED_FRAME) {
        g_offTheCrateTop += player->IsFalling() || std::abs(player->GetPosition().y - 1.0f) > 0.001f ? 1 : 0;
    }
    switch (g_roomFrames) {
    case ESCAPE_FRAME: {
        g_moved = player->GetPosition();
        const std::vector<unsigned char> shot = DrawnAgain();
        const auto yard = PixelSeen(START + YARD_SPOT);
        g_yard = TovuTest::PixelAt(shot, width, yard.first, yard.second);
        g_escButton = Average(PixelsOf(shot, width, Engine::Instance()->GetViewportHeight(), ESC_BUTTON_FACE));
        PressKey(SDLK_ESCAPE, true);
        PressKey(SDLK_ESCAPE, false);
        break;
    }
    case PAUSED_FRAME: {
        g_stateAfterEscape = state;
        const auto yard = PixelSeen(START + YARD_SPOT);
        // The rising hearts pass over everything: they go below the screen for the measure.
        PutStyleHeartsBelowTheScreen();
        const std::vector<unsigned char> shot = DrawnAgain();
        g_yardPaused = TovuTest::PixelAt(shot, width, yard.first, yard.second);
        const int height = Engine::Instance()->GetViewportHeight();
        for (int i = 0; i < 4; ++i) {
            // The picture's rows count from the bottom.
            const int y = height - 1 - TovuTest::MouseY(MENU_ROW + static_cast<float>(i) * MENU_ROW_SPACE, height);
            g_menuItems.push_back(TovuTest::PixelAt(shot, width, TovuTest::MouseX(MENU_ITEM_COLUMN, width), y));
            g_besideMenu.push_back(TovuTest::PixelAt(shot, width, TovuTest::MouseX(BESIDE_MENU_COLUMN, width), y));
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
        g_stateAfterClick = state;
        const auto yard = PixelSeen(START + YARD_SPOT);
        g_yardResumed = TovuTest::PixelAt(DrawnAgain(), width, yard.first, yard.second);
        break;
    }
    case WALK_FRAME:
        g_avatarColumnAtClick = PictureOf(player->GetId()).column;
        g_targetColumnAtClick = static_cast<float>(PixelSeen(WALK_TARGET).first);
        PressOver(WALK_TARGET, true);
        break;
    case WALK_RELEASE_FRAME: PressOver(WALK_TARGET, false); break;
    case PRINTS_FRAME: MeasurePrints(*player); break;
    case STOPPED_FRAME:
        g_stopped = player->GetPosition();
        g_destination = player->GetDestination();
        g_avatarColumnStopped = PictureOf(player->GetId()).column;
        g_targetColumnStopped = static_cast<float>(PixelSeen(WALK_TARGET).first);
        break;
    case CENTRED_FRAME: {
        g_stoppedLater = player->GetPosition();
        g_walkingLater = player->IsWalking();
        const Engine* engine = Engine::Instance();
        g_centred = PictureOf(player->GetId());
        g_centred.column = g_centred.column / static_cast<float>(engine->GetViewportWidth()) - 0.5f;
        g_centred.row = g_centred.row / static_cast<float>(engine->GetViewportHeight()) - 0.5f;
        g_noonFloor = FloorBeside(*player);
        g_hour = 0;
        break;
    }
    case MIDNIGHT_FRAME:
        g_midnightFloor = FloorBeside(*player);
        GetPetCamera(0)->SetLookUp(Engine::Instance()->GetConfigFloat("look-up"));
        break;
    case NIGHT_SKY_FRAME: g_nightSky = SkySeen(); break;
    case NOON_AGAIN_FRAME: g_hour = 12; break;
    case CRATE_WALK_FRAME: {
        // Straight through the crate's middle, 3 beyond it.
        Vec3f way = CRATE_PLACE - player->GetPosition();
        way.y = 0;
        const Vec3f beyond = CRATE_PLACE + (3.0f / way.Length()) * way;
        PressOver(beyond, true);
        break;
    }
    case CRATE_WALK_RELEASE_FRAME: PressOver(player->GetDestination(), false); break;
    case AT_CRATE_FRAME:
        g_nearWhileLocked = player->GetNearObject() ? player->GetNearObject()->GetId() : 0;
        g_crateHandledAtCrate = IsTypeActivated("crate.comp");
        // The tutorial's last step hands the crate out, after hearts this run does not earn.
        SetTypeActivated("crate.comp");
        break;
    case AT_CRATE_FRAME + 1: g_nearAtCrate = player->GetNearObject() ? player->GetNearObject()->GetId() : 0; break;
    case DROPPED_FRAME: g_dropped = LookAtCrate(*player); break;
    case FAR_WALL_FRAME:
        player->SetOrientation(Orientation(BEFORE_THE_FAR_WALL.x, BEFORE_THE_FAR_WALL.y, BEFORE_THE_FAR_WALL.z, 0, 0, 0));
        break;
    case SIGN_FRAME: MeasureSign(); break;
    case PETS_BACK_FRAME: ReturnPets(); break;
    case PETS_WALKED_FRAME: MeasurePetsWalked(); break;
    case PORTAL_FRAME: player->SetOrientation(Orientation(YARD_DOORWAY.x, YARD_DOORWAY.y, YARD_DOORWAY.z, 0, 0, 0)); break;
    case HALL_FRAME: {
        g_roomAfterPortal = LevelServer::Instance()->GetCurrentLevel()->GetCurrentRoomId();
        g_arrived = player->GetPosition();
        const auto floor = PixelSeen(g_arrived + Vec3f(2.5f, 0, 0));
        g_hallFloor = TovuTest::PixelAt(DrawnAgain(), width, floor.first, floor.second);
        break;
    }
    default: break;
    }
}

} // namespace

// The program as a new player starts it: shipped data in ./data/, a save folder whose settings
// ask for a window; from the title's start button, the menu and a new profile through the game
// start into play in the yard, the pause and back, through the doorway into the hall, and a
// termination signal that saves the game.
TEST(GameRun, StartsThroughTheLogoTheLoadingAndTheTitleIntoPlayPausesAndQuitsCleanly)
{
    const TempDir save;
    PetDayNightSky::SetClock(&TestClock);
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    PetDayNightSky::SetClock(nullptr);
    const std::string& out = run.out;

    EXPECT_EQ(run.status, 0) << out << run.err;
    EXPECT_EQ(g_states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                  "pet-start", "pet-main", "pet-paused", "pet-main"}))
        << out;
    EXPECT_EQ(save.Read("playernames.cfg"), "// File version\n11\n\n1\nbob\n-1\n") << "the new profile";
    EXPECT_EQ(g_roomFrames, ROOM_FRAMES);

    // The avatar has landed at its start on the floor and stands there, a darker patch under it.
    ASSERT_EQ(g_standing.size(), static_cast<std::size_t>(CHARACTERS));
    for (int i = 0; i < CHARACTERS; ++i) {
        EXPECT_NEAR(g_standing[i].y, 0.0f, 0.01f) << "character " << i + 1;
        EXPECT_FALSE(g_falling[i]) << "character " << i + 1;
    }
    EXPECT_NEAR(g_standing[0].x, START.x, 0.01f);
    EXPECT_NEAR(g_standing[0].z, START.z, 0.01f);
    EXPECT_LT(g_underPlayer * 10, g_besidePlayer * 9) << "in the shadow " << g_underPlayer << ", beside it "
                                                      << g_besidePlayer;
    // A second of the right arrow moved nobody: the arrow keys do nothing in play.
    EXPECT_NEAR((g_moved - g_standing[0]).Length(), 0.0f, 0.01f);
    // The Esc button's face shows top left, no part of the yard; Escape paused: the same pixel
    // of the yard darker in red and green, its blue kept, and the menu's first button brought
    // play back.
    const std::string escFace = std::to_string(g_escButton.r) + " " + std::to_string(g_escButton.g) + " " +
                                std::to_string(g_escButton.b);
    EXPECT_TRUE(IsButtonFace(g_escButton)) << escFace;
    EXPECT_GT(std::abs(g_escButton.r - g_yard.r) + std::abs(g_escButton.g - g_yard.g) +
                  std::abs(g_escButton.b - g_yard.b),
              30)
        << escFace;
    EXPECT_EQ(g_stateAfterEscape, "pet-paused");
    // (Bright room light saturates before the tint, so red and green drop by less than half.)
    const std::string pixels = std::to_string(g_yard.r) + " " + std::to_string(g_yard.g) + " " +
                               std::to_string(g_yard.b) + " paused " + std::to_string(g_yardPaused.r) + " " +
                               std::to_string(g_yardPaused.g) + " " + std::to_string(g_yardPaused.b);
    EXPECT_LT(g_yardPaused.r, g_yard.r - 8) << pixels;
    EXPECT_LT(g_yardPaused.g, g_yard.g - 8) << pixels;
    EXPECT_NEAR(g_yardPaused.b, g_yard.b, 2) << pixels;
    // The four buttons stand in a column over the dimmed zoo: a button's face in each row, the
    // zoo beside it.
    ASSERT_EQ(g_menuItems.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const TovuTest::Rgb& item = g_menuItems[static_cast<size_t>(i)];
        const TovuTest::Rgb& beside = g_besideMenu[static_cast<size_t>(i)];
        EXPECT_TRUE(TovuTest::IsButtonFace(item)) << i << ": " << item.r << " " << item.g << " " << item.b;
        EXPECT_FALSE(TovuTest::IsButtonFace(beside)) << i << ": " << beside.r << " " << beside.g << " " << beside.b;
    }
    EXPECT_EQ(g_stateAfterClick, "pet-main");
    EXPECT_NEAR(g_yardResumed.r, g_yard.r, 2);
    EXPECT_NEAR(g_yardResumed.g, g_yard.g, 2);
    // The zoo's pets were in the yard and showed in the picture where they stood; then they
    // walked, and the picture changed where they went.
    // (The rabbit by the flower bed stands beyond the view by the crate.)
    EXPECT_EQ(g_pets.size(), static_cast<std::size_t>(YARD_PETS));
    EXPECT_GE(g_petsInPicture, 4);
    EXPECT_EQ(g_petsShown, g_petsInPicture);
    EXPECT_GE(g_petsBackInPicture, 4);
    EXPECT_EQ(g_petsBackShown, g_petsBackInPicture);
    EXPECT_GE(g_petsWalked, 2);
    EXPECT_EQ(g_walkedChanged, g_petsWalked) << "of " << g_petsWalked << " walked";
    // Play opened looking up into the noon sky: the day box over most of the view; once the
    // gaze was down, the box's lower half beyond the yard: the green land round the zoo.
    const int view = Engine::Instance()->GetViewportWidth() * Engine::Instance()->GetViewportHeight();
    const auto colour = [](const Patch& p) {
        return std::to_string(p.count) + " pixels of " + std::to_string(p.mean.r) + " " + std::to_string(p.mean.g) + " " +
               std::to_string(p.mean.b);
    };
    EXPECT_GT(g_noonSky.count, view / 2) << colour(g_noonSky);
    EXPECT_GT(g_noonSky.mean.r + g_noonSky.mean.g + g_noonSky.mean.b, 3 * 150) << colour(g_noonSky);
    EXPECT_GT(g_noonSky.mean.b, g_noonSky.mean.r) << colour(g_noonSky);
    EXPECT_GT(g_skyLater.count, 0) << colour(g_skyLater);
    EXPECT_LT(g_skyLater.count, view / 2) << colour(g_skyLater);
    EXPECT_GT(g_skyLater.mean.g, g_skyLater.mean.r) << colour(g_skyLater);
    EXPECT_GT(g_skyLater.mean.g, g_skyLater.mean.b) << colour(g_skyLater);
    // The click walked the avatar to the point and it stopped there, leaving prints on its way;
    // in the picture it moved to the point, and the camera brought it back to the view's middle.
    EXPECT_NEAR(g_destination.x, WALK_TARGET.x, 0.3f);
    EXPECT_NEAR(g_destination.z, WALK_TARGET.z, 0.3f);
    EXPECT_LE(Vec3f(g_stopped.x - g_destination.x, 0, g_stopped.z - g_destination.z).Length(), 0.5f);
    EXPECT_NEAR((g_stoppedLater - g_stopped).Length(), 0.0f, 0.01f);
    EXPECT_FALSE(g_walkingLater);
    EXPECT_GT(std::abs(g_targetColumnAtClick - g_avatarColumnAtClick), 40.0f);
    EXPECT_LT(std::abs(g_targetColumnStopped - g_avatarColumnStopped) * 2,
              std::abs(g_targetColumnAtClick - g_avatarColumnAtClick))
        << g_avatarColumnAtClick << " to " << g_targetColumnAtClick << ", stopped " << g_avatarColumnStopped << " at "
        << g_targetColumnStopped;
    EXPECT_GE(g_printsBehind, 3);
    EXPECT_EQ(g_printsShown, g_printsBehind);
    EXPECT_EQ(g_printsAstray, 0);
    EXPECT_GT(g_centred.count, 100);
    EXPECT_LT(std::abs(g_centred.column), 0.05f) << g_centred.column << " " << g_centred.row;
    EXPECT_LT(std::abs(g_centred.row), 0.15f) << g_centred.column << " " << g_centred.row;
    // At midnight the floor is darker in red and green, its blue kept, and the night box shows
    // when the camera looks up.
    const std::string floors = std::to_string(g_noonFloor.r) + " " + std::to_string(g_noonFloor.g) + " " +
                               std::to_string(g_noonFloor.b) + " at midnight " + std::to_string(g_midnightFloor.r) + " " +
                               std::to_string(g_midnightFloor.g) + " " + std::to_string(g_midnightFloor.b);
    EXPECT_LT(g_midnightFloor.r * 10, g_noonFloor.r * 7) << floors;
    EXPECT_LT(g_midnightFloor.g * 10, g_noonFloor.g * 7) << floors;
    EXPECT_NEAR(g_midnightFloor.b, g_noonFloor.b, 3) << floors;
    EXPECT_GT(g_nightSky.count, view / 2) << colour(g_nightSky);
    EXPECT_LT(g_nightSky.mean.r + g_nightSky.mean.g + g_nightSky.mean.b, 3 * 80) << colour(g_nightSky);
    EXPECT_GT(g_nightSky.mean.b, g_nightSky.mean.r) << colour(g_nightSky);
    // Walked into the crate, the avatar has it as its near object; Space lifted it above the
    // avatar, the next Space dropped it, and the avatar stands on its top, a second later too.
    EXPECT_EQ(g_nearAtCrate, CRATE);
    // A new game hands out no kind of item: the tutorial's awards do.
    EXPECT_FALSE(g_petsHandledAtStart);
    EXPECT_FALSE(g_crateHandledAtStart);
    EXPECT_FALSE(g_crateHandledAtCrate);
    EXPECT_EQ(g_nearWhileLocked, 0);
    EXPECT_TRUE(g_liftPressed);
    EXPECT_TRUE(g_dropPressed);
    EXPECT_EQ(g_carrying.carried, CRATE);
    EXPECT_NEAR(g_carrying.crate.y, g_carrying.avatar.y + 2.0f, 0.01f);
    EXPECT_GT(g_carrying.cratePicture.count, 100);
    EXPECT_GT(g_carrying.cratePicture.row, g_carrying.avatarPicture.row + 20.0f)
        << "crate " << g_carrying.cratePicture.row << ", avatar " << g_carrying.avatarPicture.row;
    EXPECT_EQ(g_dropped.carried, 0);
    EXPECT_NEAR(g_dropped.crate.y, 0.0f, 0.01f);
    EXPECT_EQ(g_offTheCrateTop, 0) << "frames of the last second";
    EXPECT_GT(g_dropped.cratePicture.count, 100);
    EXPECT_LT(g_dropped.cratePicture.row, g_dropped.avatarPicture.row)
        << "crate " << g_dropped.cratePicture.row << ", avatar " << g_dropped.avatarPicture.row;
    // The sign shows the colours of its list over the far wall.
    EXPECT_GE(g_signColours, 5);
    // Through the pane the floor is seen blended half and half with the glass: neither colour.
    const auto blend = [](const int glass, const int behind) { return (glass + behind) / 2; };
    EXPECT_NEAR(g_throughPane.r, blend(GLASS.r, g_behindPane.r), 4);
    EXPECT_NEAR(g_throughPane.g, blend(GLASS.g, g_behindPane.g), 4);
    EXPECT_NEAR(g_throughPane.b, blend(GLASS.b, g_behindPane.b), 4);
    EXPECT_GT(std::abs(g_throughPane.r - g_behindPane.r) + std::abs(g_throughPane.b - g_behindPane.b), 40);
    // Placed in the yard's doorway, character 1 went through: the hall is current and drawn,
    // with character 1 at the destination on its wooden floor, not the yard's grass.
    EXPECT_EQ(g_roomAfterPortal, HALL);
    EXPECT_NEAR((g_arrived - HALL_ARRIVAL).Length(), 0.0f, 0.1f);
    EXPECT_GT(g_hallFloor.r, g_hallFloor.g) << g_hallFloor.r << " " << g_hallFloor.g << " " << g_hallFloor.b;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
    EXPECT_NE(out.find("Glue file is enabled."), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(save.Path() / "gs.cfg")) << "player settings written";
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "errors.txt")) << save.Read("errors.txt");
    // The signal closed the program as the window's close does, and the open game was saved: the
    // zoo with its rooms and the avatar.
    const std::string zoo = save.Read("bob.tovu2");
    EXPECT_NE(zoo.find("room1.room"), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("add-pet-player"), std::string::npos) << zoo;
    std::size_t pets = 0;
    for (std::size_t at = zoo.find("\nadd-pet\n"); at != std::string::npos; at = zoo.find("\nadd-pet\n", at + 1)) {
        ++pets;
    }
    EXPECT_EQ(pets, static_cast<std::size_t>(ZOO_PETS)) << zoo;
}
