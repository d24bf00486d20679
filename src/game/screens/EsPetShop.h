#pragma once

#include "core/base/RCPtr.h"
#include "game/screens/ShopItem.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiLayout.h"
#include "world/characters/CharacterList.h"
#include "world/camera/SimpleCamera.h"

#include <string>
#include <vector>

namespace Tovu
{

class PetTakeable;

// "pet-shop": Yelva's shop, opened by the shop door. The stock of "pet-shop.txt" turns on a
// shelf in front of the shopkeeper, one item at a time in the middle; the arrows browse, "buy"
// asks for confirmation once the heart total allows and a purchase goes straight into the
// avatar's hands. An avatar walking in carrying something is offered its sell value instead.
// Every way out returns to "pet-main", the avatar walking out of the door.
//
// Its files: "shop-in.comp" (the interior), "pet-shop-gui.txt" ("buy-button", "cancel-button",
// "more1-button", "more2-button") and "pet-shop-confirm.txt" ("yes-button", "no-button").
class EsPetShop : public EngineStateText
{
public:
    // The interior, both layouts with their callbacks, the shopkeeper (only into an empty list)
    // and the stock afresh, so that each visit has workers no purchase has used. The first
    // failure is reported and answers false, what loaded before it kept; a stock file that does
    // not open leaves no stock.
    bool Load() override;
    // Entered: loaded again, the camera placed, the sell offer for a carried item or the welcome
    // hint once, the bell. Left: the avatar steps out of the door and walks on.
    void SetActive(bool active) override;
    // The interior, the shopkeeper and (unless selling) the shelf, seen through the shop's camera.
    void Draw() override;
    // The screen timer, the hint box and the shelf's move; closing, back to play once the hint
    // box has gone.
    void Update() override;
    // The counters, the hint box, then the confirmation or the shop's buttons with the item's
    // name, description and price.
    void Draw2d() override;
    // The hint box while it shows, else the confirmation or the shop's buttons.
    void OnMouseButton(bool down, MouseModifiers modifiers) override;

    // Browses by step: nothing while the shelf moves; clamped to the stock, the navigation sound
    // either way.
    void ChangeItem(int step);
    // On: the confirmation, unless the heart total (pending hearts left out) is below the price.
    void SetBuyMode(bool on);
    void SetSellMode(bool on);
    // The current item bought; back to play once its word has been read. A purchase that cannot
    // be made keeps the hearts and stays in the shop.
    void Buy();
    // The carried item sold: removed from the zoo and its saved list, its value pending; back to
    // play once the thanks have been read.
    void Sell();
    // Buy enabled while there is stock; an arrow shown only while there is an item its way.
    void UpdateButtons();
    // The stock on the shelf, the current item larger and turning.
    void DrawItems();
    // Back to play, the avatar walking away from the door.
    void Leave();

    // Null without stock.
    ShopItem* GetCurrentItem() const;
    const std::vector<RCPtr<ShopItem>>& GetItems() const { return m_items; }
    int GetCurrent() const { return m_current; }
    int GetShown() const { return m_shown; }
    float GetMoveTime() const { return m_moveTime; }
    // Where the shelf stands: the current item's index at rest, between two while moving.
    float GetShelfPosition() const;
    // The scale the item is drawn at.
    float GetItemScale(int index) const;
    bool IsBuyMode() const { return m_buyMode; }
    bool IsSellMode() const { return m_sellMode; }
    // A sale or a purchase is made and the shop closes when its word is read.
    bool IsClosing() const { return m_closing; }
    const CharacterList& GetCharacters() const { return m_characters; }
    GuiLayout* GetShopGui() const { return m_shopGui.GetPtr(); }
    GuiLayout* GetConfirmGui() const { return m_confirmGui.GetPtr(); }

private:
    // What player 0's avatar carries in, or null.
    static PetTakeable* CarriedItem();

    CharacterList m_characters;
    std::vector<RCPtr<ShopItem>> m_items;
    RCPtr<GuiLayout> m_shopGui;
    RCPtr<GuiLayout> m_confirmGui;
    int m_current = 0;
    int m_shown = 0;
    float m_moveTime = 0.0f;
    bool m_buyMode = false;
    bool m_sellMode = false;
    bool m_closing = false;
    // Degrees the current item has turned.
    float m_turn = 0.0f;
    SimpleCamera m_camera;
};

// The current state when it is the shop, else null: the shop's buttons act on it.
EsPetShop* GetShop();

} // namespace Tovu
