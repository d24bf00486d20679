/*
 * Ties the type names found in data files to the classes that carry out the motions.
 * RegisterFunctionTypes has to run before a name is looked up, and a function made here still
 * needs its Load to read its body.
 */
#include "scene/functions/SingleFunctionFactory.h"

#include "core/base/Singleton.h"
#include "scene/functions/FunctionBlocker.h"
#include "scene/functions/FunctionCtrlPoints.h"
#include "scene/functions/FunctionRotate.h"
#include "scene/functions/FunctionSimple.h"

namespace Tovu
{

namespace
{

// Gives each class a creator of the same signature, so the factory can keep them all as one kind
// of pointer.
template <class T>
Function* CreateFunction()
{
    return new T();
}

} // namespace

SingleFunctionFactory* SingleFunctionFactory::Instance() { return Singleton<SingleFunctionFactory>::Instance(); }

void RegisterFunctionTypes()
{
    SingleFunctionFactory* factory = SingleFunctionFactory::Instance();
    factory->Add("shm_move", &CreateFunction<FunctionSimple>);
    factory->Add("shm_rotate", &CreateFunction<FunctionSimpleRotation>);
    factory->Add("points", &CreateFunction<FunctionCtrlPoints>);
    factory->Add("rotate", &CreateFunction<FunctionRotate>);
    factory->Add("blocker", &CreateFunction<FunctionBlocker>);
    factory->Add("timed_blocker", &CreateFunction<FunctionTimedBlocker>);
}

} // namespace Tovu
