// Room lighting fuzz target: the input is a ".lite" file, read by a room's lighting and passed
// to the renderer.
// Seeds: *.lite
#include "FuzzLinkedData.h"

#include "world/levels/Lighting.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkedDataFolder((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::WriteFuzzFile("fuzz.lite", std::string(reinterpret_cast<const char*>(data), size));
    Tovu::Lighting lighting;
    lighting.Load("fuzz.lite");
    lighting.Apply();
    return 0;
}
