/*
 * Reads room, lighting and object files written to the test folder and checks what they put into a
 * Level, what lighting reaches the recorded GL calls and what is said when a file is cut short or
 * holds a bad number. A room file leads to a lighting file and a scene, and a failure in either
 * fails the room. Level workers follow the same path throughout: Load reads their entry, or
 * AddName fills it, and AddToLevel then acts on the level. A worker's rooms have to be added
 * before its characters if they are to have a room, since characters take the current one.
 */
#include "world/WorldTestObjects.h"

#include "render/models/Character.h"
#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "core/base/StringUtils.h"
#include "core/maths/BoundingSphere.h"
#include "core/messages/Message.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "world/levels/LevelWorkerAddRoom.h"
#include "world/levels/LevelWorkerGameObjects.h"
#include "world/levels/Room.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/objects/SingleGameObjectFactory.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

class RoomTest : public EngineTest
{
protected:
    // The two files that RoomFile names are written for every test, and the scene's component
    // types are registered because loading a room loads its scene as well.
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterSceneComponentTypes();
        Folder().Write("empty.comp", EmptyScene());
        Folder().Write("room.lite", LightingFile());
    }

    // The lines after the leading 1 are the lighting file, the scene, the indoors flag and the fog
    // density. The flag is text so that a test can pass unusual values.
    static std::string RoomFile(const std::string& indoors)
    {
        return "1\nroom.lite\nempty.comp\n" + indoors + "\n0.25\n";
    }
};

TEST_F(RoomTest, IndoorsFlagOneMeansOutdoors)
{
    // The flag reads the other way round from its name: 1 means outdoors, while 0 and 2 both give
    // an indoor room.
    const std::pair<const char*, bool> cases[] = {{"1", false}, {"0", true}, {"2", true}};
    for (const auto& [flag, indoors] : cases) {
        SCOPED_TRACE(flag);
        Folder().Write("flag.room", RoomFile(flag));
        Room room(0);
        ASSERT_TRUE(room.Load("flag.room"));
        EXPECT_EQ(room.IsIndoors(), indoors);
        EXPECT_FLOAT_EQ(room.GetFogDensity(), 0.25f);
        EXPECT_TRUE(room.GetScene());

        // Calls made while loading are dropped, so the count covers ApplyLighting alone. An
        // outdoor room passes no lighting of its own.
        gl->Clear();
        room.ApplyLighting();
        EXPECT_EQ(gl->Count("SetLighting"), indoors ? 1 : 0);
    }
}

TEST_F(RoomTest, LightingIsReadAndPassedWithoutAlphas)
{
    Folder().Write("in.room", RoomFile("0"));
    Room room(0);
    ASSERT_TRUE(room.Load("in.room"));
    gl->Clear();
    room.ApplyLighting();
    const auto calls = gl->Named("SetLighting");
    // One call carries nineteen numbers: four colours of four values and a direction of three.
    ASSERT_EQ(calls.size(), 1u);
    // Global ambient, ambient, diffuse, specular (alpha 1 each), then the direction.
    EXPECT_THAT(calls[0].args, ElementsAre(1, 1, 1, 1, 0.1f, 0.2f, 0.3f, 1, 0.4f, 0.5f, 0.6f, 1, 0.7f, 0.8f,
                                           0.9f, 1, 0, 1, 0));
}

