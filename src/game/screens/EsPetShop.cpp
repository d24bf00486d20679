/*
 * Runs one visit to the shop. Entering reloads the layouts and stock, then starts either browsing
 * or, when the avatar carries something, an offer to buy it. Clicks reach the shop through GetShop
 * and change its mode flags, which Draw, Draw2d and OnMouseButton read to decide what is shown and
 * what can be clicked. m_current is the item chosen and m_shown the one the shelf last rested on;
 * while they differ, m_moveTime carries the shelf across. A completed deal sets m_closing, and
 * Update returns to play once the hint box has gone.
 */
#include "game/screens/EsPetShop.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "core/base/ReportError.h"
#include "game/save/Autosave.h"
#include "game/play/HudCounters.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetCounters.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/view/TutorialBox.h"
#include "zoo/view/Hints.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace Tovu
{

namespace
{

// The avatar leaves the shop this far beyond the door, and walks on to this far from where it
// stood.
constexpr float STEP_OUT = 2.0f;
// Measured from the same starting point as STEP_OUT, so the avatar is seen to walk 6 - 2 = 4.
constexpr float WALK_OUT = 6.0f;
// The cancel button's walk target, from where the avatar stands when it is pressed.
constexpr float CANCEL_WALK = 4.0f;
constexpr float SMALL_ITEM_SCALE = 0.5f;
// Degrees the current item turns a second.
constexpr float TURN_SPEED = 10.0f;
constexpr float ITEM_SPACING = 2.0f;
constexpr float CONFIRM_ROW = 8.0f;
constexpr float PRICE_LEFT = 11.0f;
constexpr float DESCRIPTION_SIZE = 0.75f;

// The settings read once, on first use.
struct ShopLook
{
    // Affects the interior only; the shopkeeper and the shelf are drawn either way.
    bool drawInterior;
    float characterY;
    float characterZ;
    float characterScale;
    float itemY;
    float nameRow;
    float descriptionRow;
    float descriptionCentre;
    // The share of the text's width by which the description starts left of its centre: 0.5
    // centres it.
    float descriptionMultiple;
    float costRow;
};

// The static is filled by the first call, so a setting changed later has no effect here. The
// camera's settings, by contrast, are read on each entry in SetActive.
const ShopLook& Look()
{
    Engine* engine = Engine::Instance();
    static const ShopLook look{engine->GetConfigValue("pet-shop-draw") == "y",
                               engine->GetConfigFloat("pet-shop-char-y"),
                               engine->GetConfigFloat("pet-shop-char-z"),
                               engine->GetConfigFloat("pet-shop-char-scale"),
                               engine->GetConfigFloat("pet-shop-item-y"),
                               engine->GetConfigFloat("pet-shop-name-y"),
                               engine->GetConfigFloat("pet-shop-desc-y"),
                               engine->GetConfigFloat("pet-shop-desc-centre"),
                               engine->GetConfigFloat("pet-shop-desc-mult"),
                               engine->GetConfigFloat("pet-shop-cost-y")};
    return look;
}

void BackToPlay() { Engine::Instance()->ChangeState("pet-main", Engine::CHANGE_NOW); }

// What each of the shop's buttons does.
enum class Button { Buy, Cancel, Previous, Next, YesBuy, NoBuy, YesSell, NoSell };

void Act(EsPetShop& shop, const Button button)
{
    switch (button) {
    case Button::Buy: shop.SetBuyMode(true); break;
    case Button::Cancel: shop.Leave(); break;
    case Button::Previous: shop.ChangeItem(-1); break;
    case Button::Next: shop.ChangeItem(1); break;
    case Button::YesBuy: shop.Buy(); break;
    case Button::NoBuy: shop.SetBuyMode(false); break;
    case Button::YesSell: shop.Sell(); break;
    case Button::NoSell:
        // Refusing the sale ends the visit at once: there is no last word to wait for, so
        // m_closing is not used.
        shop.SetSellMode(false);
        BackToPlay();
        break;
    }
}

// A button's click, on the shop while it is the current state.
template <Button B>
void Clicked()
{
    // A callback takes no argument, so the button is a template parameter and each one gets a
    // function of its own. A click that arrives when another state is current does nothing.
    if (EsPetShop* shop = GetShop()) {
        Act(*shop, B);
    }
}

// The layout from its file with each named element's click; null after a report when the file
// does not load or lacks one of them.
RCPtr<GuiLayout> LoadLayout(const char* fileName, const char* failure,
                            std::initializer_list<std::pair<const char*, GuiCallback>> actions)
{
    const RCPtr<GuiLayout> layout = new GuiLayout;
    if (!layout->OpenAndLoad(fileName)) {
        ReportError(failure);
        return nullptr;
    }
    for (const auto& [name, callback] : actions) {
        const RCPtr<GuiElement> element = layout->GetElement(name);
        if (!element) {
            ReportError(std::string(failure) + ": no " + name);
            return nullptr;
        }
        element->SetCallback(callback);
    }
    return layout;
}

// One confirmation layout serves both buying and selling, so each mode points the two buttons at
// its own actions on entry. The elements are not tested here because LoadLayout gives no layout
// that lacks either of them.
void SetConfirmActions(GuiLayout* confirm, const GuiCallback yes, const GuiCallback no)
{
    if (!confirm) {
        return;
    }
    confirm->GetElement("yes-button")->SetCallback(yes);
    confirm->GetElement("no-button")->SetCallback(no);
}

} // namespace

EsPetShop* GetShop()
{
    return dynamic_cast<EsPetShop*>(Engine::Instance()->GetCurrentState().GetPtr());
}

bool EsPetShop::Load()
{
    const RCPtr<SolidComponent> interior = LoadSolidComponent("shop-in.comp");
    if (!interior) {
        ReportError("Failed to load shop interior");
        return false;
    }
    SetTextComposite(interior);
    m_shopGui = LoadLayout("pet-shop-gui.txt", "Failed to load shop GUI",
                           {{"buy-button", &Clicked<Button::Buy>},
                            {"cancel-button", &Clicked<Button::Cancel>},
                            {"more1-button", &Clicked<Button::Previous>},
                            {"more2-button", &Clicked<Button::Next>}});
    if (!m_shopGui) {
        return false;
    }
    // Both confirmation buttons are set by the mode; they must be there.
    m_confirmGui = LoadLayout("pet-shop-confirm.txt", "Failed to load shop confirm GUI",
                              {{"yes-button", &Clicked<Button::YesBuy>}, {"no-button", &Clicked<Button::NoBuy>}});
    if (!m_confirmGui) {
        return false;
    }
    // Load runs on each entry; without this test every visit would add another shopkeeper.
    if (m_characters.GetCount() == 0) {
        m_characters.AddCharacter("yelva");
    }
    // Emptied before the file is opened, so a failure leaves an empty shelf and not the last
    // visit's used stock.
    m_items.clear();
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead("pet-shop.txt")) {
        return false;
    }
    return LoadShopItems(&file, &m_items);
}

