// The shipped zoos, loaded with the game's own workers: with no line but the pets' diagnostics,
// with player 0's avatar, with items clear of its start, with portals that lead outside every
// portal of their room, and, in the first zoo, pets that wear every mesh and skin their entries
// name and like only objects that are there, and trees that have their leaves and fruit, the
// rooms' maps holding exactly the boxes of their blocks and trees, and its tutorial; the hatching
// stars, the gravestones and the pet tasks load silently too.
#include "app/Wiring.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "core/messages/Message.h"
#include "core/files/StringTable.h"
#include "game/play/ControlStyleDemo.h"
#include "render/models/CharacterManager.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/effects/ExplosionEffect.h"
#include "scene/solids/LoadSolidComponent.h"
#include "support/RecordingGL.h"
#include "support/ShippedData.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"
#include "world/levels/Room.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/pets/Award.h"
#include "zoo/items/BoxMap.h"
#include "zoo/pets/Dino.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetDoorway.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetGate.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/items/PetTree.h"
#include "zoo/items/ShopDoorway.h"
#include "zoo/pets/Task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The console without the pets' own diagnostic lines: each new pet's, and a dinosaur's list of
// candidates when it decides.
std::string WithoutPetDiagnostics(const std::string& console)
{
    std::istringstream in(console);
    std::string kept;
    const std::string made = " ReDecide: go back to decide state";
    for (std::string line; std::getline(in, line);) {
        const bool diagnostic = line.rfind("DECIDE: Pet ", 0) == 0 || line.rfind("Pet: ", 0) == 0 ||
                                (line.size() >= made.size() && line.compare(line.size() - made.size(), made.size(), made) == 0);
        if (!diagnostic) {
            kept += line + "\n";
        }
    }
    return kept;
}

class ShippedZoo : public testing::Test
{
protected:
    void SetUp() override
    {
        gl = RecordingGL::Install();
        RegisterDefaultSettings();
        RegisterProgramTypes();
        ReloadPetSettings();
        std::string console;
        ASSERT_TRUE(LoadShipped([] { return CharacterManager::Instance()->Load("charlist.txt"); }, &console)) << console;
        EXPECT_EQ(console, "");
        // The pets' names are texts of the language file.
        ASSERT_TRUE(LoadShipped([] { return StringTable::Load("english.txt"); }, &console)) << console;
    }
    void TearDown() override
    {
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ResetFactory();
        LevelServer::Instance()->ClearCache();
        CharacterManager::Instance()->Clear();
        TovuGL::SetImpl(nullptr);
    }
    // Loads the zoo from the shipped set; false with its console lines on failure.
    static RCPtr<Level> Load(const char* zoo, std::string* console)
    {
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ResetFactory();
        ResetPetCounters();
        return LoadShippedLevel(zoo, console) ? LevelServer::Instance()->GetCurrentLevel() : RCPtr<Level>();
    }
    static std::vector<Pet*> Pets(const Level& level)
    {
        std::vector<Pet*> pets;
        for (const RCPtr<GameObject>& object : level.GetGameObjects()) {
            if (auto* pet = dynamic_cast<Pet*>(object.GetPtr())) {
                pets.push_back(pet);
            }
        }
        return pets;
    }

    RCPtr<RecordingGL> gl;
};