TEST_F(RoomTest, ALightingFileCutShortFailsTheRoomWithBothMessages)
{
    // The first number is how many lines of the lighting file are kept. The messages show the
    // order of reading: global ambient, position, ambient, diffuse, specular. The position is thus
    // read second although it is passed to GL last.
    const std::pair<int, const char*> cases[] = {
        {2, "Failed to get global ambient light."}, {6, "Failed to get light position."},
        {9, "Failed to get ambient light value."},  {13, "Failed to get diffuse light value."},
        {17, "Failed to get specular light value."},
    };
    const std::vector<std::string> values = Split(LightingFile(), '\n');
    for (const auto& [kept, message] : cases) {
        SCOPED_TRACE(message);
        std::string cut;
        for (int i = 0; i < kept; ++i) {
            cut += values[i] + "\n";
        }
        // This replaces the complete lighting file from SetUp, which RoomFile names, so the room
        // itself is sound and its lighting is what fails.
        Folder().Write("room.lite", cut);
        Folder().Write("cut.room", RoomFile("0"));
        Room room(0);
        bool loaded = true;
        const auto lines = ConsoleOutput([&] { loaded = room.Load("cut.room"); });
        EXPECT_FALSE(loaded);
        EXPECT_THAT(lines, testing::Contains(message));
        // The lighting reports the missing value first and the room adds its own line after it, so
        // the general message comes last.
        EXPECT_EQ(lines.back(), "Failed to load lighting for room.");
    }
}

TEST_F(RoomTest, RoomFileErrors)
{
    // Reading stops at the first thing that is missing, so each body shows one message. A scene
    // that does not load fails at once, before the flag is looked for.
    const std::pair<std::string, const char*> cases[] = {
        {"1\n", "Expected lighting file name."},
        {"1\nroom.lite\n", "Expected composite scene name."},
        {"1\nroom.lite\nmissing.comp\n", "Failed to load scene."},
        {"1\nroom.lite\nempty.comp\n", "Expected indoors flag."},
        {"1\nroom.lite\nempty.comp\n1\n", "Expected fog density."},
    };
    for (const auto& [body, message] : cases) {
        SCOPED_TRACE(message);
        Folder().Write("bad.room", body);
        Room room(0);
        const auto lines = ConsoleOutput([&] { EXPECT_FALSE(room.Load("bad.room")); });
        EXPECT_EQ(lines.back(), message);
    }
}

TEST_F(RoomTest, AddRoomLoadsEachNameAndWithoutNamesAnEmptyRoom)
{
    Folder().Write("a.room", RoomFile("1"));
    Folder().Write("b.room", RoomFile("0"));
    Level level;
    LevelWorkerAddRoom rooms;
    rooms.AddName("a.room");
    rooms.AddName("some/dir/b.room");
    Folder().Write("some/dir/b.room", RoomFile("0"));
    ASSERT_TRUE(rooms.AddToLevel(&level, nullptr));
    EXPECT_EQ(level.GetRoomCount(), 2);
    // The room added last is current, here id 1, and its flag 0 makes it an indoor one.
    EXPECT_EQ(level.GetCurrentRoomId(), 1);
    EXPECT_TRUE(level.IsCurrentRoomIndoors());

    // Saved without directories.
    File out(true, File::IMPL_STD);
    // The path already leads into the test folder, so the data root is not to be put in front of
    // it.
    ASSERT_TRUE(out.OpenWrite(Folder().File("rooms.txt"), 11, {.useRoot = false}));
    ASSERT_TRUE(rooms.Save(&out));
    ASSERT_TRUE(out.Close());
    EXPECT_THAT(Folder().Read("rooms.txt"), testing::HasSubstr("2\na.room\nb.room\n"));

    Folder().Write("empty.room", RoomFile("0"));
    LevelWorkerAddRoom none;
    // Without names the worker still adds one room: the count goes from 2 to 3, and the new room,
    // id 2, becomes current.
    ConsoleOutput([&] { EXPECT_TRUE(none.AddToLevel(&level, nullptr)); });
    EXPECT_EQ(level.GetRoomCount(), 3);
    EXPECT_EQ(level.GetCurrentRoomId(), 2);

    LevelWorkerAddRoom failing;
    failing.AddName("missing.room");
    ConsoleOutput([&] { EXPECT_FALSE(failing.AddToLevel(&level, nullptr)); });
    // A room that fails to load is not added, so the count stays as it was.
    EXPECT_EQ(level.GetRoomCount(), 3);
}

