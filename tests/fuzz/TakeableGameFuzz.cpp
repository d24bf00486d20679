// Takeable body fuzz target: the first byte chooses the reader, the rest is what it reads from
// memory: the level-file body of a mesh takeable, of a composite takeable, of a "pet-block", a
// "camera", a "pencil" or an "organ", or the "add-pet-player" entry (whose load must save back
// to what it read).
// Seeds: tests/fixtures/fuzz/takeable/*
#include "FuzzDataFolder.h"
#include "core/File.h"
#include "core/FileImplMem.h"
#include "game/LevelWorkerAddPetPlayer.h"
#include "zoo/ArtefactCamera.h"
#include "zoo/ArtefactOrgan.h"
#include "zoo/Pencil.h"
#include "zoo/PetBlock.h"
#include "zoo/PetTakeableComp.h"
#include "zoo/PetTakeableMesh.h"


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

template <class Object>
void LoadBody(const std::string& bytes)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    if (!OpenBytes(&file, bytes)) {
        return;
    }
    Object object;
    if (object.Load(file)) {
        object.GetBoundingSphere();
        object.GetTypeNameString();
        Tovu::File out(false, Tovu::File::IMPL_MEM);
        if (!out.OpenWrite("fuzz.txt", 0, false, true, true) || !object.Save(out)) {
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
    if (!out.OpenWrite("fuzz.txt", 0, false, true, true) || !worker.Save(&out)) {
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
    switch (data[0] % 7) {
    case 0: LoadBody<Tovu::PetTakeableMesh>(body); break;
    case 1: LoadBody<Tovu::PetTakeableComp>(body); break;
    case 2: LoadBody<Tovu::PetBlock>(body); break;
    case 4: LoadBody<Tovu::ArtefactCamera>(body); break;
    case 5: LoadBody<Tovu::Pencil>(body); break;
    case 6: LoadBody<Tovu::ArtefactOrgan>(body); break;
    default: LoadAvatars(body); break;
    }
    return 0;
}
