#pragma once

#include "core/base/Shareable.h"

#include <map>
#include <string>

namespace Tovu
{

class File;

// What one pet has lived through: hunger and two time counters (seconds, grown by the frame
// time while the pet is not carried), meals since its last egg, and how much it likes kinds of
// objects (by type name) and single objects (by id). Shared by the pet and its "add-pet" entry.
//
// The block in a zoo file: "// Pet stats", the four floats, N, N pairs of a type name line and
// a float, M, M pairs of an id and a float; each map written in ascending key order.
class PetStats : public Shareable
{
public:
    // The four floats missing: "Expected pet stats" and false. A missing count or pair: false
    // without a message of its own (the file reports the missing number). A name or id read
    // twice keeps the second value; the maps are not emptied first; a count below 1 reads none.
    bool Load(File* file);
    // False when a write failed.
    bool Save(File* file) const;

    // 0.0 for a type name or id the pet has no liking for.
    float GetLikingForType(const std::string& typeName) const;
    float GetLikingForId(int id) const;
    // An absent id starts at 0.0.
    void AddLikingForId(int id, float delta);

    float GetHunger() const { return m_hunger; }
    void SetHunger(float seconds) { m_hunger = seconds; }
    float GetMealsSinceEgg() const { return m_mealsSinceEgg; }
    void SetMealsSinceEgg(float meals) { m_mealsSinceEgg = meals; }
    float GetFirstTime() const { return m_firstTime; }
    float GetSecondTime() const { return m_secondTime; }
    // Hunger and both time counters grow by dt.
    void AddTime(float dt);

    const std::map<int, float>& GetLikingsById() const { return m_likingsById; }

private:
    float m_hunger = 0.0f;
    float m_firstTime = 0.0f;
    float m_secondTime = 0.0f;
    float m_mealsSinceEgg = 0.0f;
    std::map<std::string, float> m_likingsByType;
    std::map<int, float> m_likingsById;
};

} // namespace Tovu
