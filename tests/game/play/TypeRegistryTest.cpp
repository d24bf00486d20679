/*
 * Checks that the game's type registration fills the object, GUI and level worker factories, and
 * that an object's kind queries agree with C++ casts. The first test registers twice and, after
 * each pass, looks names up, creates objects from them and compares the type names they report.
 * The second gathers one object per registered name, adds some built directly with new, and runs
 * each through the templated helpers below. The factories are shared singletons, so what one test
 * registers is still there for the next in the same process.
 */
#include "core/base/RCPtr.h"
#include "game/play/GameTypes.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "gui/elements/SingleGuiFactory.h"
#include "world/levels/Level.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/items/LevelWorkerAddPetFood.h"
#include "world/objects/Platform.h"
#include "world/levels/Portal.h"
#include "world/play/SortScene.h"
#include "zoo/pets/Dino.h"
#include "zoo/items/PetBlock.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTree.h"
#include "zoo/pets/Task.h"
#include "zoo/pets/Veg.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Tovu;

// Level files name game objects and workers by type: every type the game's registrar enters
// must be there, or a level naming it fails to load; registering again changes nothing.
TEST(TypeRegistry, EveryTypeTheGameRegistersIsThereAndStaysOnASecondRegistration)
{
    // Round 0 checks the names after a registration, round 1 repeats every check after another on
    // the same factories.
    for (int round = 0; round < 2; ++round) {
        RegisterGameTypes();
        std::set<std::string> names;
        SingleGameObjectFactory::Instance()->ForEachKey([&names](const std::string& name) { names.insert(name); });
        for (const char* name : {"pencil", "camera", "organ", "pet-block", "pet-fence", "pet-gate", "pet-tree", "pet-rock",
                                 "pet-shop-door", "portal", "portaldest", "pet-doorway", "ramp", "grave", "task"}) {
            EXPECT_EQ(names.count(name), 1u) << name;
            // The ASSERT below leaves the test on a null object, before GetTypeName would be
            // called through it.
            const RCPtr<GameObject> object = SingleGameObjectFactory::Instance()->Create(name);
            ASSERT_TRUE(object) << name;
            EXPECT_EQ(std::string(object->GetTypeName()), name);
        }
        EXPECT_TRUE(SingleGuiFactory::Instance()->Has("organ-key"));
        const RCPtr<LevelWorker> worker = SingleLevelWorkerFactory::Instance()->Create("add-pet-player");
        // The cast proves the concrete class behind the name, and gives access to CreateCharacter
        // for the check further down.
        auto* avatars = dynamic_cast<LevelWorkerAddPetPlayer*>(worker.GetPtr());
        ASSERT_NE(avatars, nullptr) << "round " << round;
        EXPECT_STREQ(avatars->GetTypeName(), "add-pet-player");
        EXPECT_TRUE(dynamic_cast<PetPlayer*>(avatars->CreateCharacter().GetPtr()));
        for (const char* name : {"add-pet", "add-task"}) {
            const RCPtr<LevelWorker> zooWorker = SingleLevelWorkerFactory::Instance()->Create(name);
            ASSERT_TRUE(zooWorker) << name;
            EXPECT_STREQ(zooWorker->GetTypeName(), name);
        }
        const RCPtr<LevelWorker> food = SingleLevelWorkerFactory::Instance()->Create("pet-food");
        EXPECT_TRUE(dynamic_cast<LevelWorkerAddPetFood*>(food.GetPtr())) << "round " << round;
    }
}

namespace
{

template <class Kind>
void ExpectKindAsCast(GameObject* object)
{
    // Comparing pointers catches both errors: a kind wrongly claimed gives an address against
    // null, a kind missed gives null against an address.
    EXPECT_EQ(KindCast<Kind>(object), dynamic_cast<Kind*>(object)) << typeid(Kind).name();
}

// The kinds are spelled out by the caller and the fold runs them in order; a failed EXPECT does
// not stop the later ones.
template <class... Kinds>
void ExpectKindsAsCasts(GameObject* object)
{
    (ExpectKindAsCast<Kinds>(object), ...);
}

} // namespace

// The per-frame passes ask an object's kind bits where they would cast it: for every object the
// game makes, by type name or in code, each kind answers as the cast does.
TEST(TypeRegistry, EveryObjectsKindsAnswerAsCastsToItsClassesWould)
{
    RegisterGameTypes();
    std::vector<RCPtr<GameObject>> objects;
    SingleGameObjectFactory::Instance()->ForEachKey(
        [&objects](const std::string& name) { objects.push_back(SingleGameObjectFactory::Instance()->Create(name)); });
    // The list's type is written out because the pointers are of different classes, from which no
    // common element type can be deduced.
    for (GameObject* made : std::initializer_list<GameObject*>{new Veg, new Dino, new PetPlayer, new PetFood,
                                                              new PetHouse, new SortScene, new PetCamera}) {
        objects.push_back(made);
    }
    for (const RCPtr<GameObject>& object : objects) {
        ASSERT_TRUE(object);
        // Names the object in any failure reported from inside the helpers.
        SCOPED_TRACE(object->GetTypeName());
        // Base classes stand beside derived ones, so a Dino must answer to Dino and also to
        // whichever listed classes it inherits.
        ExpectKindsAsCasts<VisibleGameObject, Platform, Portal, SortScene, PetTakeable, Pet, Veg, Dino, PetPlayer,
                           PetBlock, PetFood, PetTree, PetHouse, Task, PetCamera>(object.GetPtr());
        EXPECT_EQ(AsGameObject(object.GetPtr()), object.GetPtr());
    }
}