// Their items lie clear of the avatar's start, and their portals lead somewhere: each
// destination exists and lies outside every portal of its room, or a traveller would be sent
// straight back.
TEST_F(ShippedZoo, ZoosLoadSilentlyAndTheirPortalsLeadOutsideEveryPortalOfTheRoom)
{
    for (const char* zoo : {"zoo.lvl", "level0.tovu2"}) {
        SCOPED_TRACE(zoo);
        std::string console;
        const RCPtr<Level> level = Load(zoo, &console);
        ASSERT_TRUE(level) << console;
        // Shipped in text form alone, which is no error.
        EXPECT_EQ(WithoutPetDiagnostics(console), "");
        const RCPtr<CharacterGameObject> avatar = Engine::Instance()->GetGameObjectAs<CharacterGameObject>(1);
        ASSERT_TRUE(avatar) << "player 0's avatar";
        // Every item (the pets too) lies clear of where a new game puts the avatar.
        const Vec3f start(Engine::Instance()->GetConfigFloat("player-init-x"), 0.0f,
                          Engine::Instance()->GetConfigFloat("player-init-z"));
        for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
            auto* item = dynamic_cast<PetTakeable*>(object.GetPtr());
            if (!item || item->GetRoomId() != 0) {
                continue;
            }
            const BoundingSphere* sphere = item->GetBoundingSphere();
            ASSERT_TRUE(sphere) << "item " << item->GetId();
            const Vec3f at = sphere->GetCentre();
            const float apart = std::hypot(at.x - start.x, at.z - start.z);
            EXPECT_GT(apart, sphere->GetRadius() + avatar->GetSphereRadius()) << "item " << item->GetId();
        }
        std::vector<Portal*> portals;
        for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
            if (auto* portal = dynamic_cast<Portal*>(object.GetPtr())) {
                portals.push_back(portal);
            }
        }
        EXPECT_FALSE(portals.empty());
        for (Portal* portal : portals) {
            auto* destination = dynamic_cast<PortalDestination*>(
                Engine::Instance()->GetGameObject(portal->GetDestinationId()).GetPtr());
            ASSERT_TRUE(destination) << "portal " << portal->GetId() << " leads to no destination";
            EXPECT_GE(destination->GetRoomId(), 0);
            EXPECT_LT(destination->GetRoomId(), level->GetRoomCount());
            const Vec3f arrival = destination->GetOrientation()->GetVertex();
            for (Portal* other : portals) {
                if (other->GetRoomId() != destination->GetRoomId()) {
                    continue;
                }
                const BoundingSphere& sphere = *other->GetBoundingSphere();
                EXPECT_GT((arrival - sphere.GetCentre()).Length(), sphere.GetRadius())
                    << "destination " << destination->GetId() << " lies inside portal " << other->GetId();
            }
        }
    }
}

TEST_F(ShippedZoo, TheFirstZoosPetsWearWhatTheyNameAndLikeWhatIsThere)
{
    std::string console;
    const RCPtr<Level> level = Load("level0.tovu2", &console);
    ASSERT_TRUE(level) << console;
    const std::vector<Pet*> pets = Pets(*level);
    ASSERT_EQ(pets.size(), 7u);
    int herbivores = 0;
    int eggs = 0;
    int dinosaurs = 0;
    for (Pet* pet : pets) {
        SCOPED_TRACE(pet->GetId());
        // The herbivores and the egg in the yard; the dinosaur in the hall, or it would eat the
        // yard's pets before a new player has learnt to feed them.
        EXPECT_EQ(pet->GetRoomId(), pet->IsCarnivore() ? 1 : 0);
        EXPECT_FALSE(pet->GetName().empty());
        EXPECT_EQ(pet->GetName().find("Localise error"), std::string::npos) << pet->GetName();
        ASSERT_EQ(pet->GetNumStages(), 2);
        EXPECT_EQ(pet->GetGrowthStage(0)->GetNumMeshes(), 1);
        EXPECT_EQ(pet->GetGrowthStage(1)->GetNumMeshes(), pet->IsCarnivore() ? 1 : 6);
        EXPECT_GE(pet->GetSize(), 0.6f);
        EXPECT_LE(pet->GetSize(), 1.0f);
        for (const auto& [id, liking] : pet->GetStats()->GetLikingsById()) {
            EXPECT_TRUE(Engine::Instance()->GetGameObject(id)) << "liked id " << id;
        }
        dinosaurs += pet->IsCarnivore() ? 1 : 0;
        eggs += pet->IsEgg() ? 1 : 0;
        herbivores += !pet->IsCarnivore() && !pet->IsEgg() ? 1 : 0;
    }
    EXPECT_EQ(dinosaurs, 1);
    EXPECT_EQ(eggs, 1);
    EXPECT_EQ(herbivores, 5);
    EXPECT_EQ(GetNumHerbivorePets(), 5);
}

TEST_F(ShippedZoo, TheHatchingStarsLoadSilently)
{
    ExplosionEffect stars;
    std::string console;
    EXPECT_TRUE(LoadShipped([&] { return stars.Load("pet-stars-explode.txt"); }, &console)) << console;
    EXPECT_EQ(console, "");
    EXPECT_EQ(stars.GetParticles().size(), 30u);
}