void EsPetShop::SetActive(const bool active)
{
    if (!active) {
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            Orientation o = *avatar->GetOrientation();
            // The target is taken before the avatar is moved, so both distances count from the old
            // place: from z 10 it is put at 12 and walks to 16.
            const Vec3f target(o.GetX(), o.GetY(), o.GetZ() + WALK_OUT);
            o.SetZ(o.GetZ() + STEP_OUT);
            avatar->SetOrientation(o);
            avatar->SetDestination(target);
        }
        return;
    }
    EngineStateText::SetActive(active);
    AutosaveNow();
    // Must come before SetSellMode and UpdateButtons below: it makes new layouts, whose
    // confirmation buttons start with the buying actions and whose arrows do not yet match the
    // shelf.
    Load();
    // A stock smaller than at the last visit.
    const int last = std::max(0, static_cast<int>(m_items.size()) - 1);
    // The shelf otherwise stays where the last visit left it. If the stock shrinks from 8 items to
    // 5, last is 4 and a current item of 6 becomes 4, at rest with no move under way. With no
    // stock last is 0.
    if (m_current > last || m_shown > last) {
        m_current = std::min(m_current, last);
        m_shown = m_current;
        m_moveTime = 0.0f;
    }
    Engine* engine = Engine::Instance();
    m_camera.SetOrientation(
        Orientation(0.0f, engine->GetConfigFloat("pet-shop-cam-y"), engine->GetConfigFloat("pet-shop-cam-z"), 0.0f, 180.0f, 0.0f));
    m_camera.SetLookAt(Vec3f(0.0f, engine->GetConfigFloat("pet-shop-look-y"), 0.0f));
    m_buyMode = false;
    m_sellMode = false;
    m_closing = false;
    if (const PetTakeable* carried = CarriedItem()) {
        // Goes straight to the question; the shelf and its buttons are not offered on such a
        // visit.
        SetSellMode(true);
        const int value = carried->GetSellValue();
        TutorialBox::Instance()->AddText("Yelva will buy your " + carried->GetCalledName() + " for " +
                                         std::to_string(value) + (value == 1 ? " heart!" : " hearts!"));
    } else {
        ShowHint(Hint::SHOP_WELCOME);
    }
    engine->PlayWav("bell_tinkle.wav", 1.0f);
    UpdateButtons();
}

