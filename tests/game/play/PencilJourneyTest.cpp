// The pencil names a pet and an item: from the program's start on the build's data and the
// recording renderer, a new player carries the first zoo's pencil to a pet and to the camera,
// opens the entry from the heads-up menu, types, and the heads-up menu, the pet's info and the
// saved zoo call them by their names, also when the game is continued. Escape and a refused key
// change nothing, and while the entry is open the view takes no walk and no heads-up click.
#include "support/PencilJourney.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

TEST_F(PencilJourney, ThePencilNamesAPetAndAnItemThatTheGameThenCallsByTheirNames)
{
    CarryThePencilAsANewPlayer();
    if (HasFatalFailure()) {
        return;
    }
    PetPlayer* avatar = GetPlayerObject(0);

    // To the rabbit; the entry holds its present name.
    Pet* pet = PetNamed(FIRST_PET_NAME);
    ASSERT_NE(pet, nullptr);
    const int petId = pet->GetId();
    const auto byThePet = [petId] {
        Pet* p = Engine::Instance()->GetGameObjectAs<Pet>(petId).GetPtr();
        return p ? p->GetPosition() + Vec3f(0.9f, 0.0f, 0.0f) : Vec3f();
    };
    OpenEntryOn(byThePet, pet);
    if (HasFatalFailure()) {
        return;
    }
    // The entry shows the name in the capitals it types.
    EXPECT_EQ(ThePencil()->GetNaming().GetEntry().GetText(), "BRAMBLE");

    // A sign is refused and said; clicks neither walk nor press the menu, and the name stays.
    PressRaw(MINUS_KEY);
    EXPECT_EQ(ThePencil()->GetNaming().GetNotice(), "A name takes only the letters A to Z, digits and spaces.");
    EXPECT_EQ(ThePencil()->GetNaming().GetEntry().GetText(), "BRAMBLE");
    const Vec3f standing = avatar->GetPosition();
    Click(4.0f, 12.0f);
    ClickHud(0);
    Frames(10);
    EXPECT_TRUE(ThePencil()->IsModal());
    EXPECT_EQ(avatar->GetCarried(), ThePencil());
    EXPECT_FALSE(avatar->IsMouseDown());
    EXPECT_LT((avatar->GetPosition() - standing).Length(), 0.3f);

    // Escape leaves the name, and does not pause.
    Type("AB\x1b");
    EXPECT_FALSE(ThePencil()->IsModal());
    EXPECT_EQ(CurrentStateName(), "pet-main");
    EXPECT_EQ(pet->GetName(), FIRST_PET_NAME);

    // Typed and Enter: the new name.
    OpenEntryOn(byThePet, pet);
    if (HasFatalFailure()) {
        return;
    }
    Type(std::string(7, '\b') + "Snowy\r");
    EXPECT_FALSE(ThePencil()->IsModal());
    EXPECT_EQ(pet->GetName(), "SNOWY");

    // The camera, an item, named too.
    RCPtr<ArtefactCamera> camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(CAMERA_ID);
    ASSERT_TRUE(camera);
    OpenEntryOn([camera] { return camera->GetPosition() + Vec3f(0.0f, 0.0f, 0.8f); }, camera.GetPtr());
    if (HasFatalFailure()) {
        return;
    }
    Type("Cam\r");
    EXPECT_EQ(camera->GetName(), "CAM");

    // The pencil put down away from them, the camera and the pet are offered by their names.
    ASSERT_TRUE(WalkTo([camera] { return camera->GetPosition() + Vec3f(0.0f, 0.0f, -5.0f); }, 1.5f));
    ClickHud(0);
    ASSERT_EQ(avatar->GetCarried(), nullptr);
    ASSERT_TRUE(WalkTo([camera] { return camera->GetPosition(); }, 0.7f));
    CloseHints();
    EXPECT_EQ(ShownHudLabels(), (std::vector<std::string>{"pick up CAM"}));
    ASSERT_TRUE(WalkTo([petId] {
        Pet* p = Engine::Instance()->GetGameObjectAs<Pet>(petId).GetPtr();
        return p ? p->GetPosition() : Vec3f();
    }, 0.7f));
    CloseHints();
    ASSERT_EQ(avatar->GetNearObject(), pet);
    EXPECT_EQ(ShownHudLabels(), (std::vector<std::string>{"info", "pick up SNOWY"}));
    ClickHud(0);
    EXPECT_EQ(InfoShown().rfind("SNOWY, a rabbit", 0), 0u) << InfoShown();
    CloseHints();

    // Saved and quit: the zoo file says both names; continued, the zoo has them again.
    Type("\x1b");
    ASSERT_EQ(CurrentStateName(), "pet-paused");
    Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
    const std::string zoo = SavedZoo();
    EXPECT_EQ(zoo.rfind("// File version\n13\n", 0), 0u) << zoo.substr(0, 40);
    EXPECT_NE(zoo.find("\nSNOWY\n"), std::string::npos);
    EXPECT_NE(zoo.find("// Name\n1\nCAM\n"), std::string::npos);
    EXPECT_EQ(zoo.find(FIRST_PET_NAME), std::string::npos);
    RunUntil("pet-title");
    ChooseFirstPlayer();
    if (HasFatalFailure()) {
        return;
    }
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    EXPECT_NE(PetNamed("SNOWY"), nullptr);
    camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(CAMERA_ID);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetName(), "CAM");

    EXPECT_EQ(ErrorLines(console), std::vector<std::string>{});
}

} // namespace
