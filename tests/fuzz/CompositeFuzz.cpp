// Composite scene fuzz target: the input is a ".comp" file, loaded as a component tree whose
// children resolve against the built data folder; what loads is measured, drawn and collided
// with.
// Seeds: *.comp
#include "FuzzLinkedData.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/Frustum.h"
#include "core/maths/LineSeg.h"
#include "core/maths/Matrix.h"
#include "scene/solids/LoadSolidComponent.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    TovuFuzz::LinkSceneData((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TovuFuzz::WriteFuzzFile("fuzz.comp", std::string(reinterpret_cast<const char*>(data), size));
    const Tovu::RCPtr<Tovu::SolidComponent> component = Tovu::LoadSolidComponent("fuzz.comp");
    if (!component) {
        return 0;
    }
    Tovu::Matrix identity;
    identity.SetIdentity();
    component->CalcBoundingSphere(identity);
    component->CalcCollisionVolume(identity);
    component->Draw();
    component->DrawIfVisible(*Tovu::Frustum::Instance());
    component->IntersectsCapsule(Tovu::LineSeg(Tovu::Vec3f(-2, 0.5f, 0), Tovu::Vec3f(4, 0, 0)), 0.5f);
    component->IntersectsBox(Tovu::BoundingBox(-1, 1, -1, 1, -1, 1));
    return 0;
}
