/*
 * Sets up a small zoo for tests from files it generates: a crate, a floor, a room and a level with
 * an avatar. SetUp writes the shared files and builds the HUD; LoadZoo, or LoadZooFile for a whole
 * level text, then fills the member level, which Frame and AddToRoom need. TearDown empties the
 * engine, the level server and the HUD singletons so that one test's objects don't reach the next.
 */
#include "support/ZooFixture.h"

#include "core/maths/Orientation.h"
#include "game/play/GameTypes.h"
#include "runtime/Engine.h"
#include "support/HudTesting.h"
#include "support/RoomFiles.h"
#include "support/TestFont.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace Tovu;

namespace TovuTest
{

namespace
{

constexpr float FLOOR_HALF_SIDE = 30.0f;

} // namespace

std::vector<LeafVertex> UnitCube()
{
    // x and z run from -0.5 to 0.5 but y from 0 to 1, so the cube stands on its origin.
    const float lo = -0.5f;
    const float hi = 0.5f;
    const LeafVertex c[8] = {{lo, 0, lo, 0, 0}, {hi, 0, lo, 1, 0}, {hi, 0, hi, 1, 1}, {lo, 0, hi, 0, 1},
                             {lo, 1, lo, 0, 0}, {hi, 1, lo, 1, 0}, {hi, 1, hi, 1, 1}, {lo, 1, hi, 0, 1}};
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    std::vector<LeafVertex> out;
    for (const auto& f : faces) {
        // Splits the face's four corners into the triangles 0-1-2 and 0-2-3, so six faces give 36
        // vertices.
        for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            out.push_back(c[i]);
        }
    }
    return out;
}

std::string UnitCubeLeaf()
{
    LeafSpec cube;
    cube.vertices = UnitCube();
    return LeafFile(cube, false);
}

void ZooTest::SetUp()
{
    // The base's set-up runs first and its tear-down last, so the steps between can use what it
    // provides.
    TimedSceneTest::SetUp();
    RegisterGameTypes();
    ClearActivatedTypes();
    std::string console;
    ASSERT_TRUE(LoadFaceFontOnce(m_dir, &console)) << console;
    WriteHudFiles(m_dir);
    ASSERT_TRUE(HudMenu::Instance()->Build());
    ASSERT_TRUE(TutorialBox::Instance()->Load());
    TutorialBox::Instance()->Unlock();
    TutorialBox::Instance()->Clear();
    Write("crate.leaf", UnitCubeLeaf());
    Write("crate.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    LeafSpec floor;
    for (const LeafVertex& v : FloorSquare()) {
        floor.vertices.push_back({v.x * FLOOR_HALF_SIDE, v.y, v.z * FLOOR_HALF_SIDE, v.u, v.v});
    }
    Write("zoo-floor.leaf", LeafFile(floor, false));
    Write("zoo-floor.comp", CompFile({{"zoo-floor.leaf", {0, 0, 0, 0, 0, 0}}}));
    Write("room.lite", LightingFile());
    Write("out.room", "1\nroom.lite\nzoo-floor.comp\n1\n0\n");
}

void ZooTest::TearDown()
{
    // Objects, cached levels and the level pointer are let go before the base tears down.
    Engine::Instance()->ClearGameObjects();
    LevelServer::Instance()->ClearCache();
    level = nullptr;
    ClearActivatedTypes();
    HudMenu::Instance()->Clear();
    TutorialBox::Instance()->Clear();
    TimedSceneTest::TearDown();
}

void ZooTest::LoadZoo(const std::string& entries, const int version)
{
    // The rooms, the avatar, and each entry of the extra lines.
    int count = 2;
    std::istringstream lines(entries);
    for (std::string line; std::getline(lines, line);) {
        for (const char* entry : {"game_objects", "add-pet", "pet-food", "add-task", "pet-house"}) {
            // A line counts only when it is exactly one of the keywords: entries with one add-pet
            // line and one pet-food line give 2 + 2 = 4, the number written after the version.
            count += line == entry ? 1 : 0;
        }
    }
    LoadZooFile(std::to_string(version) + "\n" + std::to_string(count) + "\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\n" + entries);
}

void ZooTest::LoadZooFile(const std::string& text)
{
    Write("zoo.lvl", text);
    // zoo.lvl is rewritten for each load under the same name, so the factory's state and the
    // cached levels of an earlier load are dropped first.
    LevelServer::Instance()->ResetFactory();
    LevelServer::Instance()->ClearCache();
    int answer = LevelFactory::STEP_MORE;
    // Loading goes in steps; an answer other than STEP_MORE ends the loop.
    while (answer == LevelFactory::STEP_MORE) {
        answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
    }
    ASSERT_EQ(answer, LevelFactory::STEP_DONE);
    level = LevelServer::Instance()->GetCurrentLevel();
    ASSERT_TRUE(level);
    level->SetCurrentRoom(0);
    ASSERT_NE(Avatar(), nullptr);
    // As a new game files it.
    Engine::Instance()->SetGameObjectRoom(Avatar()->GetId(), 0);
    Avatar()->SetOrientation(Orientation());
}

void ZooTest::Frame(const double dt)
{
    Step(dt);
    Engine* engine = Engine::Instance();
    // A copy of the room's objects with counted pointers: an Update may add or remove objects
    // without upsetting the walk or freeing one still to come.
    std::vector<RCPtr<GameObject>> objects;
    for (const auto& [id, recipient] : engine->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        if (auto* object = dynamic_cast<GameObject*>(recipient.GetPtr())) {
            objects.push_back(object);
        }
    }
    for (const RCPtr<GameObject>& object : objects) {
        // An earlier Update in this frame may have removed this object or put another under its
        // id; it is then skipped.
        if (engine->GetGameObject(object->GetId()).GetPtr() != object.GetPtr()) {
            continue;
        }
        if (auto* visible = dynamic_cast<VisibleGameObject*>(object.GetPtr())) {
            visible->RecalcCollisionVolume();
        }
        object->Update();
    }
}

void ZooTest::AddToRoom(const RCPtr<PetTakeable>& item, const int id, const float x, const float y, const float z)
{
    item->SetId(id);
    item->SetRoomId(0);
    item->SetOrientation(Orientation(x, y, z, 0, 0, 0));
    level->AddGameObject(RCPtr<GameObject>(item.GetPtr()));
}

std::string ZooTest::BlockEntry(const int id, const float x, const float y, const float z, const float yRot)
{
    // The six numbers are the position and then the turns, of which only the middle one is set;
    // to_string writes 1.5 as 1.500000.
    return GameObjectEntry(id, "pet-block", 0,
                           std::to_string(x) + "\n" + std::to_string(y) + "\n" + std::to_string(z) + "\n0\n" +
                               std::to_string(yRot) + "\n0\n// Solid name\ncrate.comp\n");
}

PetPlayer* ZooTest::Avatar() const { return GetPlayerObject(0); }


} // namespace TovuTest
