/*
 * Loads an MD2 file and turns two of its frames into blended triangles. Read checks each block in
 * the header against the file size before it reads the first one, then fills the tables in turn.
 * Drawing follows the runs of the draw commands, whose vertex indices are checked on loading so
 * that AddTriangles can use them unchecked. The frame names, without their digits, give the
 * animations and their frame ranges. Load a model once only: runs and names are appended to what
 * is there.
 */
#include "render/models/Md2Model.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "render/gl/RenderContext.h"
#include "render/gl/TovuGL.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Tovu
{

namespace
{

constexpr std::uint32_t MD2_IDENT = 0x32504449; // "IDP2"
constexpr int HEADER_SIZE = 68;
// Six 16-bit numbers: three vertex indices, then three texture coordinate indices.
constexpr int TRIANGLE_SIZE = 12;
// Three scale floats, three translation floats and the 16-byte name: 12 + 12 + 16.
constexpr int FRAME_HEADER_SIZE = 40;
constexpr int FRAME_NAME_SIZE = 16;
constexpr int TEXCOORD_SIZE = 4;
constexpr int WORD_SIZE = 4;
// Two texture coordinates and a vertex index.
constexpr int WORDS_PER_RUN_VERTEX = 3;
// Below this many flags a table never shrinks; the last three freeze by default.
constexpr int DEFAULT_FLAG_COUNT = 20;

// x, y, z of each normal in turn.
const float NORMALS[Md2Model::NORMAL_COUNT * 3] = {
#include "render/models/Md2Normals.inc"
};

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters. The
// casts come before the shifts, as a top byte of 128 or more would not fit a signed int.
std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int LeInt(const unsigned char* p) { return static_cast<int>(Le32(p)); }

std::uint16_t Le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

float LeFloat(const unsigned char* p)
{
    const std::uint32_t bits = Le32(p);
    float value = 0.0f;
    // Copying the bits is the defined way to read them as a float; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads exactly count bytes from the position; false on a short read.
bool ReadBlock(File* file, int position, std::int64_t count, std::vector<unsigned char>* out)
{
    // The count must not be negative, since it becomes a size; the checks with Header::Inside see
    // to that.
    out->assign(static_cast<size_t>(count), 0);
    file->Seek(position);
    return count == 0 || file->GetBinary(static_cast<int>(count), out->data()) == count;
}

// "run01" and "run02" both give "run", which is how frames are grouped into animations. The length
// is tested first because a name that fills all 16 bytes has no closing zero.
std::string WithoutDigits(const unsigned char* name)
{
    std::string text;
    for (int i = 0; i < FRAME_NAME_SIZE && name[i] != 0; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            text.push_back(static_cast<char>(name[i]));
        }
    }
    return text;
}

// Keeps a zero or negative skin size out of the division in ReadTexCoords.
float PositiveOrOne(const int side) { return side > 0 ? static_cast<float>(side) : 1.0f; }

} // namespace

// The header fields the loader uses, and the file's size.
struct Md2Model::Header
{
    std::int64_t fileSize;
    int skinWidth;
    int skinHeight;
    int vertexCount;
    int texCoordCount;
    int triangleCount;
    int commandCount;
    int frameCount;
    int texCoordOffset;
    int triangleOffset;
    int frameOffset;
    int commandOffset;

    int FramesRead() const { return std::min(frameCount, MAX_FRAMES); }
    // With 100 vertices this is 40 + 400 = 440 bytes. The sum is made in 64 bits, so a huge vertex
    // count cannot wrap.
    std::int64_t FrameSize() const { return FRAME_HEADER_SIZE + std::int64_t{WORD_SIZE} * vertexCount; }

    // A block of count records of the given size at the offset lies wholly inside the file.
    bool Inside(const int offset, const int count, const std::int64_t recordSize) const
    {
        // The 64-bit product matters: 200 million triangles of 12 bytes are 2.4 billion, more than
        // an int holds.
        return offset >= 0 && count >= 0 && recordSize >= 0 &&
               std::int64_t{offset} + std::int64_t{count} * recordSize <= fileSize;
    }
};

Md2Model::Md2Model() : m_repeating(DEFAULT_FLAG_COUNT, false), m_freezing(DEFAULT_FLAG_COUNT, false)
{
    // Indices 17, 18 and 19. They stay frozen unless the character list clears the flags.
    for (int i = DEFAULT_FLAG_COUNT - 3; i < DEFAULT_FLAG_COUNT; ++i) {
        m_freezing[i] = true;
    }
}

bool Md2Model::Load(const std::string& fileName)
{
    m_fileName = fileName;
    File file(false, File::IMPL_DATA);
    if (!file.OpenRead(fileName, {.binary = true})) {
        return Fail(fileName + ": Can't open mesh file.");
    }
    return Read(&file, fileName);
}

bool Md2Model::Read(File* file, const std::string& fileName)
{
    m_fileName = fileName;
    Header header{};
    header.fileSize = file->GetSize();
    std::vector<unsigned char> bytes;
    // The order counts: the size is tested before the header is read, and the read before its
    // first word is looked at.
    if (header.fileSize < HEADER_SIZE || !ReadBlock(file, 0, HEADER_SIZE, &bytes) ||
        Le32(bytes.data()) != MD2_IDENT) {
        return Fail(fileName + ": File is allegedly not an .md2 file.");
    }
    const unsigned char* h = bytes.data();
    header.skinWidth = LeInt(h + 8);
    header.skinHeight = LeInt(h + 12);
    header.vertexCount = LeInt(h + 24);
    header.texCoordCount = LeInt(h + 28);
    header.triangleCount = LeInt(h + 32);
    header.commandCount = LeInt(h + 36);
    header.frameCount = LeInt(h + 40);
    header.texCoordOffset = LeInt(h + 48);
    header.triangleOffset = LeInt(h + 52);
    header.frameOffset = LeInt(h + 56);
    header.commandOffset = LeInt(h + 60);
    // The vertex count sizes each frame; a negative one fails with the frames.
    const bool framesInside = header.vertexCount >= 0 &&
                              header.Inside(header.frameOffset, header.FramesRead(), header.FrameSize());
    // These checks come before any block is read, so a count too large for the file fails before
    // memory is set aside for it.
    if (!header.Inside(header.triangleOffset, header.triangleCount, TRIANGLE_SIZE)) {
        return Fail("Error while reading triangles in mesh file.");
    }
    if (!header.Inside(header.commandOffset, header.commandCount, WORD_SIZE)) {
        return Fail("Error while reading GL Commands.");
    }
    if (!framesInside) {
        return Fail("Error while reading frames in mesh file.");
    }
    if (!header.Inside(header.texCoordOffset, header.texCoordCount, TEXCOORD_SIZE)) {
        return Fail("Error while reading texture coordinates in mesh file.");
    }
    // The && stops at the first reader that fails; what the earlier ones filled in stays.
    return ReadTriangles(file, header) && ReadCommands(file, header) && ReadFrames(file, header) &&
           ReadTexCoords(file, header);
}

bool Md2Model::ReadTriangles(File* file, const Header& header)
{
    std::vector<unsigned char> bytes;
    if (!ReadBlock(file, header.triangleOffset, std::int64_t{header.triangleCount} * TRIANGLE_SIZE, &bytes)) {
        return Fail("Error while reading triangles in mesh file.");
    }
    m_triangles.resize(static_cast<size_t>(header.triangleCount));
    for (size_t i = 0; i < m_triangles.size(); ++i) {
        const unsigned char* p = bytes.data() + i * TRIANGLE_SIZE;
        for (int corner = 0; corner < 3; ++corner) {
            // Corner 1 takes its vertex index from byte 2 and its texture coordinate index from
            // byte 8.
            m_triangles[i].vertex[corner] = Le16(p + 2 * corner);
            m_triangles[i].texCoord[corner] = Le16(p + 6 + 2 * corner);
        }
    }
    return true;
}

bool Md2Model::ReadCommands(File* file, const Header& header)
{
    std::vector<unsigned char> bytes;
    if (!ReadBlock(file, header.commandOffset, std::int64_t{header.commandCount} * WORD_SIZE, &bytes)) {
        return Fail("Error while reading GL Commands.");
    }
    const int words = header.commandCount;
    int at = 0;
    while (at < words) {
        // The sign tells the kind of run, positive for a strip and negative for a fan, and the
        // size is its vertex count. So -4 is a fan of four vertices, twelve words and two
        // triangles. Zero ends the list.
        const int n = LeInt(bytes.data() + std::int64_t{at} * WORD_SIZE);
        ++at;
        if (n == 0) {
            break;
        }
        // |INT_MIN| has no int; no block could hold that many vertices anyway.
        if (n == INT_MIN) {
            return Fail("Error while reading GL Commands.");
        }
        const int count = n < 0 ? -n : n;
        // Here at is already past the count word: in a block of 10 words a first count of 4 needs
        // 12 and only 9 are left, so it fails.
        if (std::int64_t{count} * WORDS_PER_RUN_VERTEX > words - at) {
            return Fail("Error while reading GL Commands.");
        }
        // The run keeps an index rather than a pointer, because m_runVertices may move as it
        // grows.
        m_runs.push_back({n < 0, static_cast<int>(m_runVertices.size()), count});
        // Added up so that AddTriangles can reserve its space at once; a run of fewer than three
        // vertices adds nothing.
        m_drawnTriangleCount += std::max(0, count - 2);
        for (int i = 0; i < count; ++i, at += WORDS_PER_RUN_VERTEX) {
            const unsigned char* p = bytes.data() + std::int64_t{at} * WORD_SIZE;
            // The second coordinate changes sign, as it does in ReadTexCoords.
            const RunVertex vertex{LeFloat(p), -LeFloat(p + 4), LeInt(p + 8)};
            // Every frame has vertexCount vertices, so an index that passes here fits all of them.
            if (vertex.index < 0 || vertex.index >= header.vertexCount) {
                return Fail("Error while reading GL Commands.");
            }
            m_runVertices.push_back(vertex);
        }
    }
    return true;
}

bool Md2Model::ReadFrames(File* file, const Header& header)
{
    // Read once, by the first vertex of the first mesh; they apply to every mesh.
    static const float scale = RenderContext::Get()->GetConfigFloat("pool_char_scale");
    static const float floor = RenderContext::Get()->GetConfigFloat("pool_char_floor");

    const int framesRead = header.FramesRead();
    std::vector<unsigned char> bytes;
    if (!ReadBlock(file, header.frameOffset, framesRead * header.FrameSize(), &bytes)) {
        return Fail("Error while reading frames in mesh file.");
    }
    m_frames.resize(static_cast<size_t>(framesRead));
    std::string previousName;
    int previousStart = 0;
    for (int f = 0; f < framesRead; ++f) {
        const unsigned char* p = bytes.data() + f * header.FrameSize();
        float frameScale[3];
        float translate[3];
        for (int axis = 0; axis < 3; ++axis) {
            frameScale[axis] = LeFloat(p + 4 * axis);
            translate[axis] = LeFloat(p + 12 + 4 * axis);
        }
        AddFrameName(WithoutDigits(p + 24), f, &previousName, &previousStart);
        Frame& frame = m_frames[f];
        frame.resize(static_cast<size_t>(header.vertexCount));
        for (int v = 0; v < header.vertexCount; ++v) {
            const unsigned char* packed = p + FRAME_HEADER_SIZE + WORD_SIZE * v;
            float file[3];
            for (int axis = 0; axis < 3; ++axis) {
                // Coordinates are packed into a byte each: 128 with scale 0.5 and translation -60
                // gives 4.
                file[axis] = packed[axis] * frameScale[axis] + translate[axis];
            }
            // The file's z points up, here y does: with scale 1 and floor 0, (1, 2, 3) becomes
            // (-2, 3, 1). This swap of axes also mirrors the mesh, which reverses the winding of
            // its triangles. The floor is added after scaling, so it is not scaled itself.
            frame[v].position = Vec3f(-file[1] * scale, file[2] * scale + floor, file[0] * scale);
            // An index beyond the table leaves the normal as it was constructed.
            if (packed[3] < NORMAL_COUNT) {
                const float* n = NORMALS + 3 * packed[3];
                // The same swap of axes as for the position, but without scale and floor, since a
                // normal is only a direction.
                frame[v].normal = Vec3f(-n[1], n[2], n[0]);
            }
        }
    }
    // AddFrameName closes a range when the name changes, which never happens after the last
    // animation, so that one is closed here. The end is exclusive: six "stand" frames and four
    // "run" frames give {0, 6} and {6, 10}.
    if (framesRead > 0) {
        m_ranges[GetAnimationIndex(previousName)] = {previousStart, framesRead};
    }
    // The tables must cover every animation before flags are set, because setting one out of range
    // is ignored. With 25 animations they grow to 25, the new entries off.
    const size_t flagCount = std::max<size_t>(DEFAULT_FLAG_COUNT, m_animationNames.size());
    m_repeating.resize(flagCount, false);
    m_freezing.resize(flagCount, false);
    return true;
}

void Md2Model::AddFrameName(const std::string& name, const int frame, std::string* previousName,
                            int* previousStart)
{
    // One frame whose name is empty, or only digits, turns off the ranges of the whole mesh;
    // Update then holds the frame it is on.
    if (name.empty()) {
        m_animationTableOn = false;
    }
    // Each name is kept once, in order of first appearance, and its place in the list is the
    // animation's index.
    if (std::find(m_animationNames.begin(), m_animationNames.end(), name) == m_animationNames.end()) {
        m_animationNames.push_back(name);
    }
    // Frame 0 has no animation before it to close. If a name comes back after another one, its
    // later range replaces the earlier.
    if (frame > 0 && name != *previousName) {
        m_ranges[GetAnimationIndex(*previousName)] = {*previousStart, frame};
        *previousStart = frame;
    }
    *previousName = name;
}

bool Md2Model::ReadTexCoords(File* file, const Header& header)
{
    std::vector<unsigned char> bytes;
    if (!ReadBlock(file, header.texCoordOffset, std::int64_t{header.texCoordCount} * TEXCOORD_SIZE, &bytes)) {
        return Fail("Error while reading texture coordinates in mesh file.");
    }
    const float width = PositiveOrOne(header.skinWidth);
    const float height = PositiveOrOne(header.skinHeight);
    m_texCoords.resize(static_cast<size_t>(header.texCoordCount));
    for (size_t i = 0; i < m_texCoords.size(); ++i) {
        const unsigned char* p = bytes.data() + i * TEXCOORD_SIZE;
        // The file holds signed pixel positions: 64 on a skin 256 wide gives 0.25, and 128 on a
        // height of 256 gives -0.5.
        m_texCoords[i] = Vec2f(static_cast<std::int16_t>(Le16(p)) / width,
                               -(static_cast<std::int16_t>(Le16(p + 2)) / height));
    }
    return true;
}

void Md2Model::Draw(const int previousFrame, const int currentFrame, const float t) const
{
    // Kept from draw to draw (the renderer copies what it is given at once): the meshes drawn
    // every frame then allocate nothing.
    static TovuGL::TriangleList triangles;
    triangles.clear();
    // For a mesh without frames the texture mode is left alone as well.
    if (AddTriangles(previousFrame, currentFrame, t, &triangles)) {
        TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
        TovuGL::DrawTriList(triangles);
    }
}

bool Md2Model::AddTriangles(int previousFrame, int currentFrame, const float t,
                            TovuGL::TriangleList* out) const
{
    if (m_frames.empty()) {
        return false;
    }
    const int last = static_cast<int>(m_frames.size()) - 1;
    // Clamped because a character's frame may be -1, which an animation without a range gives;
    // frame 0 is shown then.
    const Frame& from = m_frames[std::clamp(previousFrame, 0, last)];
    const Frame& to = m_frames[std::clamp(currentFrame, 0, last)];
    TovuGL::TriangleList& triangles = *out;
    // Adds to the present size, as the list may already hold other characters' triangles.
    triangles.reserve(triangles.size() + static_cast<size_t>(m_drawnTriangleCount));
    // Blends in a straight line: from 2 to 4 at t = 0.25 gives 2.5. The normal is a fixed one
    // pointing up; those of the frames are not used here.
    const auto vertexAt = [&](const RunVertex& run) {
        const Vec3f& p = from[run.index].position;
        const Vec3f& q = to[run.index].position;
        return TovuGL::Vertex(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, run.s,
                              run.t, 0.0f, 1.0f, 0.0f);
    };
    for (const Run& run : m_runs) {
        const RunVertex* v = m_runVertices.data() + run.first;
        // A run of five vertices gives three triangles, one of fewer than three gives none.
        for (int i = 0; i + 2 < run.count; ++i) {
            TovuGL::Triangle triangle;
            if (run.fan) {
                // Every triangle of a fan shares the run's first vertex.
                triangle = {{vertexAt(v[0]), vertexAt(v[i + 1]), vertexAt(v[i + 2])}};
            } else if (i % 2 == 0) {
                triangle = {{vertexAt(v[i]), vertexAt(v[i + 1]), vertexAt(v[i + 2])}};
            } else {
                // Each further triangle of a strip turns the other way round, so the odd ones swap
                // their first two corners: i = 1 gives vertices 2, 1, 3. Without that, back-face
                // culling would treat them differently from the even ones.
                triangle = {{vertexAt(v[i + 1]), vertexAt(v[i]), vertexAt(v[i + 2])}};
            }
            triangles.push_back(triangle);
        }
    }
    return true;
}

// A result of 0 means either the first animation or an unknown name; the caller cannot tell which.
int Md2Model::GetAnimationIndex(const std::string& name) const
{
    const auto found = std::find(m_animationNames.begin(), m_animationNames.end(), name);
    return found == m_animationNames.end() ? 0 : static_cast<int>(found - m_animationNames.begin());
}

const char* Md2Model::GetAnimationName(const int index) const
{
    if (index < 0 || index >= static_cast<int>(m_animationNames.size())) {
        return "";
    }
    // The pointer is into the model's own list, so it must not outlive the model.
    return m_animationNames[index].c_str();
}

int Md2Model::GetAnimStartFrame(const int index) const
{
    const auto found = m_ranges.find(index);
    if (!m_animationTableOn || found == m_ranges.end()) {
        return -1;
    }
    return found->second.first;
}

// The two failures differ: -1 when the ranges are off, 0 for an index without one. A range {6, 10}
// gives 4.
int Md2Model::GetAnimFrameCount(const int index) const
{
    if (!m_animationTableOn) {
        return -1;
    }
    const auto found = m_ranges.find(index);
    return found == m_ranges.end() ? 0 : found->second.second - found->second.first;
}

namespace
{

// An index outside the table counts as a flag that is off.
bool FlagAt(const std::vector<bool>& flags, const int index)
{
    return index >= 0 && index < static_cast<int>(flags.size()) && flags[index];
}

void SetFlagAt(std::vector<bool>* flags, const int index, const bool on)
{
    if (index >= 0 && index < static_cast<int>(flags->size())) {
        (*flags)[index] = on;
    }
}

} // namespace

bool Md2Model::IsRepeating(const int index) const { return FlagAt(m_repeating, index); }

void Md2Model::SetRepeating(const int index, const bool on) { SetFlagAt(&m_repeating, index, on); }

bool Md2Model::IsFreezing(const int index) const { return FlagAt(m_freezing, index); }

void Md2Model::SetFreezing(const int index, const bool on) { SetFlagAt(&m_freezing, index, on); }

// Only the values change, not the table sizes, so flags can be set again straight afterwards. The
// default freezes go too.
void Md2Model::ClearFlags()
{
    std::fill(m_repeating.begin(), m_repeating.end(), false);
    std::fill(m_freezing.begin(), m_freezing.end(), false);
}

// Returns false so that a reader can report and leave in one statement.
bool Md2Model::Fail(const std::string& message) const
{
    ReportError(message);
    return false;
}

} // namespace Tovu
