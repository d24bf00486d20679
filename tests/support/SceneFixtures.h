#pragma once

// Small scene files written into a temporary data root, and the console lines a load reports.

#include "core/files/File.h"
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "runtime/SoundRateLimiter.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/RecordingGL.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace TovuTest
{

inline Tovu::Matrix Identity()
{
    Tovu::Matrix m;
    m.SetIdentity();
    return m;
}

// The frustum of an orthographic view of the cube [-10, 10] on every axis.
inline void ViewCube()
{
    Tovu::Matrix projection = Identity();
    projection[0] = 0.1f;
    projection[5] = 0.1f;
    projection[10] = -0.1f;
    Tovu::Frustum::Instance()->SetPlanes(projection, Identity());
}

struct LeafVertex
{
    float x, y, z, u, v;
};

// The values of a leaf file in the order both forms hold them.
struct LeafSpec
{
    int version = 12;
    int textureFlag = 4;
    // Texture reference of flags 1, 2, 3 and 5 (alpha flag 0 from version 3).
    std::string texture;
    std::vector<float> autoPlanes;
    int normalFlag = 2;
    // Written as the triangle count; -1 writes the real count.
    int declaredCount = -1;
    std::vector<LeafVertex> vertices;
    int solid = 1;
    int visible = 1;
    // Below version 12 each triangle's vertex count.
    int vertexCount = 3;
};

inline bool HasTexCoords(const LeafSpec& s) { return s.textureFlag == 1 || s.textureFlag == 5; }

// Writes the values of a leaf either as text lines or as little-endian binary.
class ValueWriter
{
public:
    explicit ValueWriter(bool binary) : m_binary(binary) {}

    void Int(const int v)
    {
        if (m_binary) {
            const auto u = static_cast<std::uint32_t>(v);
            for (int i = 0; i < 4; ++i) {
                m_out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
            }
        } else {
            m_out += std::to_string(v) + "\n";
        }
    }
    void Float(const float v)
    {
        if (m_binary) {
            std::uint32_t u = 0;
            std::memcpy(&u, &v, 4);
            Int(static_cast<int>(u));
        } else {
            std::ostringstream s;
            s << v;
            m_out += s.str() + "\n";
        }
    }
    void String(const std::string& v)
    {
        m_out += v;
        m_out.push_back(m_binary ? '\0' : '\n');
    }
    void Comment(const std::string& text)
    {
        if (!m_binary) {
            m_out += "// " + text + "\n";
        }
    }
    const std::string& Bytes() const { return m_out; }

private:
    bool m_binary;
    std::string m_out;
};

inline std::string LeafFile(const LeafSpec& s, const bool binary)
{
    ValueWriter w(binary);
    w.Comment("File version");
    w.Int(s.version);
    w.Comment("Texture method");
    w.Int(s.textureFlag);
    if (s.textureFlag == 1 || s.textureFlag == 2 || s.textureFlag == 3 || s.textureFlag == 5) {
        w.String(s.texture);
        if (s.version >= 3) {
            w.Int(0);
        }
    }
    for (const float p : s.autoPlanes) {
        w.Float(p);
    }
    w.Comment("Normal flag");
    w.Int(s.normalFlag);
    const int count = static_cast<int>(s.vertices.size() / 3);
    w.Comment("Triangles");
    w.Int(s.declaredCount == -1 ? count : s.declaredCount);
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
        if (i % 3 == 0 && s.version < 12) {
            w.Int(s.vertexCount);
        }
        const LeafVertex& v = s.vertices[i];
        w.Float(v.x);
        w.Float(v.y);
        w.Float(v.z);
        if (HasTexCoords(s)) {
            w.Float(v.u);
            w.Float(v.v);
        }
    }
    w.Comment("Solid, visible");
    w.Int(s.solid);
    w.Int(s.visible);
    return w.Bytes();
}

// One composite file: each child a file name and a placement (x, y, z, rotations).
struct CompChild
{
    std::string name;
    float place[6];
};

