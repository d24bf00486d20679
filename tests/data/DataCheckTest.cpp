// The shipped data set, as the build writes it: every file that a data file names is in the
// archive, spelled the same (the archive ignores case, the disk does not), and every "$$$<id>"
// has its text; every text file loads with the engine's own loaders without a console line; the
// settings name only keys that have a built-in default; leaves named "floor..." load and face up;
// the 3-D letters and the title word load; the character list, every character and every
// billboard and character-mesh file load, and the pets' body parts fit together; the GUI files
// load with the loader of their form.
#include "core/files/ConfigFile.h"
#include "core/files/File.h"
#include "core/files/GlueFile.h"
#include "core/files/GlueFileMem.h"
#include "core/files/StringTable.h"
#include "core/base/StringUtils.h"
#include "core/files/Tokeniser.h"
#include "core/maths/Vec3f.h"
#include "game/play/GameTypes.h"
#include "gui/menus/ButtonCreator.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiLayout.h"
#include "gui/menus/GuiMenu.h"
#include "gui/elements/GuiText.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/PowerGuage.h"
#include "render/models/CharacterManager.h"
#include "render/models/CharacterMd2.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/textures/SingleTextureServer.h"
#include "render/text/TextWriter.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "core/maths/BoundingBox.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/attribs/ColourAttribs.h"
#include "scene/solids/LeafData.h"
#include "scene/solids/SolidLeaf.h"
#include "scene/solids/LeafServer.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/solids/SolidBounds.h"
#include "scene/text3d/Text3dMaker.h"
#include "core/base/ProductTitle.h"
#include "core/maths/Colour.h"
#include "core/maths/Orientation.h"
#include "game/screens/EsPetShop.h"
#include "game/screens/ShopItem.h"
#include "zoo/items/GuiOrganKey.h"
#include "zoo/view/TutorialBox.h"
#include "support/MemoryArchive.h"
#include "support/ShippedData.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "support/RecordingGL.h"
#include "support/ScopedRenderer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using TovuTest::LoadShipped;

namespace
{

namespace fs = std::filesystem;

const fs::path BUILD_DATA = TOVU_BUILD_DATA_DIR;
const char* const SETTINGS = "game.cfg";
const char* const DATA_ARCHIVE = "data.glue";
const char* const SOUND_ARCHIVE = "music.glue";
const char* const STRINGS = "english.txt";

// Extensions of the files that data files name; a data line made of one such name is a reference.
// A visibility point (".visb") is only a name: no file stands behind it.
const std::set<std::string> REFERENCED_EXTENSIONS = {"attr", "bill", "bmp", "char", "comp",  "glue", "it",  "leaf", "lite",
                                                     "lvl",  "md2",  "move", "room", "sf2", "tovu2", "txt", "wav"};
// The data files in text form, which are searched for references.
const std::set<std::string> TEXT_EXTENSIONS = {"attr", "bill", "char", "comp", "leaf", "lite",
                                                "lvl",  "move", "room", "tovu2", "txt"};
const char* const CHARACTER_LIST = "charlist.txt";
const std::vector<std::string> SPECIES = {"rabbit", "cat", "squirrel", "dog"};
const std::vector<std::string> PET_PARTS = {"arms", "body", "ears", "head", "legs", "tail"};

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Le32(const std::string& bytes, std::uint64_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// An archive's entries as packed: names spelled as given to the packer (the engine lower-cases
// them when it reads the table, so its own view cannot tell a misspelling), with their bytes.
using Entries = std::vector<std::pair<std::string, std::string>>;

bool ReadArchive(const fs::path& archive, Entries* entries)
{
    const std::string bytes = ReadBytes(archive);
    if (bytes.size() < 8) {
        return false;
    }
    const std::uint32_t count = Le32(bytes, 0);
    std::uint64_t record = Le32(bytes, 4);
    std::uint64_t data = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (record + 4 > bytes.size()) {
            return false;
        }
        const std::uint32_t length = Le32(bytes, record);
        if (record + 8 + length > bytes.size()) {
            return false;
        }
        const std::uint32_t size = Le32(bytes, record + 4 + length);
        if (data + size > bytes.size()) {
            return false;
        }
        entries->emplace_back(bytes.substr(record + 4, length), bytes.substr(data, size));
        record += 8 + length;
        data += size;
    }
    return true;
}

// Where the game looks for a named file: the archives on the disk of the data folder, sounds in
// the sound archive, everything else in the data archive.
enum class Place { DataFolder, SoundArchive, DataArchive };

Place PlaceOf(const std::string& name)
{
    const std::string extension = ToLower(GetFileExt(name));
    if (extension == "glue" || extension == "sf2") {
        return Place::DataFolder;
    }
    if (extension == "wav" || extension == "it") {
        return Place::SoundArchive;
    }
    return Place::DataArchive;
}

bool IsReference(const std::string& value)
{
    if (value.empty() || value.find_first_of(" \t") != std::string::npos) {
        return false;
    }
    return REFERENCED_EXTENSIONS.count(ToLower(GetFileExt(value))) != 0;
}

class DataSetCheck
{
public:
    explicit DataSetCheck(const fs::path& folder) : m_folder(folder) {}

    // One line for each problem of the data set in the folder; none when it is complete.
    std::vector<std::string> Run()
    {
        m_problems.clear();
        if (!ReadNames(DATA_ARCHIVE, &m_dataNames) ||
            (fs::exists(m_folder / SOUND_ARCHIVE) && !ReadNames(SOUND_ARCHIVE, &m_soundNames))) {
            return m_problems;
        }
        File::SetRoot(m_folder.string(), "/");
        if (!SetGlueFile(DATA_ARCHIVE, new GlueFileMem)) {
            m_problems.push_back(std::string(DATA_ARCHIVE) + " does not open as an archive");
            return m_problems;
        }
        ReadStringIds();
        CheckText(SETTINGS, File::IMPL_STD, true);
        for (const std::string& name : m_dataNames) {
            if (TEXT_EXTENSIONS.count(ToLower(GetFileExt(name))) != 0) {
                CheckText(name, File::IMPL_DATA, false);
            }
            if (name.rfind("floor", 0) == 0 && ToLower(GetFileExt(name)) == "leaf") {
                CheckFloor(name);
            }
        }
        ReleaseGlueFile();
        return m_problems;
    }

private:
    bool ReadNames(const char* archive, std::vector<std::string>* names)
    {
        Entries entries;
        if (!ReadArchive(m_folder / archive, &entries)) {
            m_problems.push_back(std::string(archive) + " is missing or not a whole archive");
            return false;
        }
        for (const auto& entry : entries) {
            names->push_back(entry.first);
        }
        return true;
    }

