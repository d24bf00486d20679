// Task fuzz target, from memory: an input that begins with the line "add-task" is the body of
// such an entry after it; any other is a task file (its version, triggers, messages, awards,
// with workers and tasks nested in awards). What loads saves, reads back and saves to the same
// text again. The shipped task files seed it.
// Seeds: tasks/*
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/play/GameTypes.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "zoo/pets/LevelWorkerAddTask.h"
#include "zoo/pets/Task.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// The data folder, made once: the speech bubble's billboard and the types of the zoo.
void DataFolder()
{
    static const bool made = [] {
        char pattern[] = "/tmp/tovu-fuzz-XXXXXX";
        const char* folder = mkdtemp(pattern);
        const std::filesystem::path path = folder ? folder : "/tmp";
        std::ofstream(path / "speech-bubble.bill") << "// File version\n3\nwh8.bmp\n0\n0.5\n2\n";
        setenv("TOVU_SAVE_DIR", (path.string() + "/").c_str(), 1);
        Tovu::File::SetRoot(path.string(), "/");
        Tovu::RegisterSceneComponentTypes();
        Tovu::RegisterGameTypes();
        return true;
    }();
    (void)made;
}

bool OpenBytes(Tovu::File* file, const std::string& bytes)
{
    file->GetMemImpl()->SetBuffer(bytes);
    return file->OpenRead("fuzz.txt");
}

// versioned: the input begins with a version, as a task file of its own does.
template <class Object, class Save, class Load>
void RoundTrip(const std::string& bytes, bool versioned, Load load, Save save)
{
    Tovu::File file(versioned, Tovu::File::IMPL_MEM);
    if (!OpenBytes(&file, bytes)) {
        return;
    }
    Object object;
    if (!load(object, file)) {
        return;
    }
    Tovu::File out(false, Tovu::File::IMPL_MEM);
    if (!out.OpenWrite("fuzz.txt") || !save(object, out)) {
        std::abort();
    }
    const std::string first = out.GetMemImpl()->GetBuffer();
    Tovu::File again(false, Tovu::File::IMPL_MEM);
    Object reread;
    Tovu::File second(false, Tovu::File::IMPL_MEM);
    if (!OpenBytes(&again, first) || !load(reread, again) || !second.OpenWrite("fuzz.txt") ||
        !save(reread, second) || second.GetMemImpl()->GetBuffer() != first) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    DataFolder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string entry = "add-task\n";
    if (input.compare(0, entry.size(), entry) != 0) {
        RoundTrip<Tovu::Task>(
            input, true, [](Tovu::Task& task, Tovu::File& file) { return task.Load(file); },
            [](const Tovu::Task& task, Tovu::File& file) { return task.Save(file); });
    } else {
        RoundTrip<Tovu::LevelWorkerAddTask>(
            input.substr(entry.size()), false, [](Tovu::LevelWorkerAddTask& worker, Tovu::File& file) { return worker.Load(&file); },
            [](Tovu::LevelWorkerAddTask& worker, Tovu::File& file) { return worker.Save(&file); });
    }
    return 0;
}
