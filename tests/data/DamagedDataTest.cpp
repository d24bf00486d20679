// The shipped data files, damaged as a cut download, a slip of an editor or a broken disk
// damages them: each load fails with a line that names the damaged file, none passes as a
// smaller, or empty, version of the file.
#include "core/files/ConfigFile.h"
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/GlueFile.h"
#include "core/files/StringTable.h"
#include "core/base/StringUtils.h"
#include "render/models/CharacterManager.h"
#include "render/text/FontManager.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/LeafServer.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"
#include "world/levels/Lighting.h"
#include "world/levels/Room.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text file, each with its line end.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        const std::string::size_type end = bytes.find('\n', start);
        const std::string::size_type next = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, next - start));
        start = next;
    }
    return lines;
}

bool IsDataLine(std::string line)
{
    Trim(&line);
    return !line.empty() && line.compare(0, 2, "//") != 0;
}

// The file with its first count, the first number after the version, replaced by "x"; the
// version itself in a file that holds no other number (the settings).
std::string FirstCountAsX(const std::string& bytes)
{
    std::vector<std::string> lines = LinesOf(bytes);
    int version = -1;
    int count = -1;
    for (int i = 0; i < static_cast<int>(lines.size()) && count < 0; ++i) {
        std::string line = lines[i];
        Trim(&line);
        if (!IsDataLine(line)) {
            continue;
        }
        if (version < 0) {
            version = i;
        } else if (line.find_first_not_of("-0123456789.") == std::string::npos) {
            count = i;
        }
    }
    lines[count >= 0 ? count : version] = "x\n";
    std::string out;
    for (const std::string& line : lines) {
        out += line;
    }
    return out;
}

// The binary form of a shipped text leaf of version 12 with a regular texture: the method, the
// texture and its alpha flag, the normal flag, the triangles of five floats a corner, the
// solidity and visibility flags.
std::string BinaryLeaf(const std::string& text)
{
    std::vector<std::string> values;
    for (std::string line : LinesOf(text)) {
        if (IsDataLine(line)) {
            Trim(&line);
            values.push_back(line);
        }
    }
    File out(true, File::IMPL_MEM);
    EXPECT_TRUE(out.OpenWrite("leaf", ToInt(values.at(0)), {.binary = true}));
    std::size_t at = 1;
    out.WriteInteger(ToInt(values.at(at++)));
    out.WriteString(values.at(at++));
    for (int i = 0; i < 3; ++i) {
        out.WriteInteger(ToInt(values.at(at++)));
    }
    const int count = ToInt(values.at(at - 1));
    for (int i = 0; i < count * 15; ++i) {
        out.WriteFloat(ToFloat(values.at(at++)));
    }
    out.WriteInteger(ToInt(values.at(at++)));
    out.WriteInteger(ToInt(values.at(at++)));
    EXPECT_EQ(at, values.size()) << "a leaf of another layout";
    return out.GetMemImpl()->GetBuffer();
}

// One kind of shipped file and the loader the game reads it with.
struct Kind {
    const char* shipped;
    bool binary;
    // Loads the file of this name; true on success.
    std::function<bool(const std::string&)> load;
    // Cut points at which the loss shows, as fractions of the file's length (0: just past the
    // version header).
    std::vector<double> cuts;
};

bool LoadLevel(const std::string& name)
{
    LevelServer::Instance()->ClearCache();
    int answer = LevelFactory::STEP_MORE;
    for (int step = 0; step < 1000 && answer == LevelFactory::STEP_MORE; ++step) {
        answer = LevelServer::Instance()->LoadLevel(name, false, 0, false);
    }
    return answer == LevelFactory::STEP_DONE;
}

bool LoadFonts(const std::string& name)
{
    Engine::Instance()->SetConfigValue("fonts", name.c_str());
    return FontManager::Instance()->Load();
}

const std::vector<double> kCuts = {0, 1.0 / 3, 2.0 / 3};

const Kind kKinds[] = {
    {"zoo.lvl", false, LoadLevel, kCuts},
    {"room1.room", false, [](const std::string& name) { return Room(0).Load(name); }, kCuts},
    {"room1.lite", false, [](const std::string& name) { return Lighting().Load(name); }, kCuts},
    {"room1.comp", false, [](const std::string& name) { return LoadSolidComponent(name) != nullptr; }, kCuts},
    {"floor.leaf", false,
     [](const std::string& name) { return LeafServer::Instance()->GetLeafData(name) != nullptr; }, kCuts},
    {"floor.leaf", true,
     [](const std::string& name) { return LeafServer::Instance()->GetLeafData(name) != nullptr; }, kCuts},
    // A cut string table reports the strings it lacks and keeps the others, as the game has
    // always done; its cuts are below.
    {"english.txt", false, StringTable::Load, {}},
    // Settings lines are independent of each other: only a cut inside the version shows.
    {"game.cfg", false, [](const std::string& name) { return ConfigFile().Load(name); }, {}},
    {"fonts.txt", false, LoadFonts, kCuts},
    {"sun.bill", false, [](const std::string& name) { return LoadSolidComponent(name) != nullptr; }, kCuts},
    {"player.char", false, [](const std::string& name) { return LoadSolidComponent(name) != nullptr; }, kCuts},
    // Last: every load of the list clears the characters the scene files above name.
    {"charlist.txt", false, [](const std::string& name) { return CharacterManager::Instance()->Load(name); }, kCuts},
};

