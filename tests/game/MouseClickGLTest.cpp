// Clicks in the play view as a player makes them, on the shipped data and the real renderer, in a
// game started as a new player starts it: a quick click (press and release before the next
// frame) on a point of the ground walks the avatar there; then each kind of object of the
// starting zoo that a click can pick (the avatar, a pet, the items) is drawn in turn at the
// view's middle and near each of its corners, and a click on the middle of what is drawn of it
// picks it; last, the view from the camera's extremes by day and by night has no void below the
// horizon.
#include "core/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "game/EsPetMain.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCamera.h"
#include "zoo/PetDayNightSky.h"
#include "zoo/PetPlayer.h"
#include "zoo/PetPlayerInfo.h"
#include "zoo/PetTakeable.h"
#include "zoo/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play at 30 a second: the avatar has landed and the camera settled by the first,
// when the quick click is made; the avatar has walked there by the second. The camera then
// follows a tree that stays put, so that what moves in the picture moves alone, and has
// settled by the third, when the picks begin: two frames each, one to draw the object at its
// place, one to draw the press, after which the object the avatar took is looked at (while the
// button is held it stays taken) and the button released.
constexpr int STANDING_FRAME = 120;
constexpr int WALKED_FRAME = STANDING_FRAME + 60;
constexpr int PICKS_FRAME = WALKED_FRAME + 30;
constexpr int MOST_FRAMES = 1500;
// The ground point of the yard the quick click walks the avatar to.
const Vec3f WALK(2.0f, 0.0f, 10.5f);
// During the picks the camera looks at a pet parked out of the room (neither drawn nor moved) at
// the yard's middle; the avatar waits at the side.
const Vec3f LOOKED_AT(0.0f, 0.0f, 0.0f);
const Vec3f AVATAR_AWAY(-9.0f, 2.0f, 4.0f);
// Where the avatar stands while the camera's extremes are looked at: the yard's far corner.
const Vec3f YARD_CORNER(-9.0f, 2.0f, -9.0f);
// The view's middle and a place near each corner (fractions of the window, from the bottom
// left), clear of the counters, the Esc button and the row of heads-up buttons.
constexpr float PLACES[5][2] = {{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.65f}, {0.64f, 0.52f}};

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
size_t g_case = 0;
bool g_clicked = false;
int g_parked = 0;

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

void Put(GameObject& object, const Vec3f& at)
{
    const Orientation* now = object.GetOrientation();
    Orientation o = now ? *now : Orientation();
    o.SetX(at.x);
    o.SetZ(at.z);
    object.SetOrientation(o);
    if (auto* avatar = dynamic_cast<PetPlayer*>(&object)) {
        avatar->SetDestination(at);
    }
}

std::string KindOf(const GameObject& object) { return typeid(object).name(); }

