// Clicks in the play view as a player makes them, on the shipped data and the real renderer, in a
// game started as a new player starts it: a quick click (press and release before the next
// frame) on a point of the ground walks the avatar there; then each object of the starting zoo
// that a click can pick (the avatar, the pets, the items) is drawn in turn at the view's middle
// and near each of its corners, and a click on the middle of what is drawn of it picks it, as
// it does for the avatar and each pet while the pets crowd round the avatar; last, the view from
// the camera's extremes by day and by night has no void below the horizon.
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "game/play/EsPetMain.h"
#include "support/GameRunInput.h"
#include "support/Mover.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetDayNightSky.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play at 30 a second: the avatar has landed and the camera settled by the first,
// when the quick click is made; the avatar has walked there by the second. The camera then
// follows a point that stays put, so that what moves in the picture moves alone, and has
// settled by the third, when the picks begin: two frames each, one to draw the object at its
// place, one to draw the press, after which the object the avatar took is looked at (while the
// button is held it stays taken) and the button released.
constexpr int STANDING_FRAME = 120;
constexpr int WALKED_FRAME = STANDING_FRAME + 60;
constexpr int PICKS_FRAME = WALKED_FRAME + 30;
constexpr int MOST_FRAMES = 1500;
// The ground point of the yard the quick click walks the avatar to.
const Vec3f WALK(2.0f, 0.0f, 10.5f);
// During the picks the camera looks at a point of the yard's open grass, where the five places
// are clear of the zoo's own objects; the avatar waits at the side.
const Vec3f LOOKED_AT(3.0f, 0.0f, 1.0f);
const Vec3f AVATAR_AWAY(-9.0f, 2.0f, 4.0f);
// Where the avatar stands while the camera's extremes are looked at: the yard's far corner.
const Vec3f YARD_CORNER(-9.0f, 2.0f, -9.0f);
// The view's middle and a place near each corner (fractions of the window, from the bottom
// left), clear of the counters, the Esc button and the row of heads-up buttons.
constexpr int PLACE_COUNT = 5;
constexpr float PLACES[PLACE_COUNT][2] = {{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.65f}, {0.64f, 0.52f}};
// The place of the cases where the pets stand round the avatar at the view's middle, two in
// front of it, one behind and one at each side (units from the avatar, the camera towards +z).
constexpr int CROWD = PLACE_COUNT;
const Vec3f CROWDING[] = {{0.5f, 0.0f, 0.6f}, {-0.5f, 0.0f, 0.6f}, {0.0f, 0.0f, -0.8f},
                          {0.8f, 0.0f, 0.0f}, {-0.8f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.3f}};

// A click to make: on the object drawn at a place.
struct Case {
    int id;
    int place;
};

struct Pick {
    int id = 0;
    std::string kind;
    int place = 0;
    int pixels = 0;
    int picked = -1;
};

struct Seen {
    Vec3f walkTo;
    Vec3f destination;
    Vec3f walked;
    std::vector<Pick> picks;
    // The black share of the view, low by day and night, then overhead by night and day.
    std::vector<float> black;
};

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;
std::vector<int> g_pickable;
std::vector<int> g_pets;
std::vector<Case> g_cases;
size_t g_case = 0;
bool g_placed = false;
bool g_clicked = false;
// Where the objects stood before they were moved for their cases.
std::map<int, Orientation> g_home;
// What the camera follows during the picks.
RCPtr<Mover> g_lookedAt;

int Width() { return Engine::Instance()->GetViewportWidth(); }
int Height() { return Engine::Instance()->GetViewportHeight(); }