    void CheckText(const std::string& name, int implType, bool settings)
    {
        File file(false, implType);
        if (!file.OpenRead(name)) {
            m_problems.push_back(name + " does not open");
            return;
        }
        std::string line;
        while (file.GetLine(&line)) {
            Trim(&line);
            if (line.empty() || line.rfind("//", 0) == 0) {
                continue;
            }
            std::string value = line;
            std::string key;
            if (settings) {
                Tokeniser().Tokenise(&value, &key);
            }
            const std::string where = name + ", line " + std::to_string(file.GetLineCount());
            if (IsReference(value)) {
                CheckReference(where, value);
            }
            if (!settings && value.size() > 3 && value.rfind("$$$", 0) == 0 &&
                m_stringIds.count(std::atoi(value.c_str() + 3)) == 0) {
                m_problems.push_back(where + ": \"" + value + "\" has no text in english.txt");
            }
        }
    }

    // The ids of the strings file's "<id>=<text>" lines. The game loads as many lines as the
    // file's count says, so a count short of the lines leaves the last texts out.
    void ReadStringIds()
    {
        m_stringIds.clear();
        File file(true, File::IMPL_DATA);
        int count = 0;
        if (!file.OpenRead(STRINGS) || !file.GetInteger(&count)) {
            return;
        }
        int texts = 0;
        std::string line;
        while (file.GetDataLine(&line)) {
            ++texts;
            if (line.find('=') != std::string::npos && !m_stringIds.insert(std::atoi(line.c_str())).second) {
                // The later text wins, so the earlier screen shows another's words.
                m_problems.push_back(std::string(STRINGS) + " gives text " + std::to_string(std::atoi(line.c_str())) +
                                     " twice");
            }
        }
        if (texts != count) {
            m_problems.push_back(std::string(STRINGS) + " holds " + std::to_string(texts) + " texts, its count says " +
                                 std::to_string(count));
        }
    }

    // A floor leaf's triangles must face up: the collision volume takes only triangles whose
    // normal has y above 0.7 as ground, so a tile wound the wrong way lets characters fall.
    void CheckFloor(const std::string& name)
    {
        const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
        testing::internal::CaptureStdout();
        const LeafData* leaf = LeafServer::Instance()->GetLeafData(name);
        const std::string console = testing::internal::GetCapturedStdout();
        TovuGL::SetImpl(nullptr);
        if (leaf == nullptr) {
            m_problems.push_back(name + " does not load: " + console);
            return;
        }
        const TovuGL::TriangleList& triangles = leaf->GetTriangles();
        for (size_t i = 0; i < triangles.size(); ++i) {
            const TovuGL::Vertex* v = triangles[i].v;
            Vec3f normal;
            GetTriangleNormal(Vec3f(v[0].x, v[0].y, v[0].z), Vec3f(v[1].x, v[1].y, v[1].z),
                              Vec3f(v[2].x, v[2].y, v[2].z), &normal);
            if (normal.y <= 0.7f) {
                m_problems.push_back(name + ": triangle " + std::to_string(i + 1) +
                                     " of a floor faces down or sideways (normal y " + ToString(normal.y, 2) + ")");
            }
        }
    }

    void CheckReference(const std::string& where, const std::string& name)
    {
        const Place place = PlaceOf(name);
        if (place == Place::DataFolder) {
            if (!fs::exists(m_folder / name)) {
                m_problems.push_back(where + ": \"" + name + "\" is not in the data folder");
            }
            return;
        }
        const bool sound = place == Place::SoundArchive;
        const std::vector<std::string>& names = sound ? m_soundNames : m_dataNames;
        const char* archive = sound ? SOUND_ARCHIVE : DATA_ARCHIVE;
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            return;
        }
        const auto sameLetters = std::find_if(names.begin(), names.end(),
                                              [&](const std::string& n) { return ToLower(n) == ToLower(name); });
        if (sameLetters != names.end()) {
            m_problems.push_back(where + ": \"" + name + "\" is spelled \"" + *sameLetters + "\" in " + archive);
        } else {
            m_problems.push_back(where + ": \"" + name + "\" is not in " + archive);
        }
    }

    fs::path m_folder;
    std::vector<std::string> m_dataNames;
    std::vector<std::string> m_soundNames;
    std::vector<std::string> m_problems;
    std::set<int> m_stringIds;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}


TEST(ShippedData, NamesOnlyFilesThatAreInTheArchive)
{
    const std::vector<std::string> problems = DataSetCheck(BUILD_DATA).Run();
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The archive is packed from the files the build wrote, in name order, so that its bytes are the
// same on every build; a stale or reordered archive shows here.
TEST(ShippedData, ArchiveHoldsTheBuiltFilesInNameOrder)
{
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    ASSERT_FALSE(entries.empty());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].first;
        EXPECT_TRUE(entries[i].second == ReadBytes(BUILD_DATA / name)) << name << " differs from the built file";
        if (i > 0) {
            EXPECT_LT(entries[i - 1].first, name);
        }
    }
    const bool settingsPacked = std::any_of(entries.begin(), entries.end(),
                                            [](const auto& entry) { return entry.first == SETTINGS; });
    EXPECT_FALSE(settingsPacked) << "the settings are read from the disk, never from the archive";
}

TEST(ShippedData, SettingsLoad)
{
    File::SetRoot(BUILD_DATA.string(), "/");
    ConfigFile settings;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(settings.Load(SETTINGS));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(settings.GetValue("glue"), "y");
    EXPECT_EQ(settings.GetValue("glue_file"), DATA_ARCHIVE);
}

TEST(ShippedData, SettingsNameOnlyKeysWithABuiltInDefault)
{
    File::SetRoot(BUILD_DATA.string(), "/");
    ConfigFile settings;
    ASSERT_TRUE(settings.Load(SETTINGS));
    std::set<std::string> defaults;
    for (const DefaultSetting& setting : GetDefaultSettings()) {
        defaults.insert(setting.key);
    }
    for (const auto& entry : settings.GetValues()) {
        EXPECT_EQ(defaults.count(entry.first), 1u) << SETTINGS << " sets \"" << entry.first
                                                   << "\", which has no built-in default";
    }
}

TEST(ShippedData, StringsLoadWithEveryTextTheScreensShow)
{
    std::string console;
    ASSERT_TRUE(LoadShipped([] { return StringTable::Load("english.txt"); }, &console)) << console;
    EXPECT_EQ(console, "");
    for (const int id : {5, 14, 15, 16, 18, 19, 20, 30, 31, 32, 33, 34, 21, 22, 23, 24, 25, 26, 27, 28, 48, 61, 62, 64, 66, 71, 72, 73, 74, 75, 76, 80, 101, 102}) {
        const std::string* text = StringTable::Find(id);
        EXPECT_TRUE(text != nullptr && !text->empty()) << "no text " << id;
    }
    // The game-over line is made of 3-D letters: each of its characters must have one (the
    // letters' own check loads them all).
    const std::string* gameOver = StringTable::Find(15);
    ASSERT_NE(gameOver, nullptr);
    for (const char c : *gameOver) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" !-.", c) != nullptr)
            << "no letter for '" << c << "' in text 15";
    }
}

