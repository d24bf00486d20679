// The pencil names a pet and an item: from the program's start on the build's data and the
// recording renderer, a new player carries the first zoo's pencil to a pet and to the camera,
// opens the entry from the heads-up menu, types, and the heads-up menu, the pet's info and the
// saved zoo call them by their names, also when the game is continued. Escape and a refused key
// change nothing, and while the entry is open the view takes no walk and no heads-up click.
#include "support/ProgramJourney.h"

#include "gui/GuiTextButton.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/HudTesting.h"
#include "support/ScreenCells.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/ArtefactCamera.h"
#include "zoo/HudMenu.h"
#include "zoo/Pencil.h"
#include "zoo/Pet.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetPlayer.h"
#include "zoo/TutorialBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The first zoo's pencil, its camera beside it, and its rabbit, whose name is text 90.
constexpr int PENCIL_ID = 131;
constexpr int CAMERA_ID = 130;
constexpr const char* FIRST_PET_NAME = "Bramble";
constexpr int MINUS_KEY = 189;
constexpr int MOST_WALK_FRAMES = 600;

class PencilJourney : public ProgramJourney
{
protected:
    // The avatar walks, a frame at a time as a click on the ground would send it, until it
    // stands within reach of where.
    bool WalkTo(const std::function<Vec3f()>& where, const float reach)
    {
        for (int frame = 0; frame < MOST_WALK_FRAMES; ++frame) {
            PetPlayer* avatar = GetPlayerObject(0);
            const Vec3f goal = where();
            Vec3f apart = goal - avatar->GetPosition();
            apart.y = 0.0f;
            if (apart.Length() <= reach) {
                avatar->SetDestination(avatar->GetPosition());
                Frame();
                return true;
            }
            avatar->SetDestination(goal);
            Frame();
        }
        return false;
    }
    // Pages of hints closed with the blank, as a player reads them away.
    void CloseHints()
    {
        for (int i = 0; i < 20 && TutorialBox::Instance()->IsOpen(); ++i) {
            Type(" ");
        }
    }
    // A click on the heads-up button of that index, where it is drawn.
    void ClickHud(const int index)
    {
        CloseHints();
        // As a player would, not in the instant a box closing by itself leaves the place to it.
        Frames(30);
        const GuiTextButton* button = HudMenu::Instance()->GetButton(index);
        ASSERT_NE(button, nullptr);
        float top = 0.0f;
        float left = 0.0f;
        button->GetAbsolutePos(top, left);
        Click(left + button->GetWidth() * 0.5f, top + button->GetHeight() * 0.5f);
    }
    void PressRaw(const int code)
    {
        OnKeyDown(code);
        OnKeyUp(code);
        Frame();
    }
    static Pet* PetNamed(const std::string& name)
    {
        // The pets' ids are 5000 and up.
        for (int id = 5000; id < 5100; ++id) {
            const RCPtr<Pet> pet = Engine::Instance()->GetGameObjectAs<Pet>(id);
            if (pet && pet->GetName() == name) {
                return pet.GetPtr();
            }
        }
        return nullptr;
    }
    static Pencil* ThePencil() { return Engine::Instance()->GetGameObjectAs<Pencil>(PENCIL_ID).GetPtr(); }
    static std::string InfoShown()
    {
        std::string shown;
        for (const auto& page : TutorialBox::Instance()->GetPages()) {
            for (const std::string& line : page) {
                shown += (shown.empty() ? "" : " ") + line;
            }
        }
        return shown;
    }
    std::string SavedZoo() const
    {
        std::ifstream in(save.Path() / "EVE.tovu2");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Near the object with the pencil carried, the heads-up menu offers text 80; its click
    // opens the entry on that object.
    void OpenEntryOn(const std::function<Vec3f()>& where, const PetTakeable* target)
    {
        ASSERT_TRUE(WalkTo(where, 1.2f));
        Frames(2);
        ASSERT_EQ(ThePencil()->GetTarget(), target);
        CloseHints();
        ASSERT_EQ(ShownHudLabels(), (std::vector<std::string>{"drop", "write its name"}));
        ClickHud(1);
        ASSERT_TRUE(ThePencil()->IsModal());
    }
};

TEST_F(PencilJourney, ThePencilNamesAPetAndAnItemThatTheGameThenCallsByTheirNames)
{
    RunUntil("pet-title");
    Click(START_COLUMN, START_ROW);
    Click(MENU_COLUMN, MenuItemRow(PLAY));
    ASSERT_EQ(CurrentStateName(), "get-name");
    Type("eve\r");
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    // As the tutorial's last award does.
    SetTypeActivated("pencil");
    PetPlayer* avatar = GetPlayerObject(0);
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(ThePencil(), nullptr);

    // Up to the pencil, and the action key picks it up.
    ASSERT_TRUE(WalkTo([] { return ThePencil()->GetPosition(); }, 0.6f));
    CloseHints();
    for (int i = 0; i < 5 && avatar->GetCarried() != ThePencil(); ++i) {
        Type(" ");
    }
    ASSERT_EQ(avatar->GetCarried(), ThePencil());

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