// The ground point at height y drawn at the window pixel: the nearest found by Newton's steps
// from the camera's look-at point.
Vec3f PointAt(const std::pair<int, int>& pixel, const float y)
{
    const Vec3f at = GetPetCamera(0)->GetLookAt();
    Vec3f p(at.x, y, at.z);
    for (int step = 0; step < 12; ++step) {
        const auto f = PixelSeen(p);
        const auto fx = PixelSeen(p + Vec3f(0.1f, 0, 0));
        const auto fz = PixelSeen(p + Vec3f(0, 0, 0.1f));
        const float a = static_cast<float>(fx.first - f.first) / 0.1f;
        const float b = static_cast<float>(fz.first - f.first) / 0.1f;
        const float c = static_cast<float>(fx.second - f.second) / 0.1f;
        const float d = static_cast<float>(fz.second - f.second) / 0.1f;
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-3f) {
            break;
        }
        const float ex = static_cast<float>(pixel.first - f.first);
        const float ey = static_cast<float>(pixel.second - f.second);
        p.x += (d * ex - b * ey) / det;
        p.z += (a * ey - c * ex) / det;
    }
    return p;
}

std::pair<int, int> PlacePixel(const int place)
{
    return {static_cast<int>(PLACES[place][0] * static_cast<float>(Width())),
            static_cast<int>(PLACES[place][1] * static_cast<float>(Height()))};
}

std::string KindOf(const GameObject& object) { return typeid(object).name(); }