// Every bitmap loads with the texture loader, and the pairs of picture and alpha map that the
// engine's code names fit together.
TEST(ShippedData, TexturesLoadAloneAndInThePairsTheCodeNames)
{
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"logo5.bmp", "logo5-a.bmp"},       {"sound.bmp", "gui-round-1-a.bmp"},
        {"no-sound.bmp", "gui-round-1-a.bmp"}, {"heart4.bmp", "heart4_a.bmp"},
        {"wh64.bmp", "heart4_a.bmp"},       {"gui-button-3.bmp", "gui-button-1.bmp"},
        {"shadow.bmp", "shadow_a.bmp"},     {"sky5top.bmp", "sky5top.bmp"},
        {"vnx1.bmp", ""},                   {"vnx1.bmp", "vnx1-a.bmp"},
        {"wh8.bmp", ""},                    {"sky5top.bmp", ""},
        {"diag.bmp", ""},                   {"pet-count.bmp", "pet-count-a.bmp"}};
    for (const auto& entry : entries) {
        // The window's icon is a picture for the window system, with its alpha inside.
        if (ToLower(GetFileExt(entry.first)) == "bmp" && entry.first != kWindowIconFile) {
            pairs.emplace_back(entry.first, "");
        }
    }
    for (const auto& pair : pairs) {
        const std::string& picture = pair.first;
        const std::string& alpha = pair.second;
        std::string console;
        EXPECT_TRUE(LoadShipped([&] { return SingleTextureServer::Instance()->GetTexture(picture, alpha) != nullptr; },
                                &console))
            << picture << " with " << (alpha.empty() ? "no alpha" : alpha) << ":\n" << console;
        EXPECT_EQ(console, "");
    }
}

// The window's icon is packed, as a 32-bit picture with its alpha (the window system shows
// the critter without a square around it).
TEST(ShippedData, ArchiveHoldsTheWindowIconWithItsAlpha)
{
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    const auto icon = std::find_if(entries.begin(), entries.end(),
                                   [](const auto& entry) { return entry.first == kWindowIconFile; });
    ASSERT_NE(icon, entries.end()) << kWindowIconFile << " is not in " << DATA_ARCHIVE;
    const std::string& bytes = icon->second;
    ASSERT_GT(bytes.size(), 70u);
    const auto u16 = [&](size_t at) { return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8; };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u16(28), 32u) << "bits per pixel";
    EXPECT_EQ(u16(30), 3u) << "channel masks";
    EXPECT_EQ(u16(66) | u16(68) << 16, 0xff000000u) << "alpha mask";
}

// Moving solids and attribute decorators load, with everything they name, as a room loads them.
TEST(ShippedData, MovingSolidsAndDecoratorsLoad)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterSceneComponentTypes();
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    int loaded = 0;
    for (const auto& entry : entries) {
        const std::string extension = GetFileExt(entry.first);
        if (extension != "attr" && extension != "move") {
            continue;
        }
        std::string console;
        EXPECT_TRUE(LoadShipped([&] { return LoadSolidComponent(entry.first) != nullptr; }, &console))
            << entry.first << ":\n" << console;
        EXPECT_EQ(console, "") << entry.first;
        ++loaded;
    }
    EXPECT_GT(loaded, 0) << "the first room ships decorators and a moving solid";
}

// The solids the play view draws, the first zoo's crate and the ones the artefacts name
// themselves (the camera's look, the pencil's) load from the archive.
TEST(ShippedData, TheAvatarsMarkersAndTheCrateLoad)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    RegisterSceneComponentTypes();
    for (const char* name : {"arrow.leaf", "golf-flag-arrow.move", "crate.comp", "cam.comp", "pencil.move"}) {
        std::string console;
        EXPECT_TRUE(LoadShipped([&] { return LoadSolidComponent(name) != nullptr; }, &console)) << name << ":\n" << console;
        EXPECT_EQ(console, "") << name;
    }
    TovuGL::SetImpl(nullptr);
}

// The solids that the code names through a built-in setting load from the archive.
TEST(ShippedData, SolidsTheSettingsNameLoad)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    RegisterDefaultSettings();
    RegisterSceneComponentTypes();
    for (const char* key : {"cursor_solid", "pet-flower-leaf", "pet-floater-bb"}) {
        const std::string name = Engine::Instance()->GetConfigValue(key);
        std::string console;
        EXPECT_TRUE(LoadShipped([&] { return LoadSolidComponent(name) != nullptr; }, &console))
            << key << " " << name << ":\n" << console;
        EXPECT_EQ(console, "") << name;
    }
    TovuGL::SetImpl(nullptr);
}

// Every leaf under the component, each with the colour of the nearest colour decorator above it
// (null when none).
void CollectTintedLeaves(const RCPtr<SolidComponent>& solid, const ColourAttrib* tint,
                         std::vector<std::pair<const SolidLeaf*, const ColourAttrib*>>* out)
{
    if (const auto* leaf = dynamic_cast<const SolidLeaf*>(solid.GetPtr())) {
        out->emplace_back(leaf, tint);
        return;
    }
    const auto* composite = dynamic_cast<const SolidComposite*>(solid.GetPtr());
    if (!composite) {
        return;
    }
    if (const auto* decorator = dynamic_cast<const AttribDecorator*>(composite)) {
        if (const auto* colour = dynamic_cast<const ColourAttrib*>(decorator->GetAttrib().GetPtr())) {
            tint = colour;
        }
    }
    for (int i = 0; i < composite->GetNumChildren(); ++i) {
        CollectTintedLeaves(composite->GetChild(i), tint, out);
    }
}

// The yard's glass panes, which the loading stand-in adds to the yard's sort scene: see-through,
// solid, and with a face each way (back faces are culled, so a one-sided pane vanishes from behind).
TEST(ShippedData, GlassPanesAreSolidSeeThroughAndFaceBothWays)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterSceneComponentTypes();
    RCPtr<SolidComponent> panes;
    std::string console;
    ASSERT_TRUE(LoadShipped([&] { return (panes = LoadSolidComponent("glass-panes.comp")) != nullptr; }, &console))
        << console;
    EXPECT_EQ(console, "");
    std::vector<std::pair<const SolidLeaf*, const ColourAttrib*>> leaves;
    CollectTintedLeaves(panes, nullptr, &leaves);
    ASSERT_FALSE(leaves.empty());
    for (const auto& [leaf, tint] : leaves) {
        ASSERT_TRUE(tint) << "a pane without its colour";
        EXPECT_FLOAT_EQ(tint->GetColour().a, 0.5f);
        EXPECT_TRUE(leaf->IsSolid());
        ASSERT_TRUE(leaf->GetLeafData());
        const TovuGL::TriangleList& triangles = leaf->GetLeafData()->GetTriangles();
        std::vector<Vec3f> normals;
        for (const auto& triangle : triangles) {
            const TovuGL::Vertex* v = triangle.v;
            Vec3f normal;
            GetTriangleNormal(Vec3f(v[0].x, v[0].y, v[0].z), Vec3f(v[1].x, v[1].y, v[1].z),
                              Vec3f(v[2].x, v[2].y, v[2].z), &normal);
            normals.push_back(normal);
        }
        for (size_t i = 0; i < normals.size(); ++i) {
            const bool facedBack = std::any_of(normals.begin(), normals.end(),
                                               [&](const Vec3f& other) { return (other + normals[i]).Length() < 0.01f; });
            EXPECT_TRUE(facedBack) << "triangle " << i + 1 << " has no face the other way";
        }
    }
}

