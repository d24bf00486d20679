#pragma once

#include "core/base/Shareable.h"
#include "core/maths/Vec2f.h"
#include "core/maths/Vec3f.h"
#include "render/gl/TovuGLVertex.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovu
{

class File;

// One animated mesh of key frames, read from an MD2 file, drawn between two frames.
//
// MD2 file (binary, little-endian, no version): a 68-byte header of seventeen 32-bit ints
// (ident "IDP2", version, skin width, skin height, frame size, skin count, vertex count,
// texture-coordinate count, triangle count, GL command word count, frame count, then the
// offsets of skins, texture coordinates, triangles, frames and GL commands, and the end). The
// blocks: triangles of 12 bytes (three 16-bit vertex indices, three 16-bit texture-coordinate
// indices); GL command words; frames of a scale and a translate (three floats each), a 16-byte
// name, then per vertex x, y, z and a normal index, one unsigned byte each; texture coordinates
// of two 16-bit values. The GL commands are runs: a count n (0 ends them), then |n| vertices of
// float s, float t and a vertex index; n > 0 a triangle strip, n < 0 a fan.
//
// The header is untrusted: every count and block is checked against the file before anything
// is read or allocated, and every run is checked at load, so drawing never leaves the data.
// A frame's name with its digits removed names its animation ("walk03" is "walk"); the frames
// of one name in a row are that animation's range.
class Md2Model : public Shareable
{
public:
    // Frames beyond this many are not read.
    static constexpr int MAX_FRAMES = 198;
    static constexpr int NORMAL_COUNT = 162;

    struct Vertex
    {
        Vec3f position;
        // Zero for a normal index outside the table.
        Vec3f normal;
    };
    using Frame = std::vector<Vertex>;

    struct Triangle
    {
        std::uint16_t vertex[3];
        std::uint16_t texCoord[3];
    };

    // One vertex of a GL command run, t already negated.
    struct RunVertex
    {
        float s;
        float t;
        int index;
    };
    struct Run
    {
        bool fan;
        // The run's vertices are [first, first + count) of the run vertices.
        int first;
        int count;
    };

    // Empty, with the default flags: nothing repeats; indices 17, 18 and 19 freeze.
    Md2Model();

    // Opens the file (through the archive when it is enabled) and reads it; false, reported
    // with one console line, when the file is missing or damaged.
    bool Load(const std::string& fileName);
    // Reads an opened binary file; the name only labels the reports.
    bool Read(File* file, const std::string& fileName);
    // One triangle list of the frames' vertices, interpolated by t from previous to current,
    // each frame clamped into those read (nothing without frames). Strip triangles keep one
    // winding; every vertex has the up normal. The list is kept between calls (main thread
    // only), so that a frame of characters allocates nothing.
    void Draw(int previousFrame, int currentFrame, float t) const;
    // The triangles Draw draws, appended to out; false, with nothing appended, without frames.
    bool AddTriangles(int previousFrame, int currentFrame, float t, TovuGL::TriangleList* out) const;

    // The name's position in the animation names; 0 when the mesh has no such animation.
    int GetAnimationIndex(const std::string& name) const;
    // "" for an index outside the names.
    const char* GetAnimationName(int index) const;
    // -1 when the index has no range or the animation table is off.
    int GetAnimStartFrame(int index) const;
    // 0 when the index has no range; -1 when the animation table is off.
    int GetAnimFrameCount(int index) const;
    int GetAnimationCount() const { return static_cast<int>(m_ranges.size()); }
    // The flag tables cover every animation name and at least 20 indices; outside they are false
    // and a set is ignored.
    bool IsRepeating(int index) const;
    void SetRepeating(int index, bool on);
    bool IsFreezing(int index) const;
    void SetFreezing(int index, bool on);
    // Every repeat and freeze flag off.
    void ClearFlags();

    const std::string& GetFileName() const { return m_fileName; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    const Frame& GetFrame(int index) const { return m_frames[index]; }
    const std::vector<Triangle>& GetTriangles() const { return m_triangles; }
    const std::vector<Vec2f>& GetTexCoords() const { return m_texCoords; }
    const std::vector<Run>& GetRuns() const { return m_runs; }
    const std::vector<std::string>& GetAnimationNames() const { return m_animationNames; }

private:
    struct Header;

    bool ReadTriangles(File* file, const Header& header);
    bool ReadCommands(File* file, const Header& header);
    bool ReadFrames(File* file, const Header& header);
    bool ReadTexCoords(File* file, const Header& header);
    void AddFrameName(const std::string& name, int frame, std::string* previousName, int* previousStart);
    bool Fail(const std::string& message) const;

    // Animation index to (first frame, end frame), end exclusive.
    std::map<int, std::pair<int, int>> m_ranges;
    bool m_animationTableOn = true;
    std::vector<Frame> m_frames;
    std::vector<Triangle> m_triangles;
    std::vector<Vec2f> m_texCoords;
    std::vector<Run> m_runs;
    std::vector<RunVertex> m_runVertices;
    int m_drawnTriangleCount = 0;
    std::string m_fileName;
    std::vector<std::string> m_animationNames;
    std::vector<bool> m_repeating;
    std::vector<bool> m_freezing;
};

} // namespace Tovu