// The objects of the yard a click can pick: the avatar, the pets and the items (a fruit still
// on its tree is shaken down, not picked).
std::vector<int> Pickable()
{
    std::vector<int> ids;
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), 0)) {
        auto* o = dynamic_cast<VisibleGameObject*>(object.GetPtr());
        if (o && IsPickable(*o)) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Each object at each place, then the avatar and each pet in the crowd.
std::vector<Case> Cases(const std::vector<int>& pickable, const std::vector<int>& pets, const int avatar)
{
    std::vector<Case> cases;
    for (const int id : pickable) {
        for (int place = 0; place < PLACE_COUNT; ++place) {
            cases.push_back({id, place});
        }
    }
    cases.push_back({avatar, CROWD});
    for (const int pet : pets) {
        cases.push_back({pet, CROWD});
    }
    return cases;
}

// The pixels of the object itself in the current frame: those it covers, drawn without its
// shadow, which falls on what lies behind (and through a tree's shade darkens it unevenly).
std::vector<bool> DrawnOf(const int id)
{
    const RCPtr<VisibleGameObject> object = Engine::Instance()->GetGameObjectAs<VisibleGameObject>(id);
    const float shadow = object ? object->GetShadowSize() : 0.0f;
    if (object) {
        object->SetShadowSize(0.0f);
    }
    const std::vector<bool> covered = Covered(DrawnAgain(), id);
    if (object) {
        object->SetShadowSize(shadow);
    }
    return covered;
}

// The share of a picture's pixels that are black (each channel below 12): the void beyond the
// yard where nothing is drawn.
float BlackShare(const std::vector<unsigned char>& shot)
{
    size_t black = 0;
    for (size_t i = 0; i + 2 < shot.size(); i += 3) {
        black += shot[i] < 12 && shot[i + 1] < 12 && shot[i + 2] < 12 ? 1 : 0;
    }
    return shot.empty() ? 1.0f : static_cast<float>(black) / static_cast<float>(shot.size() / 3);
}

Tovu::Timestamp Noon() { return TodayAt(12); }
Tovu::Timestamp Midnight() { return TodayAt(0); }

// After the picks, the play camera at its two extremes over the avatar at the yard's corner, by
// day and by night: low (the usual view) at the first two measures, raised overhead (as while an
// item is positioned) at the last two; the clock is switched a few frames before each measure.
void HorizonStep()
{
    constexpr int LOW_DAY = 25;
    constexpr int LOW_NIGHT = LOW_DAY + 4;
    constexpr int HIGH_NIGHT = LOW_NIGHT + 15;
    constexpr int HIGH_DAY = HIGH_NIGHT + 4;
    static int frame = 0;
    ++frame;
    PetPlayer* avatar = GetPlayerObject(0);
    PetCamera* camera = GetPetCamera(0);
    if (frame == 1) {
        avatar->DropCarried();
        PutAt(*avatar, YARD_CORNER);
        camera->SetTarget(Engine::Instance()->GetGameObjectAs<GameObject>(avatar->GetId()));
        PetDayNightSky::SetClock(&Noon);
    }
    if (frame > LOW_NIGHT) {
        camera->SetOverhead(true);
    }
    if (frame == LOW_DAY - 3 || frame == HIGH_DAY - 3) {
        PetDayNightSky::SetClock(&Noon);
    } else if (frame == LOW_NIGHT - 3 || frame == HIGH_NIGHT - 3) {
        PetDayNightSky::SetClock(&Midnight);
    }
    if (frame == LOW_DAY || frame == LOW_NIGHT || frame == HIGH_NIGHT || frame == HIGH_DAY) {
        g_seen.black.push_back(BlackShare(DrawnAgain()));
    }
    if (frame == HIGH_DAY) {
        PetDayNightSky::SetClock(nullptr);
        RequestQuit();
    }
}

// An object back where it stood before its cases.
void PutHome(const int id)
{
    const auto home = g_home.find(id);
    const RCPtr<GameObject> object = Engine::Instance()->GetGameObjectAs<GameObject>(id);
    if (home != g_home.end() && object) {
        object->SetOrientation(home->second);
    }
}

// The object to its place for the case; the pets not in it parked, so that none walks into the
// picture, and the avatar out of the way unless it is in it. In the crowd the avatar stands at
// the view's middle with every pet round it.
void Arrange(const Case& c)
{
    Engine* engine = Engine::Instance();
    PetPlayer* avatar = GetPlayerObject(0);
    const bool crowd = c.place == CROWD;
    std::vector<int> inPlay = crowd ? g_pets : std::vector<int>{};
    if (!crowd && std::find(g_pets.begin(), g_pets.end(), c.id) != g_pets.end()) {
        inPlay.push_back(c.id);
    }
    FilePets(g_pets, PARKING_ROOM);
    FilePets(inPlay, 0);
    if (crowd) {
        const Vec3f middle = PointAt(PlacePixel(0), 0.0f);
        PutAt(*avatar, middle);
        for (size_t i = 0; i < g_pets.size(); ++i) {
            if (const RCPtr<GameObject> pet = engine->GetGameObjectAs<GameObject>(g_pets[i])) {
                PutAt(*pet, middle + CROWDING[i % std::size(CROWDING)]);
            }
        }
        return;
    }
    if (c.id != avatar->GetId()) {
        PutAt(*avatar, AVATAR_AWAY);
    }
    if (const RCPtr<GameObject> object = engine->GetGameObjectAs<GameObject>(c.id)) {
        const auto home = g_home.find(c.id);
        PutAt(*object, PointAt(PlacePixel(c.place), home != g_home.end() ? home->second.GetY() : 0.0f));
    }
}

// The object's pixels in the current frame, the middle of them clicked: the pixel of them nearest
// their mean. False when it shows too little to click.
bool ClickDrawn(const Case& c)
{
    Pick pick;
    pick.id = c.id;
    const RCPtr<GameObject> object = Engine::Instance()->GetGameObjectAs<GameObject>(c.id);
    pick.kind = object ? KindOf(*object) : "gone";
    pick.place = c.place;
    const auto middle = MiddleOf(DrawnOf(c.id), &pick.pixels);
    g_seen.picks.push_back(pick);
    if (pick.pixels == 0) {
        return false;
    }
    PressAtPixel(middle);
    return true;
}

// One step of the picks: the result of the click made last, then the click on the object of
// the current case (put at its place before the last frame), then the next case's object to
// its place, the last case's object back home when the next is another.
void PickStep()
{
    PetPlayer* avatar = GetPlayerObject(0);
    if (g_clicked) {
        GameObject* picked = avatar->GetDragObject();
        g_seen.picks.back().picked = picked ? picked->GetId() : 0;
        PressLeftButton(false);
        g_clicked = false;
        g_placed = false;
        ++g_case;
    } else if (g_placed) {
        g_clicked = ClickDrawn(g_cases[g_case]);
        if (g_clicked) {
            return;
        }
        g_placed = false;
        ++g_case;
    }
    // Holding nothing that the last click led the avatar to.
    avatar->DropCarried();
    avatar->SetUsedArtefact(nullptr);
    avatar->SetNearObject(nullptr);
    if (g_case > 0 && (g_case >= g_cases.size() || g_cases[g_case].id != g_cases[g_case - 1].id)) {
        PutHome(g_cases[g_case - 1].id);
    }
    if (g_case >= g_cases.size()) {
        // The saved zoo keeps its pets in the yard.
        FilePets(g_pets, 0);
        for (const int pet : g_pets) {
            PutHome(pet);
        }
        HorizonStep();
        return;
    }
    Arrange(g_cases[g_case]);
    g_placed = true;
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return;
    }
    // No hint opens over the view and takes the clicks, nor does the welcome, nor a task's text.
    QuietHints();
    if (g_playFrames == STANDING_FRAME) {
        g_seen.walkTo = WALK;
        // Press and release between two frames, as a 30 ms click falls at a few frames a second.
        PressOver(g_seen.walkTo, true);
        PressLeftButton(false);
    } else if (g_playFrames == STANDING_FRAME + 1) {
        g_seen.destination = avatar->GetDestination();
    } else if (g_playFrames == WALKED_FRAME) {
        g_seen.walked = avatar->GetPosition();
        g_pickable = Pickable();
        for (const int pet : PetsInRoom(0)) {
            if (std::find(g_pickable.begin(), g_pickable.end(), pet) != g_pickable.end()) {
                g_pets.push_back(pet);
            }
        }
        g_cases = Cases(g_pickable, g_pets, avatar->GetId());
        for (const int id : g_pickable) {
            if (const Orientation* o = Engine::Instance()->GetGameObjectAs<GameObject>(id)->GetOrientation()) {
                g_home[id] = *o;
            }
        }
        FilePets(g_pets, PARKING_ROOM);
        g_lookedAt = new Mover;
        PutAt(*g_lookedAt, LOOKED_AT);
        GetPetCamera(0)->SetTarget(RCPtr<GameObject>(g_lookedAt.GetPtr()));
    } else if (g_playFrames > WALKED_FRAME && g_playFrames >= PICKS_FRAME - 1) {
        PickStep();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(MouseClick, AQuickClickWalksTheAvatarAndAClickOnAnObjectPicksIt)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    PetDayNightSky::SetClock(nullptr);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_GE(g_playFrames, WALKED_FRAME) << run.out;

    // The quick click: the avatar took the point as its goal and walked there.
    EXPECT_LT((g_seen.destination - g_seen.walkTo).Length(), 0.3f);
    Vec3f off = g_seen.walked - g_seen.walkTo;
    off.y = 0.0f;
    EXPECT_LT(off.Length(), 1.0f) << "it stops within half a unit, turning as it comes";

    // Every pickable object of the yard (the avatar, the pets, the blocks, ramps, rocks, fences,
    // gates, the camera and the pencil) shows at each place, and so do the avatar and each pet in
    // the crowd; a click on the middle of what shows picks it.
    ASSERT_GE(g_pickable.size(), 5u);
    EXPECT_GE(g_pets.size(), 3u) << "pets to crowd the avatar";
    EXPECT_EQ(g_seen.picks.size(), g_cases.size());
    for (const Pick& pick : g_seen.picks) {
        const std::string where = pick.kind + " " + std::to_string(pick.id) +
                                  (pick.place == CROWD ? " in the crowd" : " at place " + std::to_string(pick.place));
        EXPECT_GT(pick.pixels, 30) << where;
        EXPECT_EQ(pick.picked, pick.id) << where << " (" << pick.pixels << " pixels)";
    }

    // Below the horizon the ground round the zoo, by day and by night, from the camera's lowest
    // and highest views: no void.
    ASSERT_EQ(g_seen.black.size(), 4u);
    for (size_t i = 0; i < g_seen.black.size(); ++i) {
        EXPECT_LT(g_seen.black[i], 0.02f) << (i == 0 || i == 3 ? "by day" : "by night") << (i < 2 ? ", low" : ", overhead");
    }
}
