#pragma once

// A zoo of two rooms, each a floor at height 0 from -30 to 30 on x and z, loaded through the level server, with player 0's avatar (id 1) in
// room 0, the zoo's types registered, the activated types, the action menu and the hint box
// empty, and a 1 x 1 x 1 crate solid ("crate.comp", its floor at height 0) to build items of.

#include "core/base/RCPtr.h"
#include "support/SceneFixtures.h"
#include "world/levels/Level.h"

#include <string>
#include <vector>

namespace Tovu
{
class PetPlayer;
class PetTakeable;
} // namespace Tovu

namespace TovuTest
{

// The triangles of the 1 x 1 x 1 cube standing on y = 0 round the origin, facing out.
std::vector<LeafVertex> UnitCube();
// A text leaf of that cube.
std::string UnitCubeLeaf();

class ZooTest : public TimedSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the zoo with these extra level-file entries ("game_objects", "add-pet", "pet-food",
    // "add-task" and "pet-house" ones) from a file of that version; the avatar stands at (0, 0, 0).
    void LoadZoo(const std::string& entries = "", int version = 11);
    // Loads the zoo of this whole level file, as LoadZoo does.
    void LoadZooFile(const std::string& text);
    // One frame of dt: every object of the current room (the avatar first) updated as play
    // does, without the collision pass.
    void Frame(double dt = 0.03333);
    // The item filed in room 0 of the zoo under the id, at the place.
    void AddToRoom(const Tovu::RCPtr<Tovu::PetTakeable>& item, int id, float x, float y, float z);
    // A "pet-block" entry of the crate at (x, y, z), turned yRot.
    static std::string BlockEntry(int id, float x, float y, float z, float yRot = 0.0f);

    Tovu::PetPlayer* Avatar() const;

    Tovu::RCPtr<Tovu::Level> level;
};

} // namespace TovuTest
