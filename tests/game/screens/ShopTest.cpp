// Yelva's shop with the real play state: browsing the shelf, what the hearts allow, a purchase
// into the avatar's hands and into the saved zoo, selling what the avatar carries in, and the
// shop's files.
#include "support/PetFixture.h"

#include "support/BodyFiles.h"
#include "support/CaseName.h"
#include "support/ScreenCells.h"
#include "support/ShippedData.h"
#include "support/TestBitmap.h"

#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "game/play/EsPetMain.h"
#include "game/screens/EsPetShop.h"
#include "game/save/PetAccessors.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/items/Grave.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Screenshot.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Tovu;
using namespace TovuTest;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{

// The shelf takes 30 of these frames to move by one item.
constexpr double FRAME = 1.0 / 30.0;

std::string Button(const std::string& name, const float left)
{
    // The name serves as both the element's name and its text. A button is 3 columns by 2 rows
    // with its top at row 14, so one at left = 1 has its centre at column 2.5, row 15.
    return "gui-text-button\n" + name + "\n1\nwh8.bmp\n0\n3\n2\n" + std::to_string(left) + "\n14\n" + name + "\nface\n0.5\n";
}

// Buttons start at columns 1, 5, 9 and so on, 4 apart and 3 wide, so that no two overlap. The
// count line is taken from the list and matches what follows.
std::string Layout(const std::vector<std::string>& names)
{
    std::string text = "// File version\n1\n" + std::to_string(names.size()) + "\n";
    float left = 1.0f;
    for (const std::string& name : names) {
        text += Button(name, left);
        left += 4.0f;
    }
    return text;
}

// A crate-shaped item of the stock that builds a "pet-block" of its solid.
std::string StockItem(const std::string& name, const int cost, const std::string& activates = "crate.comp")
{
    // The worker's id is -1, which a purchase replaces with a shop id. An empty activates writes
    // the flag 0 and no type line, since a type is expected just after a flag of 1.
    return name + "\nA box called " + name + ".\ncrate.comp\n" + std::to_string(cost) +
           "\n1\n1\ngame_objects\n-1\npet-block\n0\n0\n0\n0\n0\n0\n0\ncrate.comp\nend\n" +
           (activates.empty() ? "0\n" : "1\n" + activates + "\n");
}

// Unlike the text fed straight to LoadShopItems in the stock tests, the shop's file opens with a
// version comment and number before the count.
std::string Stock(const std::vector<std::string>& items)
{
    std::string text = "// File version\n1\n" + std::to_string(items.size()) + "\n";
    for (const std::string& item : items) {
        text += item;
    }
    return text;
}

// The same entry serves two uses: with a real id such as 130 it is a camera lying in the zoo, with
// -1 it is the worker part of a stock item.
std::string CameraEntry(const int id)
{
    return "game_objects\n" + std::to_string(id) + "\ncamera\n0\n3\n0\n3\n0\n0\n0\ncrate.comp\ncrate.comp\nend\n";
}

// A file that does not open gives an empty string and no error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of every page of the hint box, one text.
std::string HintText()
{
    // Lines and pages are joined by single spaces, so a test can compare a whole sentence however
    // the box wraps it. An empty box gives "".
    std::string text;
    for (const TutorialBox::Page& page : TutorialBox::Instance()->GetPages()) {
        for (const std::string& line : page) {
            text += (text.empty() ? "" : " ") + line;
        }
    }
    return text;
}

// A test calls Play first, which loads a zoo and makes the play state current, and then Enter.
// Clicks go to the buttons by name, and ReadWord sees a finished sale or purchase back into play.
class ShopTest : public PetZooTest
{
protected:
    void SetUp() override
    {
        PetZooTest::SetUp();
        Write("wh8.bmp", MakeBmp(8, 8, Rgb{255, 255, 255}));
        Write("black8.bmp", MakeBmp(8, 8, Rgb{0, 0, 0}));
        Write("cam.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
        Write("shop-in.comp", CompFile({{"crate.leaf", {0, 0, -6, 0, 0, 0}}}));
        // Buy is the first button here and Yes the first of the confirmation, so both lie at the
        // same place on the screen; the click test relies on it.
        Write("pet-shop-gui.txt", Layout({"buy-button", "cancel-button", "more1-button", "more2-button"}));
        Write("pet-shop-confirm.txt", Layout({"yes-button", "no-button"}));
        // Items 0, 1 and 2 of the shelf, at 40, 10 and 25 hearts. Box activates no type.
        Write("pet-shop.txt", Stock({StockItem("Crate", 40), StockItem("Box", 10, ""), StockItem("Cube", 25)}));
        fs::create_directories(GetSaveDir());
        // The counter lasts as long as the program, so each test's player has a name of its own:
        // "Shopper 1", "Shopper 2" and so on.
        static int counter = 0;
        record = new PetPlayerInfo(0, "Shopper " + std::to_string(++counter));
        Engine::Instance()->GetGameState()->AddPlayerInfo(record.GetPtr());
        Engine* engine = Engine::Instance();
        // ChangeState finds the states by these names, so both must be registered before Play or
        // Enter.
        engine->AddState("pet-main", play.GetPtr());
        engine->AddState("pet-shop", shop.GetPtr());
    }
    void TearDown() override
    {
        Engine* engine = Engine::Instance();
        // Left now, while this test's avatar is there to walk out: the next test's would.
        engine->SwitchState(nullptr);
        // The names are cleared because the next test registers states of its own under them.
        engine->AddState("pet-main", nullptr);
        engine->AddState("pet-shop", nullptr);
        // Removing a file that does not exist is no error, so tests that saved nothing can pass
        // through here too.
        fs::remove(record->GetLevelFileName());
        fs::remove(record->GetProgressFileName());
        engine->GetGameState()->ClearPlayerInfos();
        PetZooTest::TearDown();
    }
    // The zoo with these entries, played: the play state current with a new game.
    void Play(const std::string& entries = "")
    {
        // What loading prints is kept in loadConsole instead of mixing with the test's output. The
        // zoo must be there before the new game starts and the play state becomes current.
        testing::internal::CaptureStdout();
        LoadZoo(entries);
        loadConsole = testing::internal::GetCapturedStdout();
        play->OnNewGame();
        Engine::Instance()->ChangeState("pet-main", StateChange::NOW);
    }
    // Into the shop, the hint box closed.
    void Enter()
    {
        // NOW makes the change within the call, so the next line can already expect the shop.
        Engine::Instance()->ChangeState("pet-shop", StateChange::NOW);
        // A failed ASSERT in a helper returns from the helper only; the test that called it goes
        // on.
        ASSERT_EQ(GetShop(), shop.GetPtr());
        // Drops the welcome or the offer, and the bell, so that a test sees just what happens
        // after entering. Tests that look at those call ChangeState themselves.
        TutorialBox::Instance()->Clear();
        m_sound->calls.clear();
    }
    void Click(GuiLayout* layout, const char* name)
    {
        ASSERT_NE(layout, nullptr);
        // The reference is held through the click, as a click such as Cancel's leaves the shop.
        const RCPtr<GuiElement> element = layout->GetElement(name);
        ASSERT_TRUE(element) << name;
        element->Click();
    }
    void ShopClick(const char* name) { Click(shop->GetShopGui(), name); }
    // The same Yes and No answer both a purchase and an offer to buy what the avatar carries; the
    // shop's mode decides which is meant.
    void ConfirmClick(const char* name) { Click(shop->GetConfirmGui(), name); }
    // Shop frames of 1/30 s.
    void Frames(const int n)
    {
        // Only the shop is updated, not the whole engine. The state may change on the way: the
        // frame after a word is closed leads back to play.
        for (int i = 0; i < n; ++i) {
            Step(FRAME);
            shop->Update();
        }
    }
    // Counts the calls since the list was last cleared whose text contains wav, so a part of a
    // name such as "click" is enough.
    int Sounds(const std::string& wav) const
    {
        int n = 0;
        for (const std::string& call : m_sound->calls) {
            n += call.find(wav) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // Sets the total to n instead of adding n: with 30 hearts, GiveHearts(40) adds 10. Pending
    // hearts are left alone.
    void GiveHearts(const int n)
    {
        record->AddHearts(n - record->GetHearts());
    }
    // Saves the zoo as it is now to a file apart from the player's own save and returns its text.
    // Each call writes the same file again.
    std::string SavedZoo()
    {
        const std::string path = (m_saveDir.Path() / "saved.lvl").string();
        EXPECT_TRUE(LevelServer::Instance()->SaveLevel(path));
        return ReadText(path);
    }
    bool InPlay() const { return Engine::Instance()->GetCurrentState() == play; }
    // A sale's or a purchase's word, read in the shop and closed as a player closes it; the
    // shop's next frame goes back to play.
    void ReadWord(const std::string& word)
    {
        // The deal is done by now and the shop is marked as closing, but it stays current until
        // the box has been closed.
        TutorialBox* box = TutorialBox::Instance();
        EXPECT_EQ(GetShop(), shop.GetPtr()) << "the shop waits while its word shows";
        EXPECT_TRUE(shop->IsClosing());
        EXPECT_TRUE(box->IsVisible());
        EXPECT_EQ(HintText(), word);
        // One frame with the box still open must not leave the shop, although IsClosing is already
        // true.
        Frames(1);
        EXPECT_EQ(GetShop(), shop.GetPtr()) << "still showing " << word;
        Frames(15);
        // The box may take more than one press to close. The limit of three lets a box that stays
        // open fail the check below instead of looping for ever.
        for (int i = 0; i < 3 && box->IsVisible(); ++i) {
            box->PressClose();
        }
        EXPECT_FALSE(box->IsVisible());
        Frames(1);
        EXPECT_TRUE(InPlay());
    }

    // The test framework builds a new fixture for each test, so both states start fresh and a
    // shelf position chosen in one test does not carry over to the next.
    RCPtr<EsPetMain> play = new EsPetMain;
    RCPtr<EsPetShop> shop = new EsPetShop;
    RCPtr<PetPlayerInfo> record;
};

TEST_F(ShopTest, TheArrowsBrowseTheShelfOneMoveAtATimeAndOnlySoundAtEitherEnd)
{
    Play();
    Enter();
    EXPECT_EQ(shop->GetCurrent(), 0);
    ShopClick("more1-button");
    // At the end of the shelf the arrow still sounds, but neither the current item nor the move
    // time changes.
    EXPECT_EQ(Sounds("navigate_40.wav"), 1);
    EXPECT_EQ(shop->GetCurrent(), 0);
    EXPECT_EQ(shop->GetMoveTime(), 0.0f) << "the first item stays, the shelf does not move";

    // A move starts at 0.01 and gains 1/30 a frame: about 0.477 after 14 frames, 0.677 after 20
    // and 0.977 after 29. The 30th takes it past 1 and ends it.
    ShopClick("more2-button");
    EXPECT_EQ(shop->GetCurrent(), 1);
    Frames(14);
    // Under half way the new item is as small as the rest; the shelf is between the two.
    EXPECT_NEAR(shop->GetShelfPosition(), 0.01f + 14 * FRAME, 1e-4);
    EXPECT_EQ(shop->GetItemScale(1), 0.5f);
    Frames(6);
    // Past half way it grows with the move.
    EXPECT_NEAR(shop->GetItemScale(1), 0.01f + 20 * FRAME, 1e-4);
    EXPECT_EQ(shop->GetItemScale(0), 0.5f);
    ShopClick("more2-button");
    EXPECT_EQ(shop->GetCurrent(), 1) << "a click while the shelf moves is ignored";
    Frames(9);
    // GetCurrent turns to the new item at the click, GetShown when the shelf comes to rest; during
    // the move the two differ.
    EXPECT_EQ(shop->GetShown(), 0) << "still moving";
    Frames(1);
    EXPECT_EQ(shop->GetShown(), 1);
    EXPECT_EQ(shop->GetMoveTime(), 0.0f);
    EXPECT_EQ(shop->GetItemScale(1), 1.0f);
    EXPECT_EQ(shop->GetShelfPosition(), 1.0f);

    ShopClick("more2-button");
    Frames(30);
    EXPECT_EQ(shop->GetShown(), 2);
    // The moves before sounded as well, so the calls are cleared to count this click alone.
    m_sound->calls.clear();
    ShopClick("more2-button");
    EXPECT_EQ(Sounds("navigate_40.wav"), 1);
    EXPECT_EQ(shop->GetCurrent(), 2);
    EXPECT_EQ(shop->GetMoveTime(), 0.0f);

    // Backwards, the shelf moves the other way.
    ShopClick("more1-button");
    // From item 2 towards item 1: 0.01 + 6/30 is 0.21, so the shelf stands at 1.79.
    Frames(6);
    EXPECT_NEAR(shop->GetShelfPosition(), 2.0f - (0.01f + 6 * FRAME), 1e-4);
    // The next visit shows the item chosen last.
    Frames(30);
    ShopClick("cancel-button");
    EXPECT_TRUE(InPlay());
    Enter();
    EXPECT_EQ(shop->GetCurrent(), 1);
}

TEST_F(ShopTest, OnlyTheHeartTotalPaysPendingHeartsDoNot)
{
    Play();
    Enter();
    // The crate costs 40. With the 20 pending the player would have 50, yet the total of 30 is
    // what counts and the purchase is refused.
    GiveHearts(30);
    record->AddPendingHearts(20);
    ShopClick("buy-button");
    EXPECT_FALSE(shop->IsBuyMode());
    EXPECT_EQ(HintText(), "You can't afford it!");

    TutorialBox::Instance()->Clear();
    // Exactly the price is enough.
    GiveHearts(40);
    ShopClick("buy-button");
    EXPECT_TRUE(shop->IsBuyMode());
    EXPECT_EQ(HintText(), "");
    ConfirmClick("no-button");
    EXPECT_FALSE(shop->IsBuyMode());
    EXPECT_EQ(GetShop(), shop.GetPtr()) << "no: still browsing";
}

TEST_F(ShopTest, APurchaseGoesIntoTheAvatarsHandsAndTheSavedZooEachWithAShopIdOfItsOwn)
{
    Play();
    // The block's hint at its first pick-up, seen already.
    record->SetTutorialFlag(10);
    Enter();
    GiveHearts(100);
    ShopClick("buy-button");
    ConfirmClick("yes-button");
    EXPECT_EQ(Sounds("cashreg.wav"), 1);
    // The price is booked as pending hearts, here 0 - 40.
    EXPECT_EQ(record->GetPendingHearts(), -40);
    EXPECT_EQ(record->GetHearts(), 100) << "the counter takes the price from the total over time";
    EXPECT_TRUE(IsTypeActivated("crate.comp"));
    ASSERT_NE(Avatar()->GetCarried(), nullptr) << "in the hands while the word shows";
    ReadWord("Nice!");
    PetTakeable* carried = Avatar()->GetCarried();
    ASSERT_NE(carried, nullptr);
    // The stock's -1 has become the first id of the shop's range, 7000 to 7999.
    EXPECT_EQ(carried->GetId(), 7000);
    EXPECT_EQ(carried->GetState(), PetTakeable::STATE_CARRIED);
    // Out of the door: two units at once, and walking on.
    EXPECT_FLOAT_EQ(Avatar()->GetPosition().z, 2.0f);
    EXPECT_FLOAT_EQ(Avatar()->GetDestination().z, 6.0f);
    EXPECT_THAT(SavedZoo(), HasSubstr("game_objects\n7000\npet-block\n"));

    // The second visit buys another of the same.
    Avatar()->SetCarried(nullptr);
    // The hands were emptied first: entering with something carried would open the shop for
    // selling, with no shelf to buy from.
    Enter();
    ShopClick("buy-button");
    ConfirmClick("yes-button");
    ReadWord("Nice!");
    ASSERT_NE(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(Avatar()->GetCarried()->GetId(), 7001);
    // The two prices add up, as the first has not yet been taken from the total.
    EXPECT_EQ(record->GetPendingHearts(), -80);
    const auto* factory = dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(factory->GetWorkers()[factory->GetWorkers().size() - 1], factory->GetWorkers()[factory->GetWorkers().size() - 2])
        << "each purchase its own worker";
    // Kept as text now, because the objects it describes are cleared before it is loaded again.
    const std::string saved = SavedZoo();
    EXPECT_THAT(saved, HasSubstr("game_objects\n7001\npet-block\n"));

    // Both come back with the zoo.
    Engine::Instance()->ChangeState("pet-main", StateChange::NOW);
    // Without this the lookups below could find the old objects and say nothing about the load.
    Engine::Instance()->ClearGameObjects();
    LoadZooFile(saved);
    EXPECT_TRUE(Engine::Instance()->GetGameObjectAs<PetTakeable>(7000));
    EXPECT_TRUE(Engine::Instance()->GetGameObjectAs<PetTakeable>(7001));
}

// A press and a release at a button's centre with no move before them, as a touch screen
// clicks: Buy opens the offer and its Yes buys, each on its first click.
TEST_F(ShopTest, AClickAtAButtonsCentreWithNoMoveBeforeItRunsTheButton)
{
    Play();
    record->SetTutorialFlag(10);
    Enter();
    GiveHearts(100);
    Engine* engine = Engine::Instance();
    // The viewport is set first because the mouse position is worked out from its width and
    // height.
    engine->SetViewport(640, 480);
    // Buy and Yes each the first of their row: 3 x 2 at column 1, row 14.
    const int x = TovuTest::MouseX(2.5f, engine->GetViewportWidth());
    // The centre is half a button from its corner: column 1 + 3 / 2 = 2.5 and row 14 + 2 / 2 = 15.
    const int y = TovuTest::MouseY(15.0f, engine->GetViewportHeight());
    // One pixel serves for both buttons: after the first click the confirmation is up, and its Yes
    // lies where Buy was.
    for (const char* button : {"buy-button", "yes-button"}) {
        SetMousePosition(x, y);
        engine->OnMouseButton(true, MouseModifiers{});
        engine->OnMouseButton(false, MouseModifiers{});
        // One sound a click shows that the press and release ran one button, and that Yes did not
        // run along with Buy.
        EXPECT_EQ(Sounds("click"), 1) << button;
        m_sound->calls.clear();
    }
    ReadWord("Nice!");
    ASSERT_NE(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(record->GetPendingHearts(), -40);
}

// The stock's entries all name room 0; what is bought comes out of the shop in the avatar's
// hands in the room it went in from, is drawn and updated there, and is saved there.
TEST_F(ShopTest, ABoughtItemComesOutInTheRoomTheAvatarWentInFrom)
{
    Play();
    record->SetTutorialFlag(10);
    Engine* const engine = Engine::Instance();
    // The avatar and the level's current room move together, so that the shop is entered from room
    // 1 while the stock's worker names room 0.
    engine->SetGameObjectRoom(Avatar()->GetId(), 1);
    level->SetCurrentRoom(1);
    Enter();
    GiveHearts(100);
    ShopClick("buy-button");
    ConfirmClick("yes-button");
    ReadWord("Nice!");
    ASSERT_TRUE(InPlay());
    PetTakeable* const carried = Avatar()->GetCarried();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetRoomId(), 1);
    // The engine's lists by room must agree with the item's own room id: present in room 1 and
    // gone from room 0.
    EXPECT_EQ(engine->GetGameObjectsInRoom(level->GetId(), 1).count(carried->GetId()), 1u);
    EXPECT_EQ(engine->GetGameObjectsInRoom(level->GetId(), 0).count(carried->GetId()), 0u);
    // Carried along as the avatar walks, in its arms' reach, and let go there.
    Frame();
    // Height is left out of the distance, since the item is held above the ground.
    const Vec3f apart = carried->GetPosition() - Avatar()->GetPosition();
    EXPECT_LT(std::hypot(apart.x, apart.z), 1.5f);
    Avatar()->DropCarried();
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(carried->GetRoomId(), 1);
    // The line after the type is the room, so the 1 here is what brings the item back to room 1.
    EXPECT_THAT(SavedZoo(), HasSubstr("game_objects\n7000\npet-block\n1\n"));
}

TEST_F(ShopTest, AFullShopIdRangeSellsNothingAndKeepsTheHearts)
{
    Play();
    // Every shop id in use.
    for (int id = 7000; id <= 7999; ++id) {
        // Both ends are included, so a thousand objects fill the range.
        AddToRoom(new PetTakeable, id, 20.0f, 0.0f, 20.0f);
    }
    Enter();
    GiveHearts(100);
    ShopClick("buy-button");
    // Counted before Yes, to show below that a refused purchase leaves no worker behind in the
    // level.
    const size_t workers =
        dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr())->GetWorkers().size();
    testing::internal::CaptureStdout();
    ConfirmClick("yes-button");
    const std::string console = testing::internal::GetCapturedStdout();
    // The lack of an id is found before anything is paid or built: no hearts, no sound, no item
    // and no worker, and the shop goes back to browsing.
    EXPECT_EQ(console, "No free id from 7000 to 7999 for Crate\n");
    EXPECT_EQ(record->GetPendingHearts(), 0);
    EXPECT_EQ(Sounds("cashreg.wav"), 0);
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr())->GetWorkers().size(),
              workers);
    EXPECT_EQ(GetShop(), shop.GetPtr()) << "still in the shop";
    EXPECT_FALSE(shop->IsBuyMode());
}

// The id -1 is the same as a stock item's, but here no purchase is under way. Adding the item to
// the level must then neither give it a shop id nor put it into the avatar's hands.
TEST_F(ShopTest, ATakeableAddedOutsideTheShopKeepsItsIdAndStaysWhereItIs)
{
    Play();
    const RCPtr<PetTakeable> item = new PetTakeable;
    item->SetId(-1);
    item->OnAddToLevel(level.GetPtr());
    EXPECT_EQ(item->GetId(), -1);
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
}

TEST_F(ShopTest, TheCameraCarriedInIsOfferedAndSoldOutOfTheZooAndOutOfUse)
{
    Play(CameraEntry(130));
    const RCPtr<ArtefactCamera> camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(130);
    ASSERT_TRUE(camera);
    // Touching the camera puts it into use, which is separate from carrying it. Both are set up
    // because the sale has to end both.
    camera->OnPlayerCollision(Avatar());
    Avatar()->SetCarried(camera.GetPtr());
    ASSERT_EQ(Avatar()->GetUsedArtefact(), camera.GetPtr());
    TutorialBox::Instance()->Clear();

    // Not through Enter, which would clear the offer that is read next.
    Engine::Instance()->ChangeState("pet-shop", StateChange::NOW);
    EXPECT_TRUE(shop->IsSellMode());
    EXPECT_EQ(HintText(), "Yelva will buy your camera for 100 hearts!");
    // The shelf is not drawn while selling.
    TutorialBox::Instance()->Clear();
    // Draws the same shop twice, selling and not, and compares the number of triangle lists; the
    // count without the shelf need not be known.
    m_gl->Clear();
    shop->Draw();
    const int withoutShelf = m_gl->Count("DrawTriList");
    shop->SetSellMode(false);
    m_gl->Clear();
    shop->Draw();
    EXPECT_GT(m_gl->Count("DrawTriList"), withoutShelf);
    // Back to selling, so that Yes below answers the offer.
    shop->SetSellMode(true);

    ConfirmClick("yes-button");
    EXPECT_EQ(camera->GetState(), 2);
    EXPECT_FALSE(Engine::Instance()->GetGameObject(130));
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(record->GetPendingHearts(), 100);
    ReadWord("Thanks!");
    EXPECT_THAT(SavedZoo(), testing::Not(HasSubstr("camera")));
    // No artefact in use is left to take a picture.
    EXPECT_EQ(Avatar()->GetUsedArtefact(), nullptr);
    // The key is pressed and released in play after the sale; with no camera in use it must
    // neither ask for a picture nor switch to first person.
    play->OnKey('z', true);
    play->OnKey('z', false);
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_FALSE(GetPetCamera(0)->IsFirstPerson());
}

// What each kind carried in is offered for and, sold, pays: eggs and hatched pets by what they
// are, fruit and gravestones by their settings, anything else one heart; a plain block by its
// solid's name.
TEST_F(ShopTest, EveryKindCarriedInIsOfferedForItsValueAndPaysIt)
{
    // Stage 0 makes the pet an egg; pet 201 keeps the stage it gets from At and is offered for as
    // hatched.
    PetSpec egg = At(202, -2.0f);
    egg.stage = 0;
    Play(PetEntryText(At(201, 2.0f)) + PetEntryText(egg));
    AddToRoom(new PetFood, 301, 4.0f, 0.0f, 4.0f);
    AddToRoom(new Grave, 8001, -4.0f, 0.0f, 4.0f);
    AddToRoom(new PetTakeable, 302, 4.0f, 0.0f, -4.0f);
    Write("stone-block.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    for (const auto& [id, solid] : {std::pair{303, "crate.comp"}, std::pair{304, "stone-block.comp"}}) {
        const RCPtr<PetBlock> block = new PetBlock;
        // id % 2 sets the two blocks one unit apart: 303 stands at z = -5 and 304 at z = -4.
        block->UseSolid(LoadSolidComponent(solid), Orientation(-4.0f, 0.0f, -4.0f - float(id % 2), 0.0f, 0.0f, 0.0f));
        AddToRoom(block.GetPtr(), id, -4.0f, 0.0f, -4.0f - float(id % 2));
    }
    struct Case
    {
        int id;
        const char* offer;
        int hearts;
    };
    // The block's name comes from its solid's file: "stone-block.comp" is read as "stone block". A
    // price of 1 is written "heart", the others "hearts".
    const Case cases[] = {
        {201, "Yelva will buy your rabbit for 200 hearts!", 200},
        {202, "Yelva will buy your rabbit egg for 100 hearts!", 100},
        {301, "Yelva will buy your food for 25 hearts!", 25},
        {8001, "Yelva will buy your grave for 50 hearts!", 50},
        {302, "Yelva will buy your nice item for 1 heart!", 1},
        {303, "Yelva will buy your crate for 1 heart!", 1},
        {304, "Yelva will buy your stone block for 1 heart!", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        const RCPtr<PetTakeable> item = Engine::Instance()->GetGameObjectAs<PetTakeable>(c.id);
        ASSERT_TRUE(item);
        Avatar()->SetCarried(item.GetPtr());
        TutorialBox::Instance()->Clear();
        // Takes the pending hearts back to 0, so that the sum after each sale is that item's price
        // alone.
        record->AddPendingHearts(-record->GetPendingHearts());
        Engine::Instance()->ChangeState("pet-shop", StateChange::NOW);
        ASSERT_TRUE(shop->IsSellMode());
        EXPECT_EQ(HintText(), c.offer);
        // The offer has to go first, as ReadWord compares the whole text of the box with
        // "Thanks!".
        TutorialBox::Instance()->Clear();
        ConfirmClick("yes-button");
        ReadWord("Thanks!");
        EXPECT_EQ(record->GetPendingHearts(), c.hearts);
        EXPECT_FALSE(Engine::Instance()->GetGameObject(c.id));
    }
}

TEST_F(ShopTest, NoToTheOfferKeepsTheItemAndLeaves)
{
    Play(CameraEntry(130));
    const RCPtr<ArtefactCamera> camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(130);
    ASSERT_TRUE(camera);
    Avatar()->SetCarried(camera.GetPtr());
    Enter();
    // With something carried, Enter has opened the shop for selling. No to that offer leaves at
    // once, whereas No to a purchase goes back to the shelf.
    ConfirmClick("no-button");
    EXPECT_TRUE(InPlay());
    EXPECT_EQ(Avatar()->GetCarried(), camera.GetPtr());
    EXPECT_EQ(record->GetPendingHearts(), 0);
    EXPECT_THAT(SavedZoo(), HasSubstr("camera"));
}

TEST_F(ShopTest, ASoldHatchedHerbivoreIsOneFewerAliveAndAnEggIsNot)
{
    Play(PetEntryText(At(201, 2.0f)) + PetEntryText([] {
             PetSpec egg = At(202, -2.0f);
             egg.stage = 0;
             return egg;
         }()));
    // Two pets are in the zoo, but the egg is not counted.
    ASSERT_EQ(GetNumHerbivorePets(), 1);
    // The egg is sold first, so the count must stay at 1, and then the hatched pet, which takes it
    // to 0.
    for (const int id : {202, 201}) {
        Pet* pet = PetOf(id);
        ASSERT_NE(pet, nullptr);
        Avatar()->SetCarried(pet);
        Enter();
        ConfirmClick("yes-button");
        ReadWord("Thanks!");
        EXPECT_FALSE(Engine::Instance()->GetGameObject(id)) << id;
        EXPECT_EQ(GetNumHerbivorePets(), id == 202 ? 1 : 0) << id;
    }
    EXPECT_THAT(SavedZoo(), testing::Not(HasSubstr("add-pet\n")));
}

TEST_F(ShopTest, EveryVisitReadsTheStockAfreshWithOneShopkeeper)
{
    Play();
    // The fixture's one shop object is used for all ten visits, so a shopkeeper or stock added
    // anew each time would pile up in the counts below.
    for (int i = 0; i < 10; ++i) {
        Enter();
        ShopClick("cancel-button");
    }
    EXPECT_EQ(shop->GetCharacters().GetCount(), 1);
    ASSERT_EQ(shop->GetItems().size(), 3u);
    // The file is changed between two visits; the next one must show the new stock without a new
    // shop object.
    Write("pet-shop.txt", Stock({StockItem("Crate", 40)}));
    Enter();
    EXPECT_EQ(shop->GetItems().size(), 1u);
    EXPECT_EQ(shop->GetCurrent(), 0);
}

// A camera is found lying in the zoo, or bought: only the one found says it was found, and a
// bought one counts the finding hint as shown, so that it never says so later either.
struct CameraCase {
    const char* what;
    bool bought;
    // Whether the text about having found a camera is expected when the avatar touches it.
    bool foundHint;
};

// Runs the shop fixture once for each way of getting a camera.
class ShopCameras : public ShopTest, public testing::WithParamInterface<CameraCase>
{
};

TEST_P(ShopCameras, OnlyACameraFoundInTheZooSaysItWasFound)
{
    const CameraCase& c = GetParam();
    // The test compares the hint's real wording, so the shipped strings must be loaded before the
    // camera is touched.
    ASSERT_TRUE(TovuTest::LoadShippedStrings());
    // A stock of this one camera, so Buy takes it without browsing.
    Write("pet-shop.txt", Stock({"Camera\nTake pictures.\ncrate.comp\n40\n1\n1\n" + CameraEntry(-1) + "1\ncamera\n"}));
    Play(c.bought ? "" : CameraEntry(130));
    if (c.bought) {
        Enter();
        GiveHearts(100);
        ShopClick("buy-button");
        ConfirmClick("yes-button");
        ReadWord("Nice!");
    }
    // The bought camera is already in the avatar's hands, the found one is looked up in the zoo by
    // its id. The plain pointer stays good because the engine still holds the object.
    auto* camera = c.bought ? dynamic_cast<ArtefactCamera*>(Avatar()->GetCarried())
                            : Engine::Instance()->GetGameObjectAs<ArtefactCamera>(130).GetPtr();
    ASSERT_NE(camera, nullptr);
    camera->OnPlayerCollision(Avatar());
    // The avatar touches the camera in both cases. The hint must appear exactly when foundHint
    // says so, while flag 5 ends up set either way.
    EXPECT_EQ(HintText().find("You have found a camera!") != std::string::npos, c.foundHint) << HintText();
    EXPECT_TRUE(record->GetTutorialFlag(5));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopCameras,
                         testing::Values(CameraCase{"found", false, true}, CameraCase{"bought", true, false}),
                         TovuTest::CaseName());

TEST_F(ShopTest, TheWelcomeIsShownOnceAPlayerAndTheBellRingsEachVisit)
{
    ASSERT_TRUE(TovuTest::LoadShippedStrings());
    Play();
    // Entered directly, as Enter would clear the welcome and the bell's sound.
    Engine::Instance()->ChangeState("pet-shop", StateChange::NOW);
    EXPECT_THAT(HintText(), HasSubstr("Welcome to Yelva's Critterden shop!"));
    EXPECT_TRUE(record->GetTutorialFlag(12));
    EXPECT_EQ(Sounds("bell_tinkle.wav"), 1);
    // While the hint shows, a click is the hint box's.
    shop->OnMouseButton(true, MouseModifiers{});
    // Press and release go to the shop itself here, not to a button by name, to show that the open
    // hint box keeps them from starting a purchase.
    shop->OnMouseButton(false, MouseModifiers{});
    EXPECT_FALSE(shop->IsBuyMode());
    TutorialBox::Instance()->Clear();
    ShopClick("cancel-button");
    Engine::Instance()->ChangeState("pet-shop", StateChange::NOW);
    EXPECT_EQ(HintText(), "");
    // The calls were not cleared in between, so this is the sum of both visits; the welcome stayed
    // away on the second.
    EXPECT_EQ(Sounds("bell_tinkle.wav"), 2);
}

TEST_F(ShopTest, AnArrowShowsOnlyWhileThereIsAnItemItsWay)
{
    Play();
    Enter();
    // Each visit loads the shop's buttons anew.
    const auto arrows = [&] {
        const GuiLayout* gui = shop->GetShopGui();
        // Two characters for each arrow, blanks for a hidden one: "  >>" means that the shelf goes
        // on to the right only.
        return std::string(gui->GetElement("more1-button")->IsVisible() ? "<<" : "  ") +
               (gui->GetElement("more2-button")->IsVisible() ? ">>" : "  ");
    };
    // Within this test the name hides the fixture's Step method; Frames still calls the method.
    struct Step {
        const char* click;
        int current;
        const char* shown;
    };
    // A stock of three: first, middle, last, and back.
    const Step steps[] = {
        {nullptr, 0, "  >>"},          {"more2-button", 1, "<<>>"}, {"more2-button", 2, "<<  "},
        {"more1-button", 1, "<<>>"}, {"more1-button", 0, "  >>"},
    };
    // The first row has no click and checks the shelf as it is on entering.
    for (const Step& step : steps) {
        if (step.click) {
            ShopClick(step.click);
            // A move takes 30 frames; one more makes sure that it has ended, as a click during a
            // move is ignored.
            Frames(31);
        }
        EXPECT_EQ(shop->GetCurrent(), step.current);
        EXPECT_EQ(arrows(), step.shown) << "on item " << step.current;
    }
    // Back on the last item at the next visit, as chosen.
    ShopClick("more2-button");
    Frames(31);
    ShopClick("more2-button");
    Frames(31);
    ShopClick("cancel-button");
    Enter();
    EXPECT_EQ(arrows(), "<<  ") << "the next visit";
    // A stock of one has nowhere to go; none neither.
    for (const int items : {1, 0}) {
        // The last visit ended on item 2, which neither of these shorter stocks has, so the
        // remembered choice must not bring an arrow back.
        Write("pet-shop.txt", Stock(items == 1 ? std::vector<std::string>{StockItem("Crate", 40)}
                                               : std::vector<std::string>{}));
        // Leaving first makes the following Enter a new visit, which reads the file just written.
        ShopClick("cancel-button");
        Enter();
        EXPECT_EQ(arrows(), "    ") << items << " items";
    }
}

TEST_F(ShopTest, WithoutStockThereIsNothingToBuyAndTheArrowsOnlySound)
{
    Write("pet-shop.txt", Stock({}));
    Play();
    Enter();
    EXPECT_EQ(shop->GetCurrentItem(), nullptr);
    EXPECT_FALSE(shop->GetShopGui()->GetElement("buy-button")->IsEnabled());
    ShopClick("more2-button");
    ShopClick("more1-button");
    EXPECT_EQ(Sounds("navigate_40.wav"), 2);
    // Called directly because the Buy button is disabled; without a current item the mode must
    // stay off and no hint appear.
    shop->SetBuyMode(true);
    EXPECT_FALSE(shop->IsBuyMode());
    EXPECT_EQ(HintText(), "");
    // No shelf is drawn.
    m_gl->Clear();
    shop->Draw();
    EXPECT_EQ(m_gl->Count("DrawTriList"), 1) << "only the interior";
    // A stock file that does not open: no stock either.
    fs::remove(m_dir.Path() / "pet-shop.txt");
    Enter();
    EXPECT_TRUE(shop->GetItems().empty());
}

TEST_F(ShopTest, ALayoutWithoutOneOfItsButtonsFailsTheLoad)
{
    Play();
    const struct
    {
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"pet-shop-gui.txt", Layout({"buy-button", "cancel-button", "more1-button"}),
         "Failed to load shop GUI: no more2-button"},
        {"pet-shop-confirm.txt", Layout({"yes-button"}), "Failed to load shop confirm GUI: no no-button"},
        {"shop-in.comp", "", "Failed to load shop interior"},
    };
    for (const auto& c : cases) {
        // The good text is put back at the end of each round, so that one file at a time is at
        // fault and the message belongs to it.
        const std::string kept = ReadText((m_dir.Path() / c.file).string());
        Write(c.file, c.text);
        // A new shop is loaded on its own, leaving the registered one as it was.
        const RCPtr<EsPetShop> fresh = new EsPetShop;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(fresh->Load()) << c.file;
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(c.message));
        Write(c.file, kept);
    }
}

TEST_F(ShopTest, ClosingTheWindowInTheShopSavesTheGame)
{
    Play();
    Enter();
    // Entering the shop saved the game on its own; the quit saves it again.
    ASSERT_TRUE(fs::exists(record->GetProgressFileName()));
    // Both files are removed so that finding them again proves that the quit wrote them.
    fs::remove(record->GetProgressFileName());
    fs::remove(record->GetLevelFileName());
    OnProgramQuit();
    EXPECT_TRUE(fs::exists(record->GetProgressFileName()));
    EXPECT_TRUE(fs::exists(record->GetLevelFileName()));
}

} // namespace
