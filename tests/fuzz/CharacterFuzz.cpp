// Character body fuzz target: the first byte chooses the reader, the rest is what it reads from
// memory: a character's or an Npc's body of a level file, or the body of a "characters" entry.
// Whatever loads is saved and must load again as it was saved; a "characters" entry is also
// added to a level. Mesh ids and solid names resolve against the built data folder (the one
// beside the folder of this program), so the shipped character list and "coll_hex2.leaf" are
// read for real.
// Seeds: zoo.lvl
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "render/models/CharacterManager.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/characters/CharacterGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "world/characters/Npc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

bool OpenBody(Tovu::File* file, const std::string& bytes)
{
    file->GetMemImpl()->SetBuffer(bytes);
    return file->OpenRead("fuzz.txt");
}

// Saves with save, then answers whether load takes what was written.
template <class Save, class Load>
bool SavedLoadsAgain(Save save, Load load)
{
    Tovu::File out(false, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("saved.txt") || !save(&out)) {
        return true;
    }
    Tovu::File in(false, Tovu::File::IMPL_MEM);
    return OpenBody(&in, out.GetMemImpl()->GetBuffer()) && load(&in);
}

template <class Object>
void LoadBody(const std::string& bytes)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    if (!OpenBody(&file, bytes)) {
        return;
    }
    Tovu::RCPtr<Object> object = new Object;
    if (!object->Load(file)) {
        return;
    }
    object->RecalcOwnCollisionVolume();
    object->UpdateBoundingSphere(Tovu::Matrix());
    Tovu::RCPtr<Object> again = new Object;
    if (!SavedLoadsAgain([&](Tovu::File* out) { return object->Save(*out); },
                         [&](Tovu::File* in) { return again->Load(*in); })) {
        std::fputs("A saved body does not load again.\n", stderr);
        std::abort();
    }
    if (again->GetMeshes().size() != object->GetMeshes().size()) {
        std::fputs("A saved body loads with other meshes.\n", stderr);
        std::abort();
    }
}

void LoadCharactersEntry(const std::string& bytes)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    if (!OpenBody(&file, bytes)) {
        return;
    }
    Tovu::LevelWorkerAddCharacters worker;
    if (!worker.Load(&file)) {
        return;
    }
    Tovu::LevelWorkerAddCharacters again;
    if (!SavedLoadsAgain([&](Tovu::File* out) { return worker.Save(out); },
                         [&](Tovu::File* in) { return again.Load(in); }) ||
        again.GetNames() != worker.GetNames()) {
        std::fputs("A saved characters entry does not load again as it was.\n", stderr);
        std::abort();
    }
    {
        Tovu::Level level;
        worker.AddToLevel(&level, nullptr);
    }
    Tovu::Engine::Instance()->ClearGameObjects();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    const std::filesystem::path program = std::filesystem::absolute((*argv)[0]);
    const std::filesystem::path data = program.parent_path().parent_path() / "data";
    Tovu::File::SetRoot(data.string(), "/");
    Tovu::RegisterDefaultSettings();
    Tovu::RegisterSceneComponentTypes();
    if (!Tovu::CharacterManager::Instance()->Load("charlist.txt")) {
        std::fprintf(stderr, "No character list in %s: build the data first.\n", data.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: LoadBody<Tovu::CharacterGameObject>(body); break;
    case 1: LoadBody<Tovu::Npc>(body); break;
    default: LoadCharactersEntry(body); break;
    }
    return 0;
}
