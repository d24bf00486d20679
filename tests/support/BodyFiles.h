#pragma once

// A game object's level-file body read from and written to memory.

#include "core/files/File.h"
#include "core/files/FileImplMem.h"

#include <string>

namespace TovuTest
{

// Whether the object loads the body (a text file).
template <class Object>
bool LoadBody(Object& object, const std::string& body)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(body);
    return file.OpenRead("body.txt") && object.Load(file);
}

// The body the object writes (a text file); empty when the save fails.
template <class Object>
std::string SaveBody(const Object& object)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    if (!file.OpenWrite("body.txt") || !object.Save(file)) {
        return {};
    }
    return file.GetMemImpl()->GetBuffer();
}

} // namespace TovuTest