TEST_F(RoomTest, CharactersGetIdsFromOneAlongTheDiagonalInTheCurrentRoom)
{
    Level level;
    // After the leading 1 come the number of characters and then one id per line.
    Folder().Write("c.lvl", "1\n3\nrobin\nwren\nowl\n");
    File in(true, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("c.lvl"));
    LevelWorkerAddCharacters characters;
    ASSERT_TRUE(characters.Load(&in));
    ASSERT_TRUE(characters.AddToLevel(&level, nullptr));
    ASSERT_EQ(level.GetGameObjects().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const RCPtr<GameObject>& object = level.GetGameObjects()[i];
        EXPECT_EQ(object->GetId(), i + 1);
        // The level has no rooms, so its current room is -1, and the characters take that over.
        EXPECT_EQ(object->GetRoomId(), -1);
        // Each character stands 2 further along both x and z than the one before, at height 13:
        // the third, i = 2, is at (4, 13, 4).
        EXPECT_EQ(object->GetPosition().x, 2.0f * i);
        EXPECT_EQ(object->GetPosition().y, 13.0f);
        EXPECT_EQ(object->GetPosition().z, 2.0f * i);
        const auto* character = dynamic_cast<const CharacterGameObject*>(object.GetPtr());
        ASSERT_NE(character, nullptr);
        // The character list knows none of these ids.
        EXPECT_TRUE(character->GetMeshes().empty());
    }
}

TEST_F(RoomTest, CharactersGetTheMeshesOfTheirIds)
{
    // The root moves from the test folder to the built game data, because the meshes come from the
    // real character list.
    File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
    ASSERT_TRUE(CharacterManager::Instance()->Load("charlist.txt"));
    Level level;
    LevelWorkerAddCharacters characters;
    for (const char* id : {"player", "dino", "egg"}) {
        characters.AddName(id);
    }
    ASSERT_TRUE(characters.AddToLevel(&level, nullptr));
    ASSERT_EQ(level.GetGameObjects().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* character = dynamic_cast<CharacterGameObject*>(level.GetGameObjects()[i].GetPtr());
        ASSERT_NE(character, nullptr);
        ASSERT_EQ(character->GetMeshes().size(), 1u);
        // The mesh carries the character's id as its name, so this also shows that the order of
        // the names is kept.
        EXPECT_EQ(character->GetMeshes()[0]->GetName(), characters.GetNames()[i]);
        EXPECT_EQ(character->GetPosition(), Vec3f(2.0f * i, 13, 2.0f * i));
    }
    // The manager is shared, so the list is emptied again for whatever runs next.
    CharacterManager::Instance()->Clear();
}

TEST_F(RoomTest, GameObjectEntriesNeedTheirTypeAndEnd)
{
    // The type is registered under the name the entries below use. The object is made with id 0
    // and takes its real id from the entry, as the check for object 5 at the end shows.
    SingleGameObjectFactory::Instance()->Add("logging", [] { return static_cast<GameObject*>(new LoggingObject(0)); });
    // An entry is an object id, a type name, the body that the type reads itself, here a room, and
    // the word "end". The id is checked as it is read, so the last two cases fail before the type
    // matters.
    const std::pair<const char*, const char*> cases[] = {
        {"1\n", "Expected Game Object ID."},
        {"1\n5\n", "Expected game object name."},
        {"1\n5\nnobody\n", "Level Worker: Bad name for game object type."},
        {"1\n5\nlogging\n", "Expected room ID for Game Object."},
        {"1\n5\nlogging\n2\nstop\n", "Expected \"end\"."},
        // The collision turn counts one past each id: the highest int would overflow there.
        {"1\n2147483647\nlogging\n", "Number 2147483647 is out of range, -1 to 2147483646."},
        {"1\n-4\nlogging\n", "Number -4 is out of range, -1 to 2147483646."},
    };
    for (const auto& [body, message] : cases) {
        SCOPED_TRACE(message);
        Folder().Write("go.txt", body);
        File in(true, File::IMPL_DATA);
        ASSERT_TRUE(in.OpenRead("go.txt"));
        LevelWorkerGameObjects worker;
        const auto lines = ConsoleOutput([&] { EXPECT_FALSE(worker.Load(&in)); });
        // The message may stand anywhere in the output, since other lines can follow it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), message), lines.end()) << lines.back();
    }

    Folder().Write("go.txt", "1\n5\nlogging\n2\nend\n");
    File in(true, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("go.txt"));
    RCPtr<LevelWorkerGameObjects> worker = new LevelWorkerGameObjects;
    ASSERT_TRUE(worker->Load(&in));
    Level level;
    ASSERT_TRUE(worker->AddToLevel(&level, nullptr));
    // The object is filed under room 2 from its entry, although this level has no rooms at all.
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(5), std::make_pair(0, 2));
    // The Engine is shared, so the object is taken out again before the level of this test goes.
    Engine::Instance()->EraseGameObject(5);
}