// The yard's sign, which the letters generator writes, is the game's name as the game's own
// coloured 3-D texts make it: the same letters, places and colours, so a renamed game or a moved
// letter cannot leave the sign behind.
TEST(ShippedData, TheYardsSignIsTheGamesNameInTheColouredLetters)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterSceneComponentTypes();
    Text3dMaker* letters = Text3dMaker::Instance();
    letters->Init();
    RCPtr<SolidComponent> loaded;
    RCPtr<SolidComposite> made;
    std::string console;
    ASSERT_TRUE(LoadShipped(
        [&] {
            loaded = LoadSolidComponent("title-sign.comp");
            made = letters->MakeText(kProductTitle, letters->GetColourizer(1), true);
            return loaded && made;
        },
        &console))
        << console;
    EXPECT_EQ(console, "");
    const auto* sign = dynamic_cast<const SolidComposite*>(loaded.GetPtr());
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(sign->GetNumChildren(), made->GetNumChildren());
    for (int i = 0; i < sign->GetNumChildren(); ++i) {
        SCOPED_TRACE(i);
        const RCPtr<SolidComponent> letter = sign->GetChild(i);
        const RCPtr<SolidComponent> expected = made->GetChild(i);
        Orientation place = letter->GetOrientation();
        EXPECT_NEAR(place.GetX(), expected->GetOrientation().GetX(), 1e-4f);
        place.SetX(expected->GetOrientation().GetX());
        EXPECT_EQ(place, expected->GetOrientation());
        std::vector<std::pair<const SolidLeaf*, const ColourAttrib*>> leaves;
        std::vector<std::pair<const SolidLeaf*, const ColourAttrib*>> expectedLeaves;
        CollectTintedLeaves(letter, nullptr, &leaves);
        CollectTintedLeaves(expected, nullptr, &expectedLeaves);
        ASSERT_EQ(leaves.size(), expectedLeaves.size());
        for (size_t j = 0; j < leaves.size(); ++j) {
            EXPECT_EQ(leaves[j].first->GetName(), expectedLeaves[j].first->GetName());
            ASSERT_TRUE(leaves[j].second && expectedLeaves[j].second);
            const Colour& colour = leaves[j].second->GetColour();
            const Colour& wanted = expectedLeaves[j].second->GetColour();
            EXPECT_EQ(std::vector<float>({colour.r, colour.g, colour.b, colour.a}),
                      std::vector<float>({wanted.r, wanted.g, wanted.b, wanted.a}));
        }
    }
}

TEST(ShippedData, FontsLoadWithTheFacesTheScreensAskFor)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterDefaultSettings();
    File::SetRoot(BUILD_DATA.string(), "/");
    testing::internal::CaptureStdout();
    const bool settingsLoaded = Engine::Instance()->LoadConfig(SETTINGS);
    const std::string settingsConsole = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(settingsLoaded) << settingsConsole;
    std::string console;
    ASSERT_TRUE(LoadShipped([] { return FontManager::Instance()->Load(); }, &console)) << console;
    EXPECT_EQ(console, "FONT: Successfully loaded cheri-1.0\nFONT: Successfully loaded tooltip\n");
    for (const char* face : {"cheri-1.0", "tooltip"}) {
        const Font* font = FontManager::Instance()->GetFont(face);
        ASSERT_NE(font, nullptr) << face;
        EXPECT_GT(font->GetCharWidth(' '), 0.0f) << face;
        EXPECT_GT(font->GetCharWidth('W'), font->GetCharWidth('i')) << face;
        EXPECT_EQ(font->GetCharWidth('\n'), 0.0f) << face;
    }
}

// The GUI files, each with the loader of its form; a menu with the button file its screen gives it.
enum class GuiForm { Button, TextButton, Text, Layout, Menu, Gauge };
struct GuiFile {
    const char* name;
    GuiForm form;
    const char* menuButton;
};
const GuiFile GUI_FILES[] = {
    {"player-name-button.txt", GuiForm::TextButton, nullptr},
    {"start-button.txt", GuiForm::TextButton, nullptr},
    {"esc-button.txt", GuiForm::TextButton, nullptr},
    {"close-tutorial-button.txt", GuiForm::TextButton, nullptr},
    {"vnx-hud-button.txt", GuiForm::TextButton, nullptr},
    {"vnx-hud-menu.txt", GuiForm::Menu, "vnx-hud-button.txt"},
    {"exit-button.txt", GuiForm::Button, nullptr},
    {"options-menu.txt", GuiForm::Menu, "player-name-button.txt"},
    {"layout-vnx-load-failed.txt", GuiForm::Layout, nullptr},
    {"loadtimer.txt", GuiForm::Gauge, nullptr},
    {"pet-main-menu.txt", GuiForm::Menu, "player-name-button.txt"},
    {"choose-player-cancel-button.txt", GuiForm::TextButton, nullptr},
    {"cancel-button.txt", GuiForm::TextButton, nullptr},
    {"player-name-edit-button.txt", GuiForm::TextButton, nullptr},
    {"player-name-delete-button.txt", GuiForm::TextButton, nullptr},
    {"player-name-backups-button.txt", GuiForm::TextButton, nullptr},
    {"player-edit-ok-button.txt", GuiForm::TextButton, nullptr},
    {"player-edit-cancel-button.txt", GuiForm::TextButton, nullptr},
    {"player-delete-button.txt", GuiForm::TextButton, nullptr},
    {"layout-player-get-name.txt", GuiForm::Layout, nullptr},
    {"petstarttimer.txt", GuiForm::Gauge, nullptr},
    {"pet-pause-menu.txt", GuiForm::Menu, "player-name-button.txt"},
    {"button-yes.txt", GuiForm::TextButton, nullptr},
    {"button-no.txt", GuiForm::TextButton, nullptr},
    {"achievements-gui.txt", GuiForm::Layout, nullptr},
    {"pet-main-menu-online.txt", GuiForm::Menu, "player-name-button.txt"},
    {"pet-pause-menu-online.txt", GuiForm::Menu, "player-name-button.txt"},
    {"pet-pause-menu-visit.txt", GuiForm::Menu, "player-name-button.txt"},
    {"pool-options-back-button.txt", GuiForm::TextButton, nullptr},
    {"more1.txt", GuiForm::TextButton, nullptr},
    {"more2.txt", GuiForm::TextButton, nullptr},
    {"pool-player-button.txt", GuiForm::TextButton, nullptr},
    {"organ-ok-button.txt", GuiForm::TextButton, nullptr},
    {"piano-keys-gui-layout.txt", GuiForm::Layout, nullptr},
    {"pet-shop-gui.txt", GuiForm::Layout, nullptr},
    {"pet-shop-confirm.txt", GuiForm::Layout, nullptr},
    {"demo-gui-layout.txt", GuiForm::Layout, nullptr},
};

