#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/LevelWorker.h"

#include <string>
#include <vector>

namespace Tovu
{

class File;

// One item of the shop's stock "pet-shop.txt": its name and description as shown, its model
// on the shelf, its price, and the zoo entry (a level worker with its body) that a purchase
// adds to the zoo.
//
// Item record, one value a data line: display name; description; solid file name; cost; visible
// flag; buyable flag (read, not kept); level worker type name; the worker's body; activatable
// flag; when that is not 0, the activatable type name.
class ShopItem : public Shareable
{
public:
    ~ShopItem() override = default;

    // The record; the first missing or refused value is reported and answers false. A cost
    // below 0 is refused ("Bad shop item cost"), and so is a worker that builds the zoo itself
    // ("add_room", "characters", "add-pet-player") or is not registered ("Failed to create level
    // worker for shop item").
    bool Load(File* file);
    // The model turned a little (its own update), then drawn.
    void Draw();
    // The purchase: the item's worker joins the zoo's saved list and adds its object at once
    // (which, in the shop, takes a shop id and lands in the avatar's hands), its kind is
    // activated, the price goes to player 0's pending hearts, the till rings. A worker serves
    // one purchase: the stock is read afresh for the next. Refused, reported and nothing
    // charged when the worker is used, no shop id is free or the zoo takes nothing.
    bool Buy();

    const std::string& GetDisplayName() const { return m_displayName; }
    const std::string& GetDescription() const { return m_description; }
    const RCPtr<SolidComponent>& GetSolid() const { return m_solid; }
    int GetCost() const { return m_cost; }
    bool IsVisible() const { return m_visible; }
    const RCPtr<LevelWorker>& GetLevelWorker() const { return m_levelWorker; }
    // The worker's type name as the stock names it.
    const std::string& GetWorkerName() const { return m_workerName; }
    // Empty unless the stock names one.
    const std::string& GetActivatableType() const { return m_activatableType; }

private:
    std::string m_displayName;
    std::string m_description;
    RCPtr<SolidComponent> m_solid;
    int m_cost = 0;
    bool m_visible = false;
    std::string m_workerName;
    RCPtr<LevelWorker> m_levelWorker;
    std::string m_activatableType;
};

// The stock: the number of items, then each record. Items are appended in file order; the
// first that fails is reported with "Failed to load shop item" and ends the load (false), the
// items before it kept. A count larger than the file stops at the first record missing; one
// below 1 reads nothing.
bool LoadShopItems(File* file, std::vector<RCPtr<ShopItem>>* items);

} // namespace Tovu
