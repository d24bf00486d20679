#include "support/CharacterCrowd.h"

#include "core/maths/Angle.h"
#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "render/models/CharacterManager.h"
#include "runtime/DefaultSettings.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/solids/SolidComponent.h"
#include "world/characters/CharacterControl.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "world/levels/Room.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Tovu;

namespace TovuTest
{

namespace
{

const char* const MESHES[] = {"player", "dino", "egg"};
// The grid: a square of points a fixed step apart round the middle of the room's floor (x and
// z -12 to 12), so that a crowd of any size stands as densely, its area growing with its count;
// each character walks a circle round its point. 100 of them keep to the floor: one past its
// edge would fall for ever, its collision sphere widening with its speed until it gathered the
// whole crowd.
constexpr float GRID_SPACING = 1.8f;
constexpr float WALK_SPEED = 3.0f;
constexpr float TURN_RATE = 90.0f;
constexpr float CIRCLE_RADIUS = WALK_SPEED / (TURN_RATE * PI_OVER_180);

} // namespace

bool LoadCrowdData(const std::string& dataFolder)
{
    File::SetRoot(dataFolder, "/");
    RegisterDefaultSettings();
    RegisterSceneComponentTypes();
    if (!CharacterManager::Instance()->Load("charlist.txt")) {
        std::fputs("No character list in the built data.\n", stderr);
        return false;
    }
    if (!BasicShadow::LoadConfig()) {
        std::fputs("No shadow texture in the built data.\n", stderr);
        return false;
    }
    return CharacterControl::LoadConfig();
}

RCPtr<Level> MakeCrowdLevel(const int count)
{
    RCPtr<Level> level = new Level;
    RCPtr<Room> room = new Room(0);
    if (!room->Load("room1.room")) {
        std::fputs("The first room does not load.\n", stderr);
        return nullptr;
    }
    level->AddRoom(room);
    LevelWorkerAddCharacters characters;
    for (int i = 0; i < count; ++i) {
        characters.AddName(MESHES[i % 3]);
    }
    characters.AddToLevel(level.GetPtr(), nullptr);
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        if (auto* character = dynamic_cast<CharacterGameObject*>(object.GetPtr())) {
            character->SetCollisionSolid(LoadSolidComponent("coll_hex2.leaf"));
        }
    }
    SpreadCrowd(*level, 0.0f);
    return level;
}

void SpreadCrowd(Level& level, const float height)
{
    const int count = static_cast<int>(level.GetGameObjects().size());
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    const int rows = (count + columns - 1) / columns;
    int i = 0;
    for (const RCPtr<GameObject>& object : level.GetGameObjects()) {
        auto* character = dynamic_cast<CharacterGameObject*>(object.GetPtr());
        if (!character) {
            continue;
        }
        const float x = GRID_SPACING * (static_cast<float>(i % columns) - static_cast<float>(columns - 1) / 2.0f);
        const float z = GRID_SPACING * (static_cast<float>(i / columns) - static_cast<float>(rows - 1) / 2.0f);
        // Walking along (sin h, cos h) and turning at w, it circles the point (cos h, -sin h)
        // times speed over w (in radians) from where it starts: that point is its grid point.
        const float heading = static_cast<float>(i * 37 % 360);
        const float turn = i % 2 == 0 ? TURN_RATE : -TURN_RATE;
        const float radius = turn > 0.0f ? CIRCLE_RADIUS : -CIRCLE_RADIUS;
        const float h = heading * PI_OVER_180;
        character->SetOrientation(Orientation(x - radius * std::cos(h), height, z + radius * std::sin(h), 0, 0, 0));
        character->SetHeading(heading);
        character->SetFalling(false);
        character->SetVerticalSpeed(0.0f);
        character->SetSpeed(WALK_SPEED);
        character->SetTurnRate(turn);
        character->ResetShadowAndCollision();
        ++i;
    }
}

} // namespace TovuTest