inline std::string CompFile(const std::vector<CompChild>& children, const int declared = -1)
{
    ValueWriter w(false);
    w.Comment("File version");
    w.Int(1);
    w.Comment("Number of components");
    w.Int(declared == -1 ? static_cast<int>(children.size()) : declared);
    for (const CompChild& c : children) {
        w.String(c.name);
        for (const float v : c.place) {
            w.Float(v);
        }
    }
    return w.Bytes();
}

// A floor square of side 2 round the origin at height y, counter-clockwise seen from above.
inline std::vector<LeafVertex> FloorSquare(const float y = 0.0f)
{
    return {{-1, y, -1, 0, 0}, {-1, y, 1, 0, 1}, {1, y, 1, 1, 1}, {-1, y, -1, 0, 0}, {1, y, 1, 1, 1}, {1, y, -1, 1, 0}};
}

// A wall of side 2 in the x-y plane at z = 0, facing +z.
inline std::vector<LeafVertex> WallSquare()
{
    return {{-1, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 2, 0, 1, 1}, {-1, 0, 0, 0, 0}, {1, 2, 0, 1, 1}, {-1, 2, 0, 0, 1}};
}

// A 2 x 2 24-bit BMP of one colour.
inline std::string SmallBmp(const unsigned char r, const unsigned char g, const unsigned char b)
{
    std::string bmp = "BM";
    auto le32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto le16 = [&bmp](std::uint16_t v) {
        bmp.push_back(static_cast<char>(v & 0xff));
        bmp.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t rowBytes = 8; // 6 bytes of pixels and 2 of padding
    le32(54 + rowBytes * 2);
    le32(0);
    le32(54);
    le32(40);
    le32(2);
    le32(2);
    le16(1);
    le16(24);
    le32(0);
    le32(rowBytes * 2);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    for (int row = 0; row < 2; ++row) {
        for (int px = 0; px < 2; ++px) {
            bmp.push_back(static_cast<char>(b));
            bmp.push_back(static_cast<char>(g));
            bmp.push_back(static_cast<char>(r));
        }
        bmp.append(2, '\0');
    }
    return bmp;
}

// A text file of this file version and these data lines.
inline std::string TextFile(const int version, const std::vector<std::string>& lines)
{
    std::string text = "// File version\n" + std::to_string(version) + "\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The values of each entry, split at blanks, one a line.
inline std::vector<std::string> ValueLines(const std::vector<std::string>& entries)
{
    std::vector<std::string> lines;
    for (const std::string& entry : entries) {
        std::istringstream in(entry);
        for (std::string value; in >> value;) {
            lines.push_back(value);
        }
    }
    return lines;
}

// A ".move" file: the inner solid, its orientation ("x y z xr yr zr"), the function and its
// body (entries of values split at blanks).
inline std::string MoveFile(const std::string& inner, const std::string& place, const std::string& function,
                            const std::vector<std::string>& body)
{
    std::vector<std::string> lines = {inner};
    for (const std::string& value : ValueLines({place})) {
        lines.push_back(value);
    }
    lines.push_back(function);
    for (const std::string& value : ValueLines(body)) {
        lines.push_back(value);
    }
    return TextFile(1, lines);
}

// The console lines without the "<file>, Line <n>: " line that comes before each message of a
// file.
inline std::vector<std::string> Messages(const std::vector<std::string>& lines)
{
    std::vector<std::string> messages;
    for (const std::string& line : lines) {
        const bool position = line.size() >= 2 && line.compare(line.size() - 2, 2, ": ") == 0 &&
                              line.find(", Line ") != std::string::npos;
        if (!position) {
            messages.push_back(line);
        }
    }
    return messages;
}

// A data root of its own with the scene classes registered. Leaf meshes are cached by name
// for the whole run, so every test names its files through Name().
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TOVU_SAVE_DIR", m_saveDir.Path().c_str(), 1);
        Tovu::File::SetRoot(m_dir.Path().string(), "/");
        Tovu::RegisterSceneComponentTypes();
    }
    void TearDown() override { Tovu::File::SetRoot("", "/"); }

    // A file name unique in the run.
    static std::string Name(const std::string& base, const std::string& ext)
    {
        static int counter = 0;
        return base + "-" + std::to_string(++counter) + "." + ext;
    }
    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }
    std::string WriteLeaf(const std::string& base, const LeafSpec& spec, const bool binary = false) const
    {
        const std::string name = Name(base, "leaf");
        Write(binary ? name + "b" : name, LeafFile(spec, binary));
        return name;
    }
    // A floor square of side 2 at height y with the null texture method.
    std::string FloorLeaf(const float y = 0.0f) const
    {
        LeafSpec spec;
        spec.vertices = FloorSquare(y);
        return WriteLeaf("floor", spec);
    }
    // Loads the file and expects it to fail with these messages last, then the loader's own
    // "Failed to load component: <name>".
    static void ExpectLoadFailsWith(const std::string& name, std::vector<std::string> expected)
    {
        Tovu::RCPtr<Tovu::SolidComponent> loaded;
        const auto messages = Messages(ConsoleLines([&] { loaded = Tovu::LoadSolidComponent(name); }));
        EXPECT_FALSE(loaded);
        expected.push_back("Failed to load component: " + name);
        ASSERT_GE(messages.size(), expected.size()) << ::testing::PrintToString(messages);
        EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<long>(expected.size()), messages.end()),
                  expected);
    }

    // The console lines written while fn runs.
    template <class Fn>
    static std::vector<std::string> ConsoleLines(Fn fn)
    {
        ::testing::internal::CaptureStdout();
        fn();
        std::istringstream out(::testing::internal::GetCapturedStdout());
        std::vector<std::string> lines;
        for (std::string line; std::getline(out, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TempDir m_dir;
    TempDir m_saveDir;
};

// A scene test that runs on the Engine's clock: the built-in settings, the recording renderer
// and sound player installed, game time at 0 with a frame time of 0, the screen still.
class TimedSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Tovu::RegisterDefaultSettings();
        m_gl = RecordingGL::Install();
        m_sound = new RecordingSoundPlayer;
        Tovu::Engine::Instance()->SetSoundPlayer(m_sound);
        Restart();
    }
    // Game time back to 0 with a frame time of 0, no sound recorded, the screen still.
    void Restart()
    {
        Tovu::Engine* engine = Tovu::Engine::Instance();
        engine->SetTime(0.0);
        engine->SetTime(0.0);
        engine->GetEarthQuake().Reset();
        // An earlier test's effects would count against this one's.
        Tovu::SoundRateLimiter::Instance()->Clear();
        m_sound->calls.clear();
        m_sound->times.clear();
        m_now = 0.0;
    }
    void TearDown() override
    {
        Tovu::Engine* engine = Tovu::Engine::Instance();
        if (m_longFrames) {
            // The built-in frame-time limit again.
            Write("plain.cfg", "11\n");
            engine->LoadConfig("plain.cfg");
        }
        engine->SetSoundPlayer(nullptr);
        engine->GetEarthQuake().Reset();
        Tovu::TovuGL::SetImpl(nullptr);
        SceneTest::TearDown();
    }

    // The next frame's game time, dt seconds on.
    void Step(const double dt)
    {
        m_now += dt;
        Tovu::Engine::Instance()->SetTime(m_now);
    }
    // Lifts the limit on one frame's time, so that Step can make any frame time.
    void AllowLongFrames()
    {
        Write("long-frames.cfg", "11\nmax_delta_t 100\n");
        Tovu::Engine::Instance()->LoadConfig("long-frames.cfg");
        m_longFrames = true;
    }

    Tovu::RCPtr<RecordingGL> m_gl;
    Tovu::RCPtr<RecordingSoundPlayer> m_sound;
    double m_now = 0.0;
    bool m_longFrames = false;
};

} // namespace TovuTest
