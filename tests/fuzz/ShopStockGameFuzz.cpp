// Shop stock fuzz target: the input is the stock "pet-shop.txt" after its version, read from
// memory with the game's level workers registered; every item it keeps has its model and its
// worker.
// Seeds: pet-shop.txt
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/play/GameTypes.h"
#include "game/screens/ShopItem.h"

#include "FuzzDataFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::MakeCrateDataFolder();
    static const bool registered = [] {
        Tovu::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("pet-shop.txt")) {
        return 0;
    }
    std::vector<Tovu::RCPtr<Tovu::ShopItem>> items;
    Tovu::LoadShopItems(&file, &items);
    for (const Tovu::RCPtr<Tovu::ShopItem>& item : items) {
        if (!item->GetSolid() || !item->GetLevelWorker() || item->GetCost() < 0) {
            std::abort();
        }
    }
    return 0;
}