void EsPetShop::Draw()
{
    const ShopLook& look = Look();
    TovuGL::PushMatrix();
    m_camera.Update();
    m_camera.Draw();
    ApplyLightAndTextTransform();
    if (look.drawInterior && GetText()) {
        GetText()->Draw();
    }
    TovuGL::PushMatrix();
    TovuGL::Scale(look.characterScale, look.characterScale, look.characterScale);
    // The scale is applied first, so it shrinks or stretches this offset too: at a scale of 0.5, a
    // configured z of 4 puts the shopkeeper 2 away.
    TovuGL::Translate(0.0f, look.characterY, -look.characterZ);
    m_characters.UpdateAndDraw(0);
    TovuGL::PopMatrix();
    if (!m_sellMode) {
        DrawItems();
    }
    // Also undoes the sideways steps that DrawItems leaves on the matrix.
    TovuGL::PopMatrix();
}

// Going from item 2 to item 3 with m_moveTime at 0.25 gives 2.25; going from 2 to 1 gives 1.75.
float EsPetShop::GetShelfPosition() const
{
    if (m_current == m_shown) {
        return static_cast<float>(m_current);
    }
    const float shown = static_cast<float>(m_shown);
    return m_current > m_shown ? shown + m_moveTime : shown - m_moveTime;
}

float EsPetShop::GetItemScale(const int index) const
{
    if (index != m_current) {
        return SMALL_ITEM_SCALE;
    }
    // The chosen item stays at half size for the first half of the move, then grows with
    // m_moveTime: 0.75 at 0.75, and full size at rest. The item being left is small from the
    // start, as it is no longer m_current.
    return m_current == m_shown ? 1.0f : std::max(SMALL_ITEM_SCALE, m_moveTime);
}

void EsPetShop::DrawItems()
{
    m_turn += TURN_SPEED * Engine::Instance()->GetDeltaTime();
    // Moves the whole row so that the shelf position falls in the middle. At position 2.25 the row
    // starts at -4.5, which puts item 2 at -0.5 and item 3 at 1.5.
    TovuGL::Translate(-ITEM_SPACING * GetShelfPosition(), Look().itemY, 0.0f);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        TovuGL::PushMatrix();
        if (i == m_current) {
            TovuGL::RotateY(m_turn);
        }
        const float s = GetItemScale(i);
        TovuGL::Scale(s, s, s);
        m_items[static_cast<size_t>(i)]->Draw();
        TovuGL::PopMatrix();
        // Outside the push and pop, so that the steps add up along the row and are not affected by
        // the item's turn or scale.
        TovuGL::Translate(ITEM_SPACING, 0.0f, 0.0f);
    }
}

void EsPetShop::Update()
{
    EngineState::Update();
    TutorialBox* hints = TutorialBox::Instance();
    hints->Update();
    // The hint box is updated first, so the shop closes in the same frame in which the last word
    // goes away.
    if (m_closing && !hints->IsVisible()) {
        BackToPlay();
        return;
    }
    if (m_current != m_shown) {
        // A move takes one second whatever the frame rate. Setting the time back to zero is what
        // lets ChangeItem accept the next click.
        m_moveTime += Engine::Instance()->GetDeltaTime();
        if (m_moveTime >= 1.0f) {
            m_shown = m_current;
            m_moveTime = 0.0f;
        }
    }
}