TEST_F(ShippedZoo, BothGravestonesLoadSilentlyAndStandOnTheGround)
{
    for (const char* name : {"grave1.comp", "grave2.comp"}) {
        std::string console;
        RCPtr<SolidComponent> stone;
        EXPECT_TRUE(LoadShipped([&] { return (stone = LoadSolidComponent(name)) != nullptr; }, &console)) << console;
        EXPECT_EQ(console, "") << name;
        ASSERT_TRUE(stone) << name;
        Matrix identity;
        identity.SetIdentity();
        stone->CalcBoundingSphere(identity);
        const BoundingSphere* const sphere = stone->GetBoundingSphere();
        ASSERT_NE(sphere, nullptr) << name;
        // The grave is set up round its solid's sphere: a stone of some size, not a point.
        EXPECT_GT(sphere->GetRadius(), 0.4f) << name;
        EXPECT_LT(sphere->GetRadius(), 1.5f) << name;
    }
}

// The tutorial: five waiting tasks of the first zoo, clear of the avatars' (1 to 4), the zoo
// objects' (5000 to 8999) and the pet tasks' (29900 up) ids, set by no pet, each after the one
// before; every kind of item in the zoo is made usable by a tutorial award or by its own making.
TEST_F(ShippedZoo, TheFirstZoosTutorialTasksWaitInTurnAndActivateEveryKindOfItem)
{
    ClearActivatedTypes();
    std::string console;
    const RCPtr<Level> level = Load("level0.tovu2", &console);
    ASSERT_TRUE(level) << console;
    std::vector<Task*> tasks;
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        if (auto* task = dynamic_cast<Task*>(object.GetPtr())) {
            tasks.push_back(task);
        }
    }
    ASSERT_EQ(tasks.size(), 5u);
    std::set<std::string> activated;
    // The messages the tasks' awards send, with the task's id.
    std::vector<std::pair<int, Message>> unlocks;
    for (const std::string& type : GetActivatedTypes()) {
        activated.insert(type);
    }
    for (size_t i = 0; i < tasks.size(); ++i) {
        const Task* const task = tasks[i];
        const int id = task->GetId();
        SCOPED_TRACE(id);
        EXPECT_TRUE(id > 4 && (id < 5000 || id > 8999) && id < 29900);
        EXPECT_EQ(task->GetState(), Task::STATE_WAITING);
        EXPECT_EQ(task->GetSetterId(), -1);
        EXPECT_STREQ(task->GetStartTrigger()->GetTypeName(), i == 0 ? "always" : "objective");
        if (i > 0) {
            const auto* start = static_cast<const TaskTriggerObjective*>(task->GetStartTrigger());
            EXPECT_EQ(start->GetObjective().GetPairs(), (std::vector<std::pair<int, int>>{{tasks[i - 1]->GetId(), 45}}));
        }
        bool hearts = false;
        for (const RCPtr<Award>& award : task->GetAwards()) {
            hearts = hearts || std::string(award->GetTypeName()) == "hearts";
            if (const auto* activation = dynamic_cast<const AwardSetActivated*>(award.GetPtr())) {
                activated.insert(activation->GetActivatedType());
            }
            if (const auto* message = dynamic_cast<const AwardSendMessage*>(award.GetPtr())) {
                unlocks.push_back({id, message->GetMessage()});
            }
        }
        EXPECT_TRUE(hearts);
    }
    // The first step waits where a new game puts the avatar, or a new player never meets it.
    const Vec3f start(Engine::Instance()->GetConfigFloat("player-init-x"), 0.0f,
                      Engine::Instance()->GetConfigFloat("player-init-z"));
    const BoundingSphere* const first = tasks.front()->GetBoundingSphere();
    EXPECT_LT((first->GetCentre() - start).Length(), first->GetRadius());
    // The last step opens the pen's locked gate.
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].first, tasks.back()->GetId());
    EXPECT_EQ(unlocks[0].second.GetCode(), PetGate::STATE_UNLOCK);
    EXPECT_EQ(unlocks[0].second.GetInterval(), 0.0f);
    const PetGate* gate = nullptr;
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        if (object->GetId() == unlocks[0].second.GetRecipientId()) {
            gate = dynamic_cast<const PetGate*>(object.GetPtr());
        }
    }
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsLocked());
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        if (const auto* item = dynamic_cast<const PetTakeable*>(object.GetPtr()); item && !dynamic_cast<const PetPlayer*>(item)) {
            EXPECT_EQ(activated.count(item->GetTypeNameString()), 1u) << item->GetTypeNameString();
        }
    }
}