bool LoadGuiFile(const GuiFile& gui)
{
    if (gui.form == GuiForm::Gauge) {
        File file(true, File::IMPL_DATA);
        return file.OpenRead(gui.name) && RCPtr<PowerGuage>(new PowerGuage)->Load(&file);
    }
    RCPtr<GuiElement> element;
    switch (gui.form) {
    case GuiForm::Button: element = new GuiButton; break;
    case GuiForm::TextButton: element = new GuiTextButton; break;
    case GuiForm::Text: element = new GuiText; break;
    case GuiForm::Layout: element = new GuiLayout; break;
    default: {
        RCPtr<ButtonCreator> creator = new ButtonCreator;
        creator->SetButtonFile(gui.menuButton);
        RCPtr<GuiMenu> menu = new GuiMenu;
        menu->SetButtonCreator(creator);
        element = menu;
    }
    }
    return element->OpenAndLoad(gui.name);
}

// What the game's screens load before their GUI files: the game's own types (the organ's keys
// among its elements), the settings, the texts and the fonts.
bool LoadGameSettingsTextsAndFonts(std::string* console)
{
    RegisterGameTypes();
    File::SetRoot(BUILD_DATA.string(), "/");
    testing::internal::CaptureStdout();
    const bool settings = Engine::Instance()->LoadConfig(SETTINGS);
    *console = testing::internal::GetCapturedStdout();
    return settings &&
           LoadShipped([] { return StringTable::Load(STRINGS) && FontManager::Instance()->Load(); }, console);
}

TEST(ShippedData, GuiFilesLoadWithTheLoaderOfTheirForm)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterDefaultSettings();
    RegisterSceneComponentTypes();
    std::string console;
    ASSERT_TRUE(LoadGameSettingsTextsAndFonts(&console)) << console;
    for (const GuiFile& gui : GUI_FILES) {
        EXPECT_TRUE(LoadShipped([&] { return LoadGuiFile(gui); }, &console)) << gui.name << ":\n" << console;
        EXPECT_EQ(console, "") << gui.name;
    }
    // The menus' and the profile choice's slides hold this button at their corner: a place of
    // its own would move every item off its row.
    const RCPtr<GuiTextButton> shared = new GuiTextButton;
    ASSERT_TRUE(LoadShipped([&] { return shared->OpenAndLoad("player-name-button.txt"); }, &console)) << console;
    float top = -1.0f;
    float left = -1.0f;
    shared->GetPos(top, left);
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(left, 0.0f);

    // What the screens look up in their files: the four items of the pause menu, and the OK
    // button of each layout that a screen leaves by.
    const RCPtr<GuiMenu> pause = new GuiMenu;
    const RCPtr<ButtonCreator> creator = new ButtonCreator;
    creator->SetButtonFile("player-name-button.txt");
    pause->SetButtonCreator(creator);
    ASSERT_TRUE(LoadShipped([&] { return pause->OpenAndLoad("pet-pause-menu.txt"); }, &console)) << console;
    EXPECT_GE(pause->GetNumChildren(), 4);
    // With a server named, the list of online zoos comes before Quit, which stays the last item.
    std::vector<std::string> online;
    ASSERT_TRUE(LoadShipped(
        [&] {
            File file(true, File::IMPL_DATA);
            int items = 0;
            if (!file.OpenRead("pet-main-menu-online.txt") || !file.GetInteger(&items)) {
                return false;
            }
            for (std::string text; items-- > 0 && file.GetLocalisedString(&text);) {
                online.push_back(text);
            }
            return true;
        },
        &console))
        << console;
    EXPECT_EQ(online, (std::vector<std::string>{"Play", "Players", "Options", "Online zoos", "Quit"}));
    for (const char* name : {"achievements-gui.txt", "layout-vnx-load-failed.txt"}) {
        const RCPtr<GuiLayout> layout = new GuiLayout;
        ASSERT_TRUE(LoadShipped([&] { return layout->OpenAndLoad(name); }, &console)) << console;
        EXPECT_TRUE(layout->GetElement("ok-button")) << name;
    }
    const RCPtr<GuiLayout> demo = new GuiLayout;
    ASSERT_TRUE(LoadShipped([&] { return demo->OpenAndLoad("demo-gui-layout.txt"); }, &console)) << console;
    EXPECT_TRUE(demo->GetElement("start-button"));
    // The shop's stock, with every item's model and zoo entry (the organ's keyboard among them);
    // the organ turns on the shelf as its character.
    ASSERT_TRUE(LoadShipped([] { return CharacterManager::Instance()->Load(CHARACTER_LIST); }, &console)) << console;
    std::vector<RCPtr<ShopItem>> items;
    EXPECT_TRUE(LoadShipped(
        [&] {
            File file(true, File::IMPL_DATA);
            return file.OpenRead("pet-shop.txt") && LoadShopItems(&file, &items);
        },
        &console))
        << console;
    EXPECT_EQ(console, "");
    std::vector<std::string> kinds;
    for (const RCPtr<ShopItem>& item : items) {
        kinds.push_back(item->GetActivatableType());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"camera", "organ", "pencil", "crate.comp", "stone-block.comp", "rock1.comp"}));
    items.clear();
    CharacterManager::Instance()->Clear();
    // The organ's keyboard: the 24 keys its computer keys reach, each an organ key.
    const RCPtr<GuiLayout> keys = new GuiLayout;
    ASSERT_TRUE(LoadShipped([&] { return keys->OpenAndLoad("piano-keys-gui-layout.txt"); }, &console)) << console;
    ASSERT_EQ(keys->GetNumChildren(), 24);
    for (int i = 0; i < keys->GetNumChildren(); ++i) {
        EXPECT_TRUE(dynamic_cast<GuiOrganKey*>(keys->GetChild(i).GetPtr())) << "key " << i;
    }
}

