/*
 * Looks pets up by walking the objects of one room of the current level and moves them by changing
 * their room id. Parking chains the two for each room in turn.
 */
#include "support/ParkedPets.h"

#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/pets/Pet.h"

namespace TovuTest
{

std::vector<int> PetsInRoom(const int room)
{
    std::vector<int> pets;
    const Tovu::RCPtr<Tovu::Level> level = Tovu::LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return pets;
    }
    for (const auto& [id, object] : Tovu::Engine::Instance()->GetGameObjectsInRoom(level->GetId(), room)) {
        if (dynamic_cast<Tovu::Pet*>(object.GetPtr())) {
            pets.push_back(id);
        }
    }
    return pets;
}

void FilePets(const std::vector<int>& pets, const int room)
{
    Tovu::Engine* engine = Tovu::Engine::Instance();
    for (const int id : pets) {
        if (engine->GetGameObjectAs<Tovu::Pet>(id)) {
            engine->SetGameObjectRoom(id, room);
        }
    }
}

void ParkEveryPet(const int rooms)
{
    for (int room = 0; room < rooms; ++room) {
        // The ids are gathered in full before the first pet is moved, so no object changes rooms
        // while the list is being walked.
        FilePets(PetsInRoom(room), PARKING_ROOM);
    }
}

} // namespace TovuTest