// What the pets ask for: each default pet task file loads silently, starts when its pet is
// hungry with a bubble of the speech billboard showing a fruit by name, and pays hearts once
// eaten; the bubble, the hearts burst and the skins the children wear are there.
TEST_F(ShippedZoo, ThePetTasksAndWhatTheyShowLoadSilently)
{
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "pet-task-pet" + std::to_string(i) + ".txt";
        SCOPED_TRACE(name);
        const RCPtr<Task> task = new Task;
        std::string console;
        EXPECT_TRUE(LoadShipped([&] { return LoadTaskFile(task.GetPtr(), name) == TaskFileResult::LOADED; }, &console))
            << console;
        EXPECT_EQ(console, "");
        EXPECT_STREQ(task->GetStartTrigger()->GetTypeName(), "hungry");
        EXPECT_STREQ(task->GetCompletionTrigger()->GetTypeName(), "eats");
        EXPECT_NE(dynamic_cast<TaskSpeechBubble*>(task->GetStartMessage()), nullptr);
        EXPECT_NE(dynamic_cast<TaskParticles*>(task->GetEndMessage()), nullptr);
        ASSERT_EQ(task->GetAwards().size(), 1u);
        EXPECT_STREQ(task->GetAwards()[0]->GetTypeName(), "hearts");
    }
    ExplosionEffect hearts;
    std::string console;
    EXPECT_TRUE(LoadShipped([&] { return hearts.Load("heartexplode.txt"); }, &console)) << console;
    EXPECT_EQ(console, "");
    for (const char* picture : {"wq-pet1.bmp", "wq-pet1a.bmp", "wq-pet2.bmp", "wq-pet2a.bmp"}) {
        EXPECT_TRUE(LoadShipped(
            [picture] {
                File file(false, File::IMPL_DATA);
                return file.OpenRead(picture, true);
            },
            &console))
            << picture;
    }
}

// The first zoo as the game starts it: every tree has its trunk, its leaves and two fruit on it,
// the hall's fruit lies there, and each room's map holds exactly the boxes of its lying blocks
// and its trees.
TEST_F(ShippedZoo, TheFirstZooMakesEveryTreeAndFruitAndEachRoomsMapHoldsTheirBoxes)
{
    std::string console;
    const RCPtr<Level> level = Load("level0.tovu2", &console);
    ASSERT_TRUE(level) << console;
    BuildCollisionMaps();
    std::map<int, std::multiset<std::vector<float>>> expected;
    std::map<int, int> fruitOnTrees;
    int trees = 0;
    int hallFruit = 0;
    const auto corners = [](const BoundingBox& b) {
        return std::vector<float>{b.GetXMin(), b.GetXMax(), b.GetYMin(), b.GetYMax(), b.GetZMin(), b.GetZMax()};
    };
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        if (const auto* tree = dynamic_cast<const PetTree*>(object.GetPtr())) {
            ++trees;
            EXPECT_TRUE(tree->GetSolid()) << "tree " << tree->GetId();
            EXPECT_TRUE(tree->GetLeaves()) << "tree " << tree->GetId();
            expected[tree->GetRoomId()].insert(corners(tree->GetPlacementBox()));
        } else if (auto* food = dynamic_cast<PetFood*>(object.GetPtr())) {
            if (food->GetState() == PetFood::STATE_ON_TREE) {
                ++fruitOnTrees[food->GetRoomId()];
            } else if (food->GetRoomId() == 1) {
                ++hallFruit;
            }
        } else if (auto* block = dynamic_cast<PetBlock*>(object.GetPtr())) {
            expected[block->GetRoomId()].insert(corners(block->GetMapBox()));
        }
    }
    EXPECT_GE(trees, 4);
    EXPECT_EQ(fruitOnTrees[0], 2 * trees);
    EXPECT_EQ(hallFruit, 1);
    for (int room = 0; room < level->GetRoomCount(); ++room) {
        const BoxMap* map = GetBoxMap(room);
        ASSERT_NE(map, nullptr) << "room " << room;
        std::multiset<std::vector<float>> filed;
        for (const auto& [id, box] : map->GetBoxes()) {
            filed.insert(corners(box));
        }
        EXPECT_EQ(filed, expected[room]) << "room " << room;
    }
}

