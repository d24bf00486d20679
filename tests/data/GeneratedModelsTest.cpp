// The shipped MD2 models as any conforming reader sees them, read here from their bytes alone
// (not through the engine's loader): every block inside the file and apart from the others, every
// index in range, the GL commands ending in 0 at their block's end and drawing exactly the
// triangle list, normals inside the table, and each model's first frame a closed shape wound
// counter-clockwise from outside once mapped into the engine's axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path BUILD_DATA = TOVU_BUILD_DATA_DIR;
// The built-in "pool_char_scale" and "pool_char_floor".
constexpr double SCALE = 0.03;
constexpr double FLOOR = 0.7;

// A file that cannot be opened yields an empty string, which the size check on the header then
// rejects.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts a little-endian word together from its highest byte down, so the bytes 08 00 00 00 give 8
// on a host of either byte order. There is no bounds check here: the caller must know that at + 3
// is inside the string.
std::int32_t I32(const std::string& b, const std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    }
    return static_cast<std::int32_t>(v);
}

std::uint16_t U16(const std::string& b, const std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The bits are copied, not converted, so the float is exactly the one stored.
float F32(const std::string& b, const std::size_t at)
{
    const auto bits = static_cast<std::uint32_t>(I32(b, at));
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// One triangle corner. Equality is exact, floats included, so a command's s and t must be the very
// floats that dividing the listed texel by the skin size gives.
struct Corner
{
    int vertex;
    float s;
    float t;
    bool operator==(const Corner& o) const { return vertex == o.vertex && s == o.s && t == o.t; }
};
using Triangle = std::array<Corner, 3>;

std::vector<fs::path> ShippedModels()
{
    std::vector<fs::path> models;
    for (const auto& entry : fs::directory_iterator(BUILD_DATA)) {
        if (entry.path().extension() == ".md2") {
            models.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes runs report in the same order.
    std::sort(models.begin(), models.end());
    return models;
}

TEST(GeneratedModels, ConformToTheFormat)
{
    const std::vector<fs::path> models = ShippedModels();
    // Without this, an empty directory would pass, since the loop below would check nothing.
    ASSERT_FALSE(models.empty()) << "no models in " << BUILD_DATA;
    for (const fs::path& path : models) {
        SCOPED_TRACE(path.filename().string());
        const std::string b = ReadBytes(path);
        // The header is 17 words of 4 bytes, the last read at 64, so nothing below may touch it
        // before this holds.
        ASSERT_GE(b.size(), 68u);
        EXPECT_EQ(b.substr(0, 4), "IDP2");
        EXPECT_EQ(I32(b, 4), 8) << "version";
        const int width = I32(b, 8), height = I32(b, 12), frameSize = I32(b, 16), skins = I32(b, 20);
        const int vertices = I32(b, 24), texCoords = I32(b, 28), triangles = I32(b, 32), words = I32(b, 36);
        const int frames = I32(b, 40);
        const std::int64_t offsets[5] = {I32(b, 44), I32(b, 48), I32(b, 52), I32(b, 56), I32(b, 60)};
        EXPECT_EQ(I32(b, 64), static_cast<std::int64_t>(b.size())) << "end offset";
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_EQ(skins, 1);
        // A frame is 12 bytes of scale, 12 of translation and a 16-byte name, then 4 bytes a
        // vertex: 100 vertices make 440.
        EXPECT_EQ(frameSize, 40 + 4 * vertices);
        ASSERT_GT(frames, 0);
        EXPECT_LE(frames, 198);
        // Skins, texture coordinates, triangles, frames and commands, in header order.
        const std::int64_t sizes[5] = {64LL * skins, 4LL * texCoords, 12LL * triangles,
                                       static_cast<std::int64_t>(frameSize) * frames, 4LL * words};
        // Walks the blocks from the header's end. Gaps are allowed, overlaps are not. The end
        // check is an ASSERT because the reads below index straight into these blocks.
        std::int64_t at = 68;
        for (int i = 0; i < 5; ++i) {
            EXPECT_GE(offsets[i], at) << "block " << i << " overlaps the one before it";
            at = offsets[i] + sizes[i];
            ASSERT_LE(at, static_cast<std::int64_t>(b.size())) << "block " << i << " ends past the file";
        }

        std::vector<std::pair<int, int>> st;
        for (int i = 0; i < texCoords; ++i) {
            const std::size_t p = static_cast<std::size_t>(offsets[1]) + 4 * i;
            // Read as signed, so a negative coordinate fails the test against 0 instead of passing
            // for a large positive one.
            st.emplace_back(static_cast<std::int16_t>(U16(b, p)), static_cast<std::int16_t>(U16(b, p + 2)));
            EXPECT_GT(st.back().first, 0) << "half a texel inside the skin";
            EXPECT_LT(st.back().first, width);
            EXPECT_GT(st.back().second, 0);
            EXPECT_LT(st.back().second, height);
        }
        std::vector<Triangle> listed;
        for (int i = 0; i < triangles; ++i) {
            const std::size_t p = static_cast<std::size_t>(offsets[2]) + 12 * i;
            Triangle tri{};
            for (int c = 0; c < 3; ++c) {
                // Three vertex indices come first, then three texture coordinate indices, 2 bytes
                // each.
                const int vertex = U16(b, p + 2 * c);
                const int texel = U16(b, p + 6 + 2 * c);
                ASSERT_LT(vertex, vertices);
                ASSERT_LT(texel, texCoords);
                tri[c] = {vertex, static_cast<float>(st[texel].first) / width,
                          static_cast<float>(st[texel].second) / height};
            }
            listed.push_back(tri);
        }

        std::vector<Triangle> drawn;
        std::size_t word = 0;
        bool ended = false;
        while (word < static_cast<std::size_t>(words)) {
            // A command's sign picks its shape, negative for a fan and positive for a strip, and
            // its magnitude is the number of corners that follow.
            const std::int32_t n = I32(b, static_cast<std::size_t>(offsets[4]) + 4 * word++);
            if (n == 0) {
                ended = true;
                break;
            }
            const int count = n < 0 ? -n : n;
            // Must come before the corners are read, at three words each: s, t, then the vertex
            // index.
            ASSERT_LE(word + 3 * static_cast<std::size_t>(count), static_cast<std::size_t>(words));
            std::vector<Corner> run;
            for (int i = 0; i < count; ++i, word += 3) {
                const std::size_t p = static_cast<std::size_t>(offsets[4]) + 4 * word;
                run.push_back({I32(b, p + 8), F32(b, p), F32(b, p + 4)});
                ASSERT_GE(run.back().vertex, 0);
                ASSERT_LT(run.back().vertex, vertices);
            }
            // A run of n corners draws n - 2 triangles. Every odd triangle of a strip swaps its
            // first two corners to keep the winding: five corners give (0,1,2), (2,1,3), (2,3,4).
            for (int i = 0; i + 2 < count; ++i) {
                if (n < 0) {
                    drawn.push_back({run[0], run[i + 1], run[i + 2]});
                } else if (i % 2 == 0) {
                    drawn.push_back({run[i], run[i + 1], run[i + 2]});
                } else {
                    drawn.push_back({run[i + 1], run[i], run[i + 2]});
                }
            }
        }
        EXPECT_TRUE(ended) << "the commands end in 0";
        // The counter has already stepped past the 0, so equality means no words trail it.
        EXPECT_EQ(word, static_cast<std::size_t>(words)) << "the 0 is the block's last word";
        // Order counts too: the same triangles in another sequence, or starting from another
        // corner, do not match.
        EXPECT_TRUE(drawn == listed) << "the triangle list is what the commands draw";

        // Frame 0 mapped as the engine maps it: (x, y, z) to (-y, z, x) * scale, plus the floor.
        const std::size_t frame = static_cast<std::size_t>(offsets[3]);
        std::string name = b.substr(frame + 24, 16);
        // A name that fills all 16 bytes has no terminator and is kept whole.
        name = name.substr(0, name.find('\0'));
        EXPECT_EQ(name.rfind("stand", 0), 0u) << "the first frame stands: " << name;
        std::vector<std::array<double, 3>> positions;
        for (int v = 0; v < vertices; ++v) {
            const std::size_t p = frame + 40 + 4 * v;
            double file[3];
            for (int axis = 0; axis < 3; ++axis) {
                file[axis] = static_cast<unsigned char>(b[p + axis]) * F32(b, frame + 4 * axis) + F32(b, frame + 12 + 4 * axis);
            }
            // This mapping mirrors as well as turns, so triangles clockwise from outside in the
            // file come out counter-clockwise here. File point (10, 20, 0) lands at (-0.6, 0.7,
            // 0.3).
            positions.push_back({-file[1] * SCALE, file[2] * SCALE + FLOOR, file[0] * SCALE});
        }
        for (int f = 0; f < frames; ++f) {
            for (int v = 0; v < vertices; ++v) {
                // The fourth byte of a vertex is its normal index, checked in every frame, not
                // just the first.
                EXPECT_LT(static_cast<unsigned char>(b[frame + frameSize * f + 40 + 4 * v + 3]), 162);
            }
        }
        // Sums the signed volumes of the tetrahedra between the origin and each triangle. For a
        // closed surface the total is the enclosed volume wherever the origin lies, positive when
        // the faces wind counter-clockwise from outside; the corners (1,0,0), (0,1,0), (0,0,1) add
        // 1/6.
        double volume = 0.0;
        for (const Triangle& tri : drawn) {
            const auto& p = positions[tri[0].vertex];
            const auto& q = positions[tri[1].vertex];
            const auto& r = positions[tri[2].vertex];
            volume += (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                       p[2] * (q[0] * r[1] - q[1] * r[0])) / 6.0;
        }
        EXPECT_GT(volume, 0.0) << "wound counter-clockwise from outside in the engine's axes";
        // Whole models, and the legs of a pet, reach down to the floor and no further.
        const std::string model = path.stem().string();
        // A hyphen in the file name marks a part, and of the parts only the legs are held to the
        // floor.
        if (model.find('-') == std::string::npos || model.ends_with("-legs")) {
            double lowest = 1e9;
            for (const auto& p : positions) {
                lowest = std::min(lowest, p[1]);
            }
            // Fails both for feet that float and for feet that sink; 0.02 is about two thirds of a
            // file unit at this scale.
            EXPECT_NEAR(lowest, 0.0, 0.02) << "the feet stand on the floor";
        }
    }
}

} // namespace