// A number of a zoo entry that the game cannot hold or use is damage: the entry does not load
// and the number is named, as for a missing value. Text floats past a float's reach read as its
// largest value, which no sphere or delay can use either.
TEST_F(RoomTest, ANumberOutOfItsRangeIsDamage)
{
    // The wrappers give loaders with different parameters and results one signature. The level
    // factory answers a step and not a bool, so anything but STEP_FAILED counts as loaded there.
    const auto sphere = [](File* file) { return BoundingSphere().Load(file); };
    const auto message = [](File* file) { return Message().Load(*file); };
    const auto rooms = [](File* file) { return LevelWorkerAddRoom().Load(file); };
    const auto characters = [](File* file) { return LevelWorkerAddCharacters().Load(file); };
    const auto workers = [](File* file) { return LevelFactorySimple().LoadStep(file) != LevelFactory::STEP_FAILED; };
    struct Case
    {
        const char* what;
        std::function<bool(File*)> load;
        const char* body;  // after the version line
        const char* number;
    };
    // 1e39 and inf lie beyond a float and are reported as its largest value, about 3.4e38. 1e30
    // does fit, and is printed as the nearest float, hence the odd digits, but it is too long for
    // a delay. The counts must lie from 0 to the highest int; -2147483648 is the lowest int, so it
    // can be read and is refused by the range alone.
    const Case cases[] = {
        {"a sphere's centre past a float", sphere, "1e39\n0\n0\n1\n", "Number 340282346638528859811704183484516925440.000000"},
        {"an endless radius", sphere, "0\n0\n0\ninf\n", "Number 340282346638528859811704183484516925440.000000"},
        {"a message for ages hence", message, "wake\n1e30\n5\n0\n", "Number 1000000015047466219876688855040.000000"},
        {"rooms below none", rooms, "-1\n", "Number -1 is out of range, 0 to 2147483647."},
        {"characters below none", characters, "-2147483648\n", "Number -2147483648 is out of range, 0 to 2147483647."},
        {"workers below none", workers, "-1\n", "Number -1 is out of range, 0 to 2147483647."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder().Write("numbers.txt", std::string("1\n") + c.body);
        File in(true, File::IMPL_DATA);
        ASSERT_TRUE(in.OpenRead("numbers.txt"));
        bool loaded = true;
        const auto lines = ConsoleOutput([&] { loaded = c.load(&in); });
        EXPECT_FALSE(loaded);
        // Number and reason must stand in the same line. They are looked for separately because
        // the cases with floats give the number without the range that follows it.
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(std::string(c.number)) != std::string::npos && line.find("is out of range") != std::string::npos;
        });
        EXPECT_TRUE(named) << (lines.empty() ? "(nothing said)" : lines.back());
    }
}

} // namespace