void EsPetShop::Draw2d()
{
    DrawHudCounters(0);
    TutorialBox* hints = TutorialBox::Instance();
    hints->Draw();
    // While a hint is up, neither the buttons nor the item's text are drawn; when closing they do
    // not come back.
    if (hints->IsVisible() || m_closing) {
        return;
    }
    const TextWriter* writer = Engine::Instance()->GetTextWriter();
    if (m_buyMode || m_sellMode) {
        const PetTakeable* carried = CarriedItem();
        // The carried item may be null, in which case the question is asked without a name.
        const std::string question = m_buyMode ? "Are you sure you want to buy this ?"
                                               : "Would you like to sell your " +
                                                     (carried ? carried->GetCalledName() : std::string()) + " ?";
        writer->PrintCentre(CONFIRM_ROW, question.c_str());
        if (m_confirmGui) {
            m_confirmGui->DrawAndUpdate();
        }
        return;
    }
    if (m_shopGui) {
        m_shopGui->DrawAndUpdate();
    }
    const ShopItem* item = GetCurrentItem();
    if (!item) {
        return;
    }
    const ShopLook& look = Look();
    writer->PrintCentre(look.nameRow, item->GetDisplayName().c_str());
    Font* font = writer->GetFont();
    const float size = font ? font->GetSize() : 1.0f;
    if (font) {
        // The font belongs to the text writer, so its size is put back after the description.
        // Otherwise the writer's later text would be small too, and each frame would shrink it
        // again: 0.75, then 0.5625.
        font->SetSize(DESCRIPTION_SIZE * size);
    }
    // With a centre of 16, a multiple of 0.5 and a width of 10, the text starts at column 11.
    const float column = look.descriptionCentre - look.descriptionMultiple * writer->GetTextWidth(item->GetDescription());
    writer->Print(column, look.descriptionRow, item->GetDescription().c_str());
    if (font) {
        font->SetSize(size);
    }
    DrawHeartCounter(item->GetCost(), look.costRow, PRICE_LEFT);
}

void EsPetShop::OnMouseButton(const bool down, bool /*ctrl*/, bool /*shift*/)
{
    // The hint box has first claim on a click, so dismissing it cannot also press a button
    // underneath.
    if (TutorialBox::Instance()->OnMouseButton(down)) {
        return;
    }
    // The deal is done: no further click may buy or sell a second time while the shop closes.
    if (m_closing) {
        return;
    }
    // The same choice as in Draw2d, so that only the buttons on screen answer.
    GuiLayout* gui = m_buyMode || m_sellMode ? m_confirmGui.GetPtr() : m_shopGui.GetPtr();
    if (gui) {
        gui->OnMouseButton(down, false, false);
    }
}

void EsPetShop::ChangeItem(const int step)
{
    // One move at a time: GetShelfPosition works between two neighbouring items, and a second step
    // would make the shelf jump.
    if (m_moveTime > 0.0f) {
        return;
    }
    const int count = static_cast<int>(m_items.size());
    m_current += step;
    if (m_current < 0) {
        m_current = 0;
    } else if (m_current >= count) {
        // Back at the item already shown, so no move starts: with 5 items, a step on from 4 gives
        // 5 and returns to 4.
        m_current = count - 1;
    } else if (m_current != m_shown) {
        // Just above zero, because a time above zero is what marks the shelf as moving until the
        // first Update adds to it.
        m_moveTime = 0.01f;
    }
    UpdateButtons();
    Engine::Instance()->PlayWav("navigate_40.wav", 1.0f);
}