// The hall's shop door: its frame stands against the far wall and the door's sphere lies in
// front of the shut door, where the avatar walking up to it meets it.
TEST_F(ShippedZoo, TheHallsShopDoorStandsInItsFrameWhereTheAvatarWalksIntoIt)
{
    std::string console;
    const RCPtr<Level> level = Load("level0.tovu2", &console);
    ASSERT_TRUE(level) << console;
    std::vector<PetDoorway*> frames;
    std::vector<ShopDoorway*> doors;
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        if (auto* frame = dynamic_cast<PetDoorway*>(object.GetPtr())) {
            frames.push_back(frame);
        } else if (auto* door = dynamic_cast<ShopDoorway*>(object.GetPtr())) {
            doors.push_back(door);
        }
    }
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(doors.size(), 1u);
    const PetDoorway& frame = *frames[0];
    EXPECT_EQ(frame.GetRoomId(), 1);
    EXPECT_EQ(doors[0]->GetRoomId(), 1);
    ASSERT_TRUE(frame.GetSolid());
    EXPECT_EQ(frame.GetSolid()->GetName(), "shop-door.comp");
    const Orientation& place = *frames[0]->GetOrientation();
    const BoundingSphere& sphere = *doors[0]->GetBoundingSphere();
    const Vec3f centre = sphere.GetCentre();
    // Within the door's width, in front of it and reaching it (the shut door's face 0.05 out).
    EXPECT_LT(std::fabs(centre.x - place.GetX()), 0.8f);
    EXPECT_GT(centre.z, place.GetZ());
    EXPECT_LT(centre.z - sphere.GetRadius(), place.GetZ() + 0.05f);
    // Inside the hall's walls, 8 from its middle.
    EXPECT_LT(std::fabs(centre.x), 8.0f - 1.0f);
    EXPECT_LT(std::fabs(place.GetZ()), 8.0f);
}

// The attract mode's zoo: four rooms, each with herbivores, a fruit tree and an item to carry,
// and nothing that would take the demo elsewhere (a dinosaur to the game-over screen, a shop
// door to the shop, a portal out of the room its script belongs to). Each room's script reads
// silently and sends the avatar only to points on the room's floor.
TEST_F(ShippedZoo, TheDemoZooHasWhatItsScriptsVisitAndNothingThatEndsTheDemo)
{
    std::string console;
    const RCPtr<Level> level = Load("demo.tovu2", &console);
    ASSERT_TRUE(level) << console;
    EXPECT_EQ(WithoutPetDiagnostics(console), "");
    ASSERT_EQ(level->GetRoomCount(), 4);
    EXPECT_TRUE(Engine::Instance()->GetGameObjectAs<CharacterGameObject>(1)) << "player 0's avatar";
    std::map<int, int> herbivores;
    std::map<int, int> trees;
    std::map<int, int> items;
    for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
        const GameObject* o = object.GetPtr();
        EXPECT_FALSE(dynamic_cast<const Dino*>(o) || dynamic_cast<const ShopDoorway*>(o) || dynamic_cast<const Portal*>(o))
            << o->GetTypeName() << " " << o->GetId();
        if (const auto* pet = dynamic_cast<const Pet*>(o)) {
            EXPECT_FALSE(pet->IsCarnivore()) << pet->GetId();
            herbivores[pet->GetRoomId()] += pet->IsEgg() ? 0 : 1;
        } else if (dynamic_cast<const PetTree*>(o)) {
            ++trees[o->GetRoomId()];
        } else if (dynamic_cast<const PetTakeable*>(o) && !dynamic_cast<const PetFood*>(o)) {
            ++items[o->GetRoomId()];
        }
    }
    for (int room = 0; room < 4; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        EXPECT_GE(herbivores[room], 1);
        EXPECT_GE(trees[room], 1);
        EXPECT_GE(items[room], 1);
        ControlStyleDemo style;
        const std::string script = "demo-script" + std::to_string(room) + ".txt";
        EXPECT_TRUE(LoadShipped(
            [&] {
                File file(true, File::IMPL_DATA);
                return file.OpenRead(script) && style.ReadScript(&file);
            },
            &console))
            << console;
        EXPECT_EQ(console, "");
        EXPECT_GE(style.GetKeyFrames().size(), 10u);
        EXPECT_LE(style.GetKeyFrames().size(), 20u);
        const Room* floor = level->GetRoom(room);
        ASSERT_NE(floor, nullptr);
        for (const DemoKeyFrame& frame : style.GetKeyFrames()) {
            const Vec3f& to = frame.destination;
            CollisionVolume volume;
            floor->CollectCollisionVolume(&volume, BoundingSphere(to, 1.0f));
            EXPECT_NE(volume.GetHeightPoly(to.x, to.y + 1.0f, to.z), nullptr)
                << "(" << to.x << ", " << to.y << ", " << to.z << ") lies off the floor";
            EXPECT_GE(frame.hudButton, -1);
            EXPECT_LE(frame.hudButton, 1);
        }
    }
}

} // namespace
