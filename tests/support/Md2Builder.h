#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TovuTest
{

// Writes small MD2 files for tests: header, texture coordinates, triangles, frames and GL
// commands in that order, each count and offset filled in from what is given. A header field
// can be overwritten afterwards to spoil the file on purpose.
class Md2Builder
{
public:
    // Header byte offsets of the fields a test may spoil.
    enum Field {
        IDENT = 0, SKIN_WIDTH = 8, SKIN_HEIGHT = 12, VERTEX_COUNT = 24, TEXCOORD_COUNT = 28, TRIANGLE_COUNT = 32,
        COMMAND_COUNT = 36, FRAME_COUNT = 40, TEXCOORD_OFFSET = 48, TRIANGLE_OFFSET = 52, FRAME_OFFSET = 56,
        COMMAND_OFFSET = 60, END_OFFSET = 64
    };

    struct RunVertex
    {
        float s;
        float t;
        int index;
    };
    // x, y, z and the normal index of one packed vertex.
    using Packed = std::array<std::uint8_t, 4>;

    int skinWidth = 64;
    int skinHeight = 64;
    int vertexCount = 3;
    // One frame per name; a name of 16 characters is written without a NUL.
    std::vector<std::string> frameNames;
    // Each frame's scale and translate.
    std::array<float, 3> scale = {1.0f, 1.0f, 1.0f};
    std::array<float, 3> translate = {0.0f, 0.0f, 0.0f};
    // Vertex v of frame f; by default at (v, f, 0) with normal 0.
    std::function<Packed(int frame, int vertex)> vertexAt = [](int frame, int vertex) {
        return Packed{static_cast<std::uint8_t>(vertex), static_cast<std::uint8_t>(frame), 0, 0};
    };
    std::vector<std::array<std::int16_t, 2>> texCoords;
    std::vector<std::array<std::uint16_t, 6>> triangles;
    // The GL command words as written; AddStrip and AddFan append runs, EndCommands the 0.
    std::vector<std::int32_t> commands;
    // Header fields written over the computed ones.
    std::map<Field, std::int32_t> overrides;

    void AddStrip(const std::vector<RunVertex>& vertices) { AddRun(static_cast<int>(vertices.size()), vertices); }
    void AddFan(const std::vector<RunVertex>& vertices) { AddRun(-static_cast<int>(vertices.size()), vertices); }
    void EndCommands() { commands.push_back(0); }
    // The frames named "<name><n>" for n from 1 to count.
    void AddFrames(const std::string& name, int count);

    std::string Bytes() const;

    static std::int32_t FloatWord(float value);
    // A mesh of the animations (name, frame count) in order, frames named "<name><n>", drawn by
    // one fan of three vertices. Vertex v of frame f lies at file (v, f, 0): the engine's x of
    // every vertex is -0.03 times the frame number.
    static Md2Builder Animated(const std::vector<std::pair<std::string, int>>& animations);

private:
    void AddRun(int count, const std::vector<RunVertex>& vertices);
};

} // namespace TovuTest
