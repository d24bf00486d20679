#pragma once

#include "core/base/Factory.h"
#include "scene/functions/Function.h"

#include <string>

namespace Tovu
{

// Makes motion functions by the exact name that ".move" files and the texture-scale attribute
// give; an unregistered name gives null.
class SingleFunctionFactory : public Factory<Function, std::string>
{
public:
    static SingleFunctionFactory* Instance();
};

// Registers the motion functions ("shm_move", "shm_rotate", "points", "rotate", "blocker",
// "timed_blocker"). Calling it again changes nothing.
void RegisterFunctionTypes();

} // namespace Tovu
