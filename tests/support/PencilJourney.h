#pragma once

// A program journey from its start in which the avatar carries the first zoo's pencil to
// what it names: walks, the heads-up menu's clicks, the naming entry and the saved zoo.
#include "support/ProgramJourney.h"

#include "gui/elements/GuiTextButton.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/HudTesting.h"
#include "support/ScreenCells.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/Pencil.h"
#include "zoo/items/PetFood.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace TovuTest
{

using namespace Tovu;

// The first zoo's pencil, its camera beside it, and its rabbit, whose name is text 90.
constexpr int PENCIL_ID = 131;
constexpr int CAMERA_ID = 130;
constexpr const char* FIRST_PET_NAME = "Bramble";
// The hall, where the first zoo's one fruit of a "pet-food" entry lies.
constexpr int HALL = 1;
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
        // As a player would, not in the instant a box closing by itself leaves the place to it,
        // and after reading a hint that opened meanwhile (a pet's task may come at any time).
        for (int i = 0; i < 5; ++i) {
            CloseHints();
            Frames(30);
            if (!TutorialBox::Instance()->IsOpen()) {
                break;
            }
        }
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
    // The fruit lying in the hall; the trees' fruit hang in the yard.
    static PetFood* TheHallsFruit()
    {
        for (int id = 6000; id <= 6999; ++id) {
            const RCPtr<PetFood> food = Engine::Instance()->GetGameObjectAs<PetFood>(id);
            if (food && food->GetHomeRoom() == HALL) {
                return food.GetPtr();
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
    // A new player "eve" from the title screen into the first zoo, the pencil activated as the
    // tutorial's last award does; the avatar walks up to it and the action key picks it up.
    void CarryThePencilAsANewPlayer()
    {
        RunUntil("pet-title");
        Click(START_COLUMN, START_ROW);
        Click(MENU_COLUMN, MenuItemRow(PLAY));
        ASSERT_EQ(CurrentStateName(), "get-name");
        Type("eve\r");
        RunUntil("pet-main");
        ASSERT_EQ(CurrentStateName(), "pet-main") << console;
        SetTypeActivated("pencil");
        PetPlayer* avatar = GetPlayerObject(0);
        ASSERT_NE(avatar, nullptr);
        ASSERT_NE(ThePencil(), nullptr);
        ASSERT_TRUE(WalkTo([] { return ThePencil()->GetPosition(); }, 0.6f));
        CloseHints();
        for (int i = 0; i < 5 && avatar->GetCarried() != ThePencil(); ++i) {
            Type(" ");
        }
        ASSERT_EQ(avatar->GetCarried(), ThePencil());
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

} // namespace TovuTest