void EsPetShop::SetBuyMode(const bool on)
{
    if (on) {
        const ShopItem* item = GetCurrentItem();
        if (!item) {
            return;
        }
        const PetPlayerInfo* player = GetPetPlayerInfo(0);
        // Hearts equal to the price are enough: 20 buy an item that costs 20. A player without a
        // record is told the same as one who is short.
        if (!player || player->GetHearts() < item->GetCost()) {
            TutorialBox::Instance()->AddText("You can't afford it!");
            return;
        }
        // Only after the tests have passed; a refusal returns above with the mode unchanged.
        SetConfirmActions(m_confirmGui.GetPtr(), &Clicked<Button::YesBuy>, &Clicked<Button::NoBuy>);
    }
    m_buyMode = on;
}

void EsPetShop::SetSellMode(const bool on)
{
    m_sellMode = on;
    if (on) {
        SetConfirmActions(m_confirmGui.GetPtr(), &Clicked<Button::YesSell>, &Clicked<Button::NoSell>);
    }
}

void EsPetShop::Buy()
{
    ShopItem* item = GetCurrentItem();
    // The item itself decides whether the purchase goes through. When it does not, the player is
    // returned to browsing and m_closing stays off.
    if (!item || !item->Buy()) {
        SetBuyMode(false);
        return;
    }
    m_buyMode = false;
    m_closing = true;
    TutorialBox::Instance()->AddText("Nice!");
}

void EsPetShop::Sell()
{
    TutorialBox::Instance()->AddText("Thanks!");
    // Holds a reference through the whole sale: the avatar lets go and the engine erases the
    // object below, yet its sell value is still read afterwards.
    const RCPtr<PetTakeable> item = CarriedItem();
    if (item) {
        const int id = item->GetId();
        // A hatched herbivore sold is one fewer alive: the count shows on the HUD and ends the
        // game at none.
        if (const auto* pet = dynamic_cast<const Pet*>(item.GetPtr()); pet && pet->IsHatchedHerbivore()) {
            UncountHatchedHerbivore();
        }
        item->SetState(2);
        // The avatar exists here, since the item was found through it. It lets go before the
        // object is erased, so it is never left carrying something that has gone.
        GetPlayerObject(0)->SetCarried(nullptr);
        if (const RCPtr<LevelFactory> factory = LevelServer::Instance()->GetLevelFactory()) {
            // The item is taken off the level's list as well as out of the running game; erased
            // from the engine alone, it would still be in the saved zoo.
            factory->RemoveWorker(id);
        }
        Engine::Instance()->EraseGameObject(id);
        if (PetPlayerInfo* player = GetPetPlayerInfo(0)) {
            player->AddPendingHearts(item->GetSellValue());
        }
    }
    // Reached even when nothing was carried, so the visit ends either way.
    m_sellMode = false;
    m_closing = true;
}

void EsPetShop::UpdateButtons()
{
    if (!m_shopGui) {
        return;
    }
    if (const RCPtr<GuiElement> buy = m_shopGui->GetElement("buy-button")) {
        buy->SetEnabled(GetCurrentItem() != nullptr);
    }
    if (const RCPtr<GuiElement> previous = m_shopGui->GetElement("more1-button")) {
        previous->SetVisible(m_current > 0);
    }
    if (const RCPtr<GuiElement> next = m_shopGui->GetElement("more2-button")) {
        // Judged by the item chosen, not the one the shelf is leaving, so the arrows change as
        // soon as a move starts. Of 3 items, index 2 hides this arrow because 2 + 1 is not below
        // 3.
        next->SetVisible(m_current + 1 < static_cast<int>(m_items.size()));
    }
}

void EsPetShop::Leave()
{
    BackToPlay();
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        Vec3f target = avatar->GetPosition();
        // Only z changes, so the avatar walks straight out from where it stands.
        target.z += CANCEL_WALK;
        avatar->SetDestination(target);
    }
}

ShopItem* EsPetShop::GetCurrentItem() const
{
    // Also covers an empty stock, where index 0 is already past the end; callers must test for
    // null.
    if (m_current < 0 || m_current >= static_cast<int>(m_items.size())) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(m_current)].GetPtr();
}

PetTakeable* EsPetShop::CarriedItem()
{
    const PetPlayer* avatar = GetPlayerObject(0);
    return avatar ? avatar->GetCarried() : nullptr;
}

} // namespace Tovu
