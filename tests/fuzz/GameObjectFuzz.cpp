// Game-object body and effect file fuzz target: the first byte chooses the reader, the rest is
// what it reads: the "portal", "portaldest", solid-object and sort-scene bodies of a level file
// from memory, or an explosion effect file from a data folder holding one small leaf to name.
// Seeds: tests/fixtures/fuzz/game-object/*
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "scene/effects/ExplosionEffect.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"
#include "world/objects/SolidGameObject.h"
#include "world/play/SortScene.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

class FuzzSolidObject : public Tovu::SolidGameObject
{
public:
    const char* GetTypeName() const override { return "fuzz-solid"; }
};

const char* const LEAF = "// File version\n12\n4\n2\n1\n0\n0\n0\n0\n0\n1\n1\n0\n0\n1\n1\n";

// The data folder, made once: the leaf "spark.leaf", and a composite naming it.
std::filesystem::path DataFolder()
{
    static const std::filesystem::path folder = [] {
        // In memory: each failed load appends to the error log there and syncs it.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/tovu-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        const std::filesystem::path path = made ? made : "/tmp";
        std::ofstream(path / "spark.leaf") << LEAF;
        std::ofstream(path / "spark.comp") << "// File version\n1\n1\nspark.leaf\n0\n0\n0\n0\n0\n0\n";
        setenv("TOVU_SAVE_DIR", (path.string() + "/").c_str(), 1);
        Tovu::File::SetRoot(path.string(), "/");
        Tovu::RegisterSceneComponentTypes();
        return path;
    }();
    return folder;
}

template <class Object>
void LoadBody(const std::string& bytes)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(bytes);
    if (!file.OpenRead("fuzz.txt")) {
        return;
    }
    Object object;
    if (object.Load(file)) {
        object.GetBoundingSphere();
        object.GetOrientation();
    }
}

void LoadEffect(const std::string& bytes)
{
    std::ofstream(DataFolder() / "fuzz-effect.txt", std::ios::binary | std::ios::trunc) << bytes;
    Tovu::ExplosionEffect effect;
    if (effect.Load("fuzz-effect.txt")) {
        effect.Reset(Tovu::Vec3f(0.0f, 0.0f, 0.0f));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    DataFolder();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: LoadBody<Tovu::Portal>(body); break;
    case 1: LoadBody<Tovu::PortalDestination>(body); break;
    case 2: LoadBody<FuzzSolidObject>(body); break;
    case 3: LoadBody<Tovu::SortScene>(body); break;
    default: LoadEffect(body); break;
    }
    return 0;
}
