// Room file fuzz target: the input is a ".room" file, read by a room, whose lighting and scene
// names resolve against the built data folder; what loads is drawn and collided with once.
// Seeds: *.room
#include "FuzzLinkedData.h"

#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "world/levels/Room.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkSceneData((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::WriteFuzzFile("fuzz.room", std::string(reinterpret_cast<const char*>(data), size));
    const Tovu::RCPtr<Tovu::Room> room = new Tovu::Room(1);
    if (!room->Load("fuzz.room")) {
        return 0;
    }
    room->Draw();
    room->ApplyLighting();
    Tovu::CollisionVolume volume;
    room->CollectCollisionVolume(&volume, Tovu::BoundingSphere(Tovu::Vec3f(0, 0, 0), 5.0f));
    return 0;
}
