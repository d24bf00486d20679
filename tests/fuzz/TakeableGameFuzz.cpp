// Takeable body fuzz target: the first byte chooses the reader, the rest is what it reads from
// memory: the level-file body of a mesh takeable, of a composite takeable, of a "pet-block", a
// "camera", a "pencil" or an "organ", or the "add-pet-player" entry (whose load must save back
// to what it read). With the first byte's top bit set, a takeable's body is read as a zoo file of
// the version that keeps names reads it, its name field after its place.
// Seeds: tests/fixtures/fuzz/takeable/*
#include "FuzzDataFolder.h"
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/items/Pencil.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetTakeableComp.h"
#include "zoo/items/PetTakeableMesh.h"


#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

bool OpenBytes(Tovu::File* file, const std::string& bytes)
{
    file->GetMemImpl()->SetBuffer(bytes);
    return file->OpenRead("fuzz.txt");
}

// named: in a file of the version with names, else in a block without a version.
template <class Object>
void LoadBody(const std::string& bytes, const bool named)
{
    Tovu::File file(named, Tovu::File::IMPL_MEM);
    const std::string header = "// File version\n" + std::to_string(Tovu::LevelServer::FILE_VERSION) + "\n";
    if (!OpenBytes(&file, named ? header + bytes : bytes)) {
        return;
    }
    Object object;
    if (object.Load(file)) {
        object.GetBoundingSphere();
        object.GetTypeNameString();
        Tovu::File out(named, Tovu::File::IMPL_MEM);
        if (!out.OpenWrite("fuzz.txt", named ? Tovu::LevelServer::FILE_VERSION : 0) ||
            !object.Save(out)) {
            std::abort();
        }
        // A name kept is one the reader takes back.
        Tovu::File again(named, Tovu::File::IMPL_MEM);
        Object reread;
        if (named && (!OpenBytes(&again, out.GetMemImpl()->GetBuffer()) || !reread.Load(again) ||
                      reread.GetName() != object.GetName())) {
            std::abort();
        }
    }
}

void LoadAvatars(const std::string& bytes)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    if (!OpenBytes(&file, bytes)) {
        return;
    }
    Tovu::LevelWorkerAddPetPlayer worker;
    if (!worker.Load(&file)) {
        return;
    }
    Tovu::File out(false, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("fuzz.txt") || !worker.Save(&out)) {
        std::abort();
    }
    Tovu::File again(false, Tovu::File::IMPL_MEM);
    Tovu::LevelWorkerAddPetPlayer reread;
    if (!OpenBytes(&again, out.GetMemImpl()->GetBuffer()) || !reread.Load(&again) ||
        reread.GetNames() != worker.GetNames()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    TovuFuzz::MakeCrateDataFolder();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool named = (data[0] & 0x80) != 0;
    switch ((data[0] & 0x7f) % 7) {
    case 0: LoadBody<Tovu::PetTakeableMesh>(body, named); break;
    case 1: LoadBody<Tovu::PetTakeableComp>(body, named); break;
    case 2: LoadBody<Tovu::PetBlock>(body, named); break;
    case 4: LoadBody<Tovu::ArtefactCamera>(body, named); break;
    case 5: LoadBody<Tovu::Pencil>(body, named); break;
    case 6: LoadBody<Tovu::ArtefactOrgan>(body, named); break;
    default: LoadAvatars(body); break;
    }
    return 0;
}