// Each glyph of the shipped fonts keeps off its cell's outermost pixels, so that no letter drawn
// from its cell shows a sliver of a neighbour (filtered, or from a smaller mipmap).
TEST(ShippedData, GlyphsKeepAnEmptyRingRoundTheirCells)
{
    File::SetRoot(BUILD_DATA.string(), "/");
    for (const char* sheet : {"font-cheri-a.bmp", "font-tooltip-a.bmp"}) {
        SCOPED_TRACE(sheet);
        Texture alpha;
        ASSERT_TRUE(alpha.Load(sheet));
        const int cell = alpha.GetWidth() / 16;
        const int ring = std::max(1, cell / 16);
        const std::vector<unsigned char>& pixels = alpha.GetPixels();
        int inked = 0;
        for (int y = 0; y < alpha.GetHeight(); ++y) {
            for (int x = 0; x < alpha.GetWidth(); ++x) {
                const int cx = x % cell;
                const int cy = y % cell;
                const bool edge = cx < ring || cy < ring || cx >= cell - ring || cy >= cell - ring;
                if (edge && pixels[size_t(y) * alpha.GetRowStride() + size_t(x) * 3] != 0) {
                    ++inked;
                }
            }
        }
        EXPECT_EQ(inked, 0) << "inked pixels on the cells' rings";
    }
    File::SetRoot("", "/");
}

// The texts the game's own code localises (hints, pet information, inscriptions): each call's
// string literal, its pieces on several lines joined.
std::vector<std::string> CodeTexts()
{
    const std::filesystem::path src = std::filesystem::path(TOVU_TEST_DATA_DIR) / ".." / ".." / "src";
    std::vector<std::string> texts;
    for (const char* folder : {"zoo", "game"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(src / folder)) {
            if (entry.path().extension() != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (size_t at = code.find("Localise("); at != std::string::npos; at = code.find("Localise(", at + 1)) {
                std::string text;
                size_t i = at + std::strlen("Localise(");
                for (;;) {
                    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) {
                        ++i;
                    }
                    if (i >= code.size() || code[i] != '"') {
                        break;
                    }
                    for (++i; i < code.size() && code[i] != '"'; ++i) {
                        text += code[i] == '\\' && i + 1 < code.size() ? code[++i] : code[i];
                    }
                    ++i;
                }
                if (!text.empty()) {
                    texts.push_back(text);
                }
            }
        }
    }
    return texts;
}

// Every text the hint box may show, from the code and from the strings file (the tasks' texts
// among them), at the shipped font and box: each page's lines lie inside the box with a quarter
// row to spare above and below, and each line that can be broken is no wider than the wrap.
TEST(ShippedData, EveryHintAndTaskTextFitsTheHintBox)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterDefaultSettings();
    std::string console;
    ASSERT_TRUE(LoadGameSettingsTextsAndFonts(&console)) << console;
    const Font* font = Engine::Instance()->GetTextWriter()->GetFont();
    ASSERT_NE(font, nullptr);
    std::vector<std::string> texts = CodeTexts();
    ASSERT_GT(texts.size(), 20u);
    for (int id = 0; id < 1000; ++id) {
        if (const std::string* text = StringTable::Find(id)) {
            texts.push_back(*text);
        }
    }
    Engine* engine = Engine::Instance();
    const float top = engine->GetConfigFloat("tutorial-top");
    const float bottom = engine->GetConfigFloat("tutorial-bottom");
    const float left = engine->GetConfigFloat("tutorial-left");
    const float right = engine->GetConfigFloat("tutorial-right");
    const float middle = (top + bottom) * 0.5f + engine->GetConfigFloat("tut-y-adjust");
    const float wrap = (right - left - 1.5f) * 0.25f;
    for (const std::string& text : texts) {
        TutorialBox box;
        box.AddText(text);
        for (const TutorialBox::Page& page : box.GetPages()) {
            // The lines 0.65 apart centred on the box, each line's band one row high.
            const float first = middle - static_cast<float>(page.size()) * 0.65f * 0.5f;
            const float last = first + static_cast<float>(page.size() - 1) * 0.65f + 1.0f;
            EXPECT_GE(first, top + 0.25f) << page.size() << " lines of: " << text;
            EXPECT_LE(last, bottom - 0.25f) << page.size() << " lines of: " << text;
            for (const std::string& line : page) {
                if (line.find(' ', 1) != std::string::npos) {
                    EXPECT_LE(font->GetTextWidth(line), wrap + 1e-4f) << line;
                }
            }
        }
    }
}

// The character list of the archive, read as the game reads it.
class ShippedCharacters : public testing::Test
{
protected:
    void SetUp() override
    {
        m_gl = TovuTest::RecordingGL::Install();
        RegisterDefaultSettings();
        RegisterSceneComponentTypes();
        std::string console;
        ASSERT_TRUE(LoadShipped([] { return CharacterManager::Instance()->Load(CHARACTER_LIST); }, &console)) << console;
        EXPECT_EQ(console, "");
    }
    void TearDown() override
    {
        CharacterManager::Instance()->Clear();
        TovuGL::SetImpl(nullptr);
    }

    RCPtr<TovuTest::RecordingGL> m_gl;
};

TEST_F(ShippedCharacters, EveryCharacterAndEveryBillboardAndCharacterMeshLoads)
{
    const auto& characters = CharacterManager::Instance()->GetCharacters();
    for (const char* id : {"player", "dino", "egg", "tovu"}) {
        EXPECT_EQ(characters.count(id), 1u) << id;
    }
    for (const auto& entry : characters) {
        EXPECT_TRUE(CharacterManager::Instance()->GetCharacter(entry.first)) << entry.first;
    }
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    int loaded = 0;
    for (const auto& entry : entries) {
        const std::string extension = GetFileExt(entry.first);
        if (extension != "bill" && extension != "char") {
            continue;
        }
        std::string console;
        EXPECT_TRUE(LoadShipped([&] { return LoadSolidComponent(entry.first) != nullptr; }, &console))
            << entry.first << ":\n" << console;
        EXPECT_EQ(console, "") << entry.first;
        ++loaded;
    }
    EXPECT_GT(loaded, 0);
}

// The shop as the game loads it at start: its interior, both layouts with every button it names,
// the shopkeeper's character and the stock, without a console line.
TEST_F(ShippedCharacters, TheShopLoadsWithItsShopkeeper)
{
    std::string console;
    ASSERT_TRUE(LoadGameSettingsTextsAndFonts(&console)) << console;
    const RCPtr<EsPetShop> shop = new EsPetShop;
    EXPECT_TRUE(LoadShipped([&] { return shop->Load(); }, &console)) << console;
    EXPECT_EQ(console, "");
    ASSERT_EQ(shop->GetCharacters().GetCount(), 1);
    EXPECT_FALSE(shop->GetCharacters().GetCharacter(0)->GetMeshes().empty()) << "yelva is in the character list";
    EXPECT_EQ(shop->GetItems().size(), 6u);
}

