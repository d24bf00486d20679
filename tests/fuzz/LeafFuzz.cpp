// Leaf mesh fuzz target: the input is a leaf file, read from memory as text and as binary (the
// ".leaf" and ".leafb" forms), its texture names resolving against the built data folder; what
// loads is drawn, collided with and measured.
// Seeds: *.leaf *.leafb
#include "FuzzLinkedData.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "core/files/FileImplMem.h"
#include "core/maths/Matrix.h"
#include "scene/solids/LeafData.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkSceneData((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool binary : {false, true}) {
        Tovu::File file(true, Tovu::File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer(bytes);
        if (!file.OpenRead("fuzz.leaf", {.binary = binary})) {
            continue;
        }
        Tovu::LeafData leaf("fuzz.leaf");
        if (!leaf.Load(&file)) {
            continue;
        }
        Tovu::Matrix identity;
        identity.SetIdentity();
        leaf.Draw();
        Tovu::CollisionVolume volume;
        leaf.CalcCollisionVolume(identity, &volume);
        Tovu::BoundingBox box;
        leaf.AddToBoundingBox(&box, identity);
        Tovu::BoundingSphere sphere;
        leaf.CalcBoundingSphere(&sphere, identity);
    }
    return 0;
}
