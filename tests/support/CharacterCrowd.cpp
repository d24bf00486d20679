#include "support/CharacterCrowd.h"

#include "core/File.h"
#include "core/Orientation.h"
#include "render/CharacterManager.h"
#include "runtime/DefaultSettings.h"
#include "scene/BasicShadow.h"
#include "scene/LoadSolidComponent.h"
#include "scene/SingleCompositeFactory.h"
#include "scene/SolidComponent.h"
#include "world/CharacterControl.h"
#include "world/CharacterGameObject.h"
#include "world/Level.h"
#include "world/LevelWorkerAddCharacters.h"
#include "world/Room.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Tovu;

namespace TovuTest
{

namespace
{

const char* const MESHES[] = {"player", "dino", "egg"};
// The grid: a square inside the room's bounds (x -19 to 19, z -19 to 12).
constexpr float GRID_SIDE = 27.0f;
constexpr float GRID_CENTRE_Z = -3.5f;
constexpr float WALK_SPEED = 3.0f;
constexpr float TURN_RATE = 40.0f;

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
    const float spacing = GRID_SIDE / static_cast<float>(columns);
    int i = 0;
    for (const RCPtr<GameObject>& object : level.GetGameObjects()) {
        auto* character = dynamic_cast<CharacterGameObject*>(object.GetPtr());
        if (!character) {
            continue;
        }
        const float x = -GRID_SIDE / 2.0f + spacing * (static_cast<float>(i % columns) + 0.5f);
        const float z = GRID_CENTRE_Z - GRID_SIDE / 2.0f + spacing * (static_cast<float>(i / columns) + 0.5f);
        character->SetOrientation(Orientation(x, height, z, 0, 0, 0));
        character->SetHeading(static_cast<float>(i * 37 % 360));
        character->SetFalling(false);
        character->SetVerticalSpeed(0.0f);
        character->SetSpeed(WALK_SPEED);
        character->SetTurnRate(i % 2 == 0 ? TURN_RATE : -TURN_RATE);
        character->ResetShadowAndCollision();
        ++i;
    }
}

} // namespace TovuTest