// The characters a level's "characters" and "add-pet-player" entries bring in are ids of the
// character list; one it does not know would stand in the room without a mesh.
TEST_F(ShippedCharacters, EveryLevelsCharactersAreInTheList)
{
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    int named = 0;
    for (const auto& entry : entries) {
        if (GetFileExt(entry.first) != "lvl" && GetFileExt(entry.first) != "tovu2") {
            continue;
        }
        std::string console;
        std::vector<std::string> ids;
        EXPECT_TRUE(LoadShipped(
            [&] {
                File file(true, File::IMPL_DATA);
                if (!file.OpenRead(entry.first)) {
                    return false;
                }
                std::string line;
                while (file.GetDataLine(&line)) {
                    LevelWorkerAddCharacters worker;
                    if ((line == "characters" || line == "add-pet-player") && !worker.Load(&file)) {
                        return false;
                    }
                    ids.insert(ids.end(), worker.GetNames().begin(), worker.GetNames().end());
                }
                return true;
            },
            &console))
            << entry.first << ":\n" << console;
        for (const std::string& id : ids) {
            EXPECT_TRUE(CharacterManager::Instance()->GetCharacter(id)) << entry.first << ": " << id;
            ++named;
        }
    }
    EXPECT_GT(named, 0) << "the zoo brings characters in";
}

// A pet is put together from one body part of each kind, of any species: every part is a skinned
// MD2 character (the head blinks), and the parts of a species share one layout of animations,
// since a pet sets the index it finds in its first mesh on all of them.
TEST_F(ShippedCharacters, EveryPetPartOfEverySpeciesFitsTheOthers)
{
    for (const std::string& species : SPECIES) {
        const Md2Model* layout = nullptr;
        for (const std::string& part : PET_PARTS) {
            const std::string id = species + "-" + part;
            SCOPED_TRACE(id);
            const RCPtr<Character> character = CharacterManager::Instance()->GetCharacter(id);
            const auto* skinned = dynamic_cast<const CharacterMd2MultiSkin*>(character.GetPtr());
            ASSERT_NE(skinned, nullptr) << "not a skinned MD2 character";
            const bool blinks = dynamic_cast<const CharacterMd2Chicken*>(skinned) != nullptr;
            EXPECT_EQ(blinks, part == "head");
            ASSERT_EQ(skinned->GetSkins().size(), blinks ? 2u : 1u);
            for (const Texture* skin : skinned->GetSkins()) {
                std::string console;
                EXPECT_TRUE(LoadShipped(
                    [&] { return SingleTextureServer::Instance()->GetTexture(skin->GetFileName(), "") != nullptr; },
                    &console))
                    << skin->GetFileName() << ":\n" << console;
            }
            const Md2Model* mesh = skinned->GetMesh().GetPtr();
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->GetAnimationIndex("stand"), 0);
            EXPECT_STREQ(mesh->GetAnimationName(0), "stand");
            EXPECT_TRUE(mesh->IsRepeating(0)) << "standing loops";
            if (layout == nullptr) {
                layout = mesh;
                continue;
            }
            EXPECT_EQ(mesh->GetAnimationNames(), layout->GetAnimationNames());
            EXPECT_EQ(mesh->GetFrameCount(), layout->GetFrameCount());
            for (int i = 0; i < layout->GetAnimationCount(); ++i) {
                EXPECT_EQ(mesh->GetAnimStartFrame(i), layout->GetAnimStartFrame(i)) << layout->GetAnimationName(i);
                EXPECT_EQ(mesh->GetAnimFrameCount(i), layout->GetAnimFrameCount(i)) << layout->GetAnimationName(i);
                EXPECT_EQ(mesh->IsRepeating(i), layout->IsRepeating(i)) << layout->GetAnimationName(i);
                EXPECT_EQ(mesh->IsFreezing(i), layout->IsFreezing(i)) << layout->GetAnimationName(i);
            }
        }
    }
}

// Every letter that 3-D texts ask for, and the title word, loads from the archive without a
// console line, and is wide enough to line up by (a letter without solid geometry would measure
// -2000).
TEST(ShippedData, LettersLoadSilentlyWithAUsableWidth)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    RegisterSceneComponentTypes();
    std::vector<std::string> keys = {"space", "!", "-", "."};
    for (char c = 'a'; c <= 'z'; ++c) {
        keys.emplace_back(1, c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys.emplace_back(1, c);
    }
    for (const std::string& key : keys) {
        const std::string name = "_" + key + "_.comp";
        SCOPED_TRACE(name);
        RCPtr<SolidComponent> letter;
        std::string console;
        ASSERT_TRUE(LoadShipped([&] { return (letter = LoadSolidComponent(name)) != nullptr; }, &console)) << console;
        EXPECT_EQ(console, "");
        BoundingBox box;
        AddSolid(&box, *letter);
        const float width = box.GetXMax() - box.GetXMin();
        EXPECT_GT(width, 0.0f);
        EXPECT_LE(width, 1.5f);
    }

    // The title word, which the title screen stands up about its middle: centred, and narrower
    // than the screen is wide where the title's camera sees it (about 10 units).
    RCPtr<SolidComponent> title;
    std::string console;
    ASSERT_TRUE(LoadShipped([&] { return (title = LoadSolidComponent("_vnx_.comp")) != nullptr; }, &console))
        << console;
    EXPECT_EQ(console, "");
    BoundingBox box;
    AddSolid(&box, *title);
    EXPECT_NEAR(box.GetXMin() + box.GetXMax(), 0.0f, 0.01f);
    EXPECT_GT(box.GetXMax() - box.GetXMin(), 2.0f);
    EXPECT_LT(box.GetXMax() - box.GetXMin(), 8.0f);
}

// A leaf shipped in both forms loads the same mesh from each: the binary one is what the game
// reads, the text one what a person edits.
TEST(ShippedData, BinaryLeavesMatchTheirTextForm)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const TovuTest::ScopedRenderer installed;
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    for (const auto& entry : entries) {
        if (ToLower(GetFileExt(entry.first)) != "leafb") {
            continue;
        }
        const std::string text = entry.first.substr(0, entry.first.size() - 1);
        SCOPED_TRACE(text);
        LeafData fromText(text);
        LeafData fromBinary(text);
        std::string console;
        EXPECT_TRUE(LoadShipped(
            [&] {
                File textFile(true, File::IMPL_DATA);
                File binaryFile(true, File::IMPL_DATA);
                return textFile.OpenRead(text) && fromText.Load(&textFile) &&
                       binaryFile.OpenRead(entry.first, {.binary = true}) && fromBinary.Load(&binaryFile);
            },
            &console))
            << console;
        EXPECT_EQ(console, "");
        EXPECT_EQ(fromText.IsSolid(), fromBinary.IsSolid());
        EXPECT_EQ(fromText.IsVisible(), fromBinary.IsVisible());
        const TovuGL::TriangleList& a = fromText.GetTriangles();
        const TovuGL::TriangleList& b = fromBinary.GetTriangles();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(Vec3f(a[i].v[k].x, a[i].v[k].y, a[i].v[k].z), Vec3f(b[i].v[k].x, b[i].v[k].y, b[i].v[k].z))
                    << "triangle " << i;
            }
        }
    }
}

