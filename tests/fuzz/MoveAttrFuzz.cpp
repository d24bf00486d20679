// Moving-solid and attribute-decorator reader fuzz target: the input is read as a ".move" file
// and as an ".attr" file over a fixed small set of child files, and what loads is updated and
// drawn for a few frames.
#include "core/File.h"
#include "core/Frustum.h"
#include "core/Matrix.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/LoadSolidComponent.h"
#include "scene/SingleCompositeFactory.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

std::string g_folder;

void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(g_folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A 2 x 2 grey 24-bit BMP.
std::string SmallBmp()
{
    std::string bmp = "BM";
    const auto le = [&bmp](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    le(54 + 16, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(2, 4);
    le(2, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(16, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int row = 0; row < 2; ++row) {
        bmp.append(6, static_cast<char>(0x80));
        bmp.append(2, '\0');
    }
    return bmp;
}

void Exercise(const Tovu::RCPtr<Tovu::SolidComponent>& component)
{
    if (!component) {
        return;
    }
    Tovu::Matrix identity;
    identity.SetIdentity();
    component->CalcBoundingSphere(identity);
    component->CalcCollisionVolume(identity);
    Tovu::Engine* engine = Tovu::Engine::Instance();
    for (int frame = 0; frame < 4; ++frame) {
        engine->SetTime(engine->GetTime() + 1.0 / 30.0);
        component->Update();
        component->Draw();
        component->DrawIfVisible(*Tovu::Frustum::Instance());
        component->DrawBoundingSpheres();
    }
    component->Clone()->Update();
}

void RemoveFolder() { std::filesystem::remove_all(g_folder); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every failed load appends to the error log in the save folder, and each append is synced:
    // in memory that costs nothing.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/tovu-move-attr-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    g_folder = pattern;
    std::atexit(&RemoveFolder);
    setenv("TOVU_SAVE_DIR", g_folder.c_str(), 1);
    Tovu::File::SetRoot(g_folder, "/");
    Tovu::RegisterDefaultSettings();
    Tovu::RegisterSceneComponentTypes();
    WriteFile("child.leaf", "// File version\n12\n1\ntex.bmp\n0\n2\n1\n0\n0\n0\n0\n0\n0\n0\n1\n0\n1\n1\n0\n1\n1\n1\n1\n1\n");
    WriteFile("child.comp", "// File version\n1\n1\nchild.leaf\n0\n0\n0\n0\n0\n0\n");
    WriteFile("tex.bmp", SmallBmp());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"fuzz.move", "fuzz.attr"}) {
        WriteFile(name, bytes);
        Exercise(Tovu::LoadSolidComponent(name));
    }
    return 0;
}