std::string HeaderEnd(const std::string& bytes)
{
    // "// File version", the version, an empty line.
    std::string::size_type at = 0;
    for (int i = 0; i < 3; ++i) {
        at = bytes.find('\n', at) + 1;
    }
    return bytes.substr(0, at);
}

struct Damage {
    std::string name;
    std::string bytes;
};

std::vector<Damage> Damages(const Kind& kind, const std::string& bytes)
{
    std::vector<Damage> damages;
    for (const double cut : kind.cuts) {
        const std::size_t at = cut == 0 ? (kind.binary ? 6 : HeaderEnd(bytes).size() + 1)
                                        : static_cast<std::size_t>(bytes.size() * cut);
        damages.push_back({"cut after byte " + std::to_string(at), bytes.substr(0, at)});
    }
    if (!kind.binary) {
        damages.push_back({"cut inside the version comment", bytes.substr(0, 10)});
        damages.push_back({"first count is x", FirstCountAsX(bytes)});
    }
    std::mt19937 random(20240611);
    std::string noise(4096, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random() & 0xff);
    }
    damages.push_back({"4 KB of random bytes", noise});
    return damages;
}

class DamagedData : public testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped files on disk, as the game reads them with its archive off.
        for (const auto& entry : fs::directory_iterator(TOVU_BUILD_DATA_DIR)) {
            const std::set<std::string> skipped = {"glue", "sf2", "wav", "it"};
            if (entry.is_regular_file() && skipped.count(GetFileExt(entry.path().string())) == 0) {
                fs::copy_file(entry.path(), m_root.Path() / entry.path().filename());
            }
        }
        ReleaseGlueFile();
        File::SetRoot(m_root.Path().string(), "/");
        RegisterDefaultSettings();
        RegisterSceneComponentTypes();
        // The zoo's portals; the game registers them with its other types.
        Portal::Register();
        PortalDestination::Register();
        m_gl = TovuTest::RecordingGL::Install();
        // The room's characters come from the character list.
        testing::internal::CaptureStdout();
        const bool loaded = CharacterManager::Instance()->Load("charlist.txt");
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << console;
    }
    void TearDown() override
    {
        CharacterManager::Instance()->Clear();
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "/");
    }

    TovuTest::TempDir m_root;
    RCPtr<TovuTest::RecordingGL> m_gl;
};

TEST_F(DamagedData, EachShippedKindFailsNamingTheFile)
{
    int serial = 0;
    for (const Kind& kind : kKinds) {
        const std::string shipped = ReadBytes(m_root.Path() / kind.shipped);
        ASSERT_FALSE(shipped.empty()) << kind.shipped << " is written by the data build";
        const std::string bytes = kind.binary ? BinaryLeaf(shipped) : shipped;
        // The undamaged file loads, so what fails below is the damage.
        const std::string whole = std::string("whole-") + (kind.binary ? "b-" : "") + kind.shipped;
        m_root.Write(whole + (kind.binary ? "b" : ""), bytes);
        testing::internal::CaptureStdout();
        const bool loaded = kind.load(whole);
        const std::string wholeConsole = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded) << kind.shipped << (kind.binary ? " (binary)" : "") << ":\n" << wholeConsole;

        for (const Damage& damage : Damages(kind, bytes)) {
            SCOPED_TRACE(std::string(kind.shipped) + (kind.binary ? " (binary), " : ", ") + damage.name);
            // A name of its own: a loaded file would be kept by the caches of levels and leaves.
            const std::string name = "damaged" + std::to_string(++serial) + "-" + kind.shipped;
            m_root.Write(name + (kind.binary ? "b" : ""), damage.bytes);
            testing::internal::CaptureStdout();
            const bool damagedLoaded = kind.load(name);
            const std::string console = testing::internal::GetCapturedStdout();
            EXPECT_FALSE(damagedLoaded) << console;
            EXPECT_NE(console.find(name), std::string::npos) << "no line names the file:\n" << console;
        }
    }
}

TEST_F(DamagedData, CutStringTableReportsTheStringsItLacks)
{
    const std::string bytes = ReadBytes(m_root.Path() / "english.txt");
    const std::string cut = bytes.substr(0, bytes.size() / 2);
    m_root.Write("cut-english.txt", cut);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(StringTable::Load("cut-english.txt"));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("cut-english.txt, Line "), std::string::npos) << console;
    EXPECT_NE(console.find("Localise: Expected string "), std::string::npos) << console;
}

} // namespace