// The check itself, on a small data set with one fault at a time.
struct BrokenSet {
    const char* fault;
    Entries archive;
    std::string settings;
    std::string expected;  // the problem reported, "" for none
};

const std::string FONT_LIST = "// File version\n11\n\n1\nface\n1.0\nface.bmp\nface-a.bmp\n16\n16\n0\nface-w.txt\n";
const std::string GOOD_SETTINGS = "// File version\n11\n\nglue y\nglue_file data.glue\nfonts fonts.txt\n";

class CheckOfTheCheck : public testing::TestWithParam<BrokenSet> {};

TEST_P(CheckOfTheCheck, NamesTheFaultyReference)
{
    const BrokenSet& set = GetParam();
    TovuTest::TempDir folder;
    folder.Write(DATA_ARCHIVE, TovuTest::ArchiveBytes(set.archive));
    folder.Write(SETTINGS, set.settings);
    const std::vector<std::string> problems = DataSetCheck(folder.Path()).Run();
    if (set.expected.empty()) {
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    } else {
        EXPECT_EQ(Joined(problems), set.expected + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, CheckOfTheCheck,
    testing::Values(
        BrokenSet{"none",
                  {{"fonts.txt", FONT_LIST}, {"face.bmp", "B"}, {"face-a.bmp", "A"}, {"face-w.txt", "0\n"}},
                  GOOD_SETTINGS,
                  ""},
        BrokenSet{"alpha bitmap missing",
                  {{"fonts.txt", FONT_LIST}, {"face.bmp", "B"}, {"face-w.txt", "0\n"}},
                  GOOD_SETTINGS,
                  "fonts.txt, line 8: \"face-a.bmp\" is not in data.glue"},
        BrokenSet{"bitmap packed with capitals",
                  {{"fonts.txt", FONT_LIST}, {"Face.BMP", "B"}, {"face-a.bmp", "A"}, {"face-w.txt", "0\n"}},
                  GOOD_SETTINGS,
                  "fonts.txt, line 7: \"face.bmp\" is spelled \"Face.BMP\" in data.glue"},
        BrokenSet{"font list missing",
                  {{"face.bmp", "B"}},
                  GOOD_SETTINGS,
                  "game.cfg, line 6: \"fonts.txt\" is not in data.glue"},
        BrokenSet{"archive named by the settings missing",
                  {{"fonts.txt", FONT_LIST}, {"face.bmp", "B"}, {"face-a.bmp", "A"}, {"face-w.txt", "0\n"}},
                  "// File version\n11\n\nglue_file other.glue\nfonts fonts.txt\n",
                  "game.cfg, line 4: \"other.glue\" is not in the data folder"},
        BrokenSet{"leaf named by a scene component missing",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"room1.comp", "// File version\n3\n\n1\nwall.leaf\n"}},
                  GOOD_SETTINGS,
                  "room1.comp, line 5: \"wall.leaf\" is not in data.glue"},
        BrokenSet{"leaf named by an attribute decorator missing",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"room1.comp", "// File version\n1\n1\npond.attr\n0\n0\n0\n0\n0\n0\n"},
                   {"pond.attr", "// File version\n12\nblend\npond-water.leaf\n"}},
                  GOOD_SETTINGS,
                  "pond.attr, line 4: \"pond-water.leaf\" is not in data.glue"},
        BrokenSet{"floor tile wound upside down",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"floor-down.leaf", "// File version\n12\n4\n2\n1\n0\n0\n0\n1\n0\n0\n0\n0\n1\n1\n1\n"},
                   {"floor-up.leaf", "// File version\n12\n4\n2\n1\n0\n0\n0\n0\n0\n1\n1\n0\n0\n1\n1\n"}},
                  GOOD_SETTINGS,
                  "floor-down.leaf: triangle 1 of a floor faces down or sideways (normal y -1.00)"},
        BrokenSet{"localised text without a string",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"english.txt", "// File version\n11\n1\n7=Seven\n"},
                   {"menu.txt", "// File version\n1\n2\n$$$7\n$$$8\n"}},
                  GOOD_SETTINGS,
                  "menu.txt, line 5: \"$$$8\" has no text in english.txt"},
        BrokenSet{"string count short of the texts",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"english.txt", "// File version\n11\n1\n7=Seven\n8=Eight\n"}},
                  GOOD_SETTINGS,
                  "english.txt holds 2 texts, its count says 1"},
        BrokenSet{"solid named by a character mesh missing",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"rabbit.char", "// File version\n1\n\nrabbit\ncoll_hex.leaf\n"}},
                  GOOD_SETTINGS,
                  "rabbit.char, line 5: \"coll_hex.leaf\" is not in data.glue"},
        BrokenSet{"visibility point needs no file",
                  {{"fonts.txt", FONT_LIST},
                   {"face.bmp", "B"},
                   {"face-a.bmp", "A"},
                   {"face-w.txt", "0\n"},
                   {"room1.comp", "// File version\n3\n\n1\nspot.visb\n"}},
                  GOOD_SETTINGS,
                  ""},
        BrokenSet{"sound named while there is no sound archive",
                  {{"fonts.txt", FONT_LIST}, {"face.bmp", "B"}, {"face-a.bmp", "A"}, {"face-w.txt", "0\n"}},
                  GOOD_SETTINGS + "gui_element_click_wav click.wav\n",
                  "game.cfg, line 7: \"click.wav\" is not in music.glue"}),
    [](const testing::TestParamInfo<BrokenSet>& info) {
        std::string name = info.param.fault;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(CheckOfTheCheck, NamesAFileRemovedFromTheShippedArchive)
{
    Entries entries;
    ASSERT_TRUE(ReadArchive(BUILD_DATA / DATA_ARCHIVE, &entries));
    const auto removed = std::find_if(entries.begin(), entries.end(),
                                      [](const auto& entry) { return entry.first == "font-cheri-a.bmp"; });
    ASSERT_NE(removed, entries.end());
    entries.erase(removed);
    TovuTest::TempDir folder;
    folder.Write(DATA_ARCHIVE, TovuTest::ArchiveBytes(entries));
    fs::copy_file(BUILD_DATA / SETTINGS, folder.Path() / SETTINGS);
    const std::string problems = Joined(DataSetCheck(folder.Path()).Run());
    EXPECT_NE(problems.find("fonts.txt, line "), std::string::npos) << problems;
    EXPECT_NE(problems.find("\"font-cheri-a.bmp\" is not in data.glue"), std::string::npos) << problems;
}
} // namespace
