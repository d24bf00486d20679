/*
 * Maps a component file's extension to a function that makes an empty object of the matching
 * class. RegisterSceneComponentTypes fills the table, and LoadSolidComponent then calls Create and
 * has the new object load itself.
 */
#include "scene/solids/SingleCompositeFactory.h"

#include "core/base/Singleton.h"
#include "core/base/StringUtils.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/solids/BillBoard.h"
#include "scene/solids/MovingSolid.h"
#include "scene/functions/SingleFunctionFactory.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeaf.h"
#include "scene/solids/SolidLeafCharacterMesh.h"
#include "scene/solids/VisibilityPoint.h"

namespace Tovu
{

namespace
{

// Gives each class a plain function of one common type, which the table can store.
template <class T>
SolidComponent* CreateComponent()
{
    return new T();
}

} // namespace

SingleCompositeFactory* SingleCompositeFactory::Instance() { return Singleton<SingleCompositeFactory>::Instance(); }

SolidComponent* SingleCompositeFactory::Create(const std::string& fileName)
{
    // "door.move" is looked up as "move". The base class must be named, since an unqualified call
    // would come back here without end.
    return Factory<SolidComponent, std::string>::Create(GetFileExt(fileName));
}

void RegisterSceneComponentTypes()
{
    // Keys carry no dot. A class without an entry here cannot be loaded by file name.
    SingleCompositeFactory* factory = SingleCompositeFactory::Instance();
    factory->Add("leaf", &CreateComponent<SolidLeaf>);
    factory->Add("char", &CreateComponent<SolidLeafCharacterMesh>);
    factory->Add("comp", &CreateComponent<SolidComposite>);
    factory->Add("move", &CreateComponent<MovingSolid>);
    factory->Add("attr", &CreateComponent<AttribDecorator>);
    factory->Add("bill", &CreateComponent<BillBoard>);
    factory->Add("visb", &CreateComponent<VisibilityPoint>);
    // Moving solids and the texture-scale attribute make their functions by name.
    RegisterFunctionTypes();
}

} // namespace Tovu