// The objects of the yard a click can pick, one of each kind: the avatar, a pet and each kind
// of item (a fruit still on its tree is shaken down, not picked).
std::vector<int> Pickable()
{
    std::vector<int> ids;
    std::set<std::string> kinds;
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), 0)) {
        auto* o = dynamic_cast<VisibleGameObject*>(object.GetPtr());
        if (o && IsPickable(*o) && kinds.insert(KindOf(*o)).second) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Whether a pixel only darkened when the object was there: its shadow on what lies behind.
bool Shadowed(const unsigned char* with, const unsigned char* without)
{
    float ratios[3];
    for (int c = 0; c < 3; ++c) {
        if (without[c] < 24 || with[c] > without[c] + 4) {
            return false;
        }
        ratios[c] = static_cast<float>(with[c]) / static_cast<float>(without[c]);
    }
    const float low = std::min({ratios[0], ratios[1], ratios[2]});
    const float high = std::max({ratios[0], ratios[1], ratios[2]});
    return high < 0.97f && high - low < 0.08f;
}

// The pixels of the object itself in the current frame: those it covers, less its shadow.
std::vector<bool> DrawnOf(const int id)
{
    const std::vector<unsigned char> with = DrawnAgain();
    std::vector<unsigned char> without;
    std::vector<bool> covered = Covered(with, id, &without);
    for (size_t i = 0; i < covered.size(); ++i) {
        covered[i] = covered[i] && !Shadowed(&with[3 * i], &without[3 * i]);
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
        Put(*avatar, YARD_CORNER);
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
        // The saved zoo keeps its pet in the yard.
        FilePets({g_parked}, 0);
        RequestQuit();
    }
}

// One step of the picks: the result of the click made last, then the click on the object of
// the current case (drawn at its place since the last frame), then the next case's object to
// its place.
void PickStep()
{
    Engine* engine = Engine::Instance();
    PetPlayer* avatar = GetPlayerObject(0);
    const size_t cases = g_pickable.size() * 5;
    if (g_clicked) {
        GameObject* picked = avatar->GetDragObject();
        g_seen.picks.back().picked = picked ? picked->GetId() : 0;
        PressLeftButton(false);
        g_clicked = false;
        ++g_case;
    } else if (g_case >= cases) {
        HorizonStep();
        return;
    } else if (g_case > 0 || g_playFrames > PICKS_FRAME) {
        // The object is at its place: click the middle of what is drawn of it.
        const int id = g_pickable[g_case / 5];
        const std::vector<bool> covered = DrawnOf(id);
        long sx = 0;
        long sy = 0;
        int n = 0;
        for (size_t i = 0; i < covered.size(); ++i) {
            if (covered[i]) {
                sx += static_cast<long>(i % static_cast<size_t>(Width()));
                sy += static_cast<long>(i / static_cast<size_t>(Width()));
                ++n;
            }
        }
        Pick pick;
        pick.id = id;
        const RCPtr<GameObject> object = engine->GetGameObjectAs<GameObject>(id);
        pick.kind = object ? KindOf(*object) : "gone";
        pick.place = static_cast<int>(g_case % 5);
        pick.pixels = n;
        g_seen.picks.push_back(pick);
        if (n == 0) {
            ++g_case;
        } else {
            // The covered pixel nearest the middle of them all.
            const float mx = static_cast<float>(sx) / static_cast<float>(n);
            const float my = static_cast<float>(sy) / static_cast<float>(n);
            size_t best = 0;
            float bestDistance = 1e9f;
            for (size_t i = 0; i < covered.size(); ++i) {
                if (covered[i]) {
                    const float dx = static_cast<float>(i % static_cast<size_t>(Width())) - mx;
                    const float dy = static_cast<float>(i / static_cast<size_t>(Width())) - my;
                    if (dx * dx + dy * dy < bestDistance) {
                        bestDistance = dx * dx + dy * dy;
                        best = i;
                    }
                }
            }
            MoveMouseToPixel(static_cast<int>(best % static_cast<size_t>(Width())),
                             static_cast<int>(best / static_cast<size_t>(Width())));
            PressLeftButton(true);
            g_clicked = true;
            return;
        }
    }
    if (g_case >= cases) {
        HorizonStep();
        return;
    }
    // The next case's object to its place, the avatar out of the way unless it is the one, and
    // holding nothing that the last click led it to.
    avatar->DropCarried();
    avatar->SetUsedArtefact(nullptr);
    avatar->SetNearObject(nullptr);
    const int id = g_pickable[g_case / 5];
    if (id != avatar->GetId()) {
        Put(*avatar, AVATAR_AWAY);
    }
    if (const RCPtr<GameObject> object = engine->GetGameObjectAs<GameObject>(id)) {
        const Orientation* o = object->GetOrientation();
        Put(*object, PointAt(PlacePixel(static_cast<int>(g_case % 5)), o ? o->GetY() : 0.0f));
    }
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return;
    }
    if (g_playFrames == 1) {
        // No hint opens over the view and takes the clicks.
        if (PetPlayerInfo* record = GetPetPlayerInfo(0)) {
            for (int i = 0; i < 100; ++i) {
                record->SetTutorialFlag(i);
            }
        }
    }
    // Nor does the welcome, nor a task's text.
    TutorialBox::Instance()->Clear();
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
        // The last pet of the yard, not one of those picked, holds the camera still.
        const std::vector<int> pets = PetsInRoom(0);
        if (!pets.empty() && std::find(g_pickable.begin(), g_pickable.end(), pets.back()) == g_pickable.end()) {
            const RCPtr<GameObject> pet = Engine::Instance()->GetGameObjectAs<GameObject>(pets.back());
            Put(*pet, LOOKED_AT);
            FilePets({pets.back()}, PARKING_ROOM);
            g_parked = pets.back();
            GetPetCamera(0)->SetTarget(pet);
        }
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

    // Every kind of pickable object at each place it could be drawn at, picked by a click on its
    // middle; the avatar, a pet and at least two kinds of item drawn at all five places. (Some
    // items do not stay where they are put, or show too little there to click.)
    ASSERT_GE(g_pickable.size(), 5u);
    EXPECT_NE(g_parked, 0) << "a pet to hold the camera";
    EXPECT_EQ(g_seen.picks.size(), g_pickable.size() * 5);
    std::map<int, int> placesDrawn;
    for (const Pick& pick : g_seen.picks) {
        if (pick.pixels <= 30) {
            continue;
        }
        ++placesDrawn[pick.id];
        EXPECT_EQ(pick.picked, pick.id) << pick.kind << " " << pick.id << " at place " << pick.place << " ("
                                        << pick.pixels << " pixels)";
    }
    int everywhere = 0;
    std::string drawn;
    for (const auto& [id, places] : placesDrawn) {
        everywhere += places == 5 ? 1 : 0;
        drawn += " " + std::to_string(id) + ":" + std::to_string(places);
    }
    EXPECT_GE(everywhere, 4) << "object:places drawn" << drawn;

    // Below the horizon the ground round the zoo, by day and by night, from the camera's lowest
    // and highest views: no void.
    ASSERT_EQ(g_seen.black.size(), 4u);
    for (size_t i = 0; i < g_seen.black.size(); ++i) {
        EXPECT_LT(g_seen.black[i], 0.02f) << (i == 0 || i == 3 ? "by day" : "by night") << (i < 2 ? ", low" : ", overhead");
    }
}
