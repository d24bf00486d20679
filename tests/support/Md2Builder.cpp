/*
 * Assembles an MD2 model as a byte string from frame names, vertices, texture coordinates,
 * triangles and drawing commands. Bytes builds each block first, because the header needs their
 * sizes for its offsets, and then joins header and blocks in that same order. Overrides are
 * applied to the header last, so a test can make a field disagree with the data behind it.
 */
#include "support/Md2Builder.h"

#include <cstring>

namespace TovuTest
{

namespace
{

void Put32(std::string* out, const std::uint32_t value)
{
    // The lowest byte goes first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>(value >> (8 * i) & 0xff));
    }
}

void Put16(std::string* out, const std::uint16_t value)
{
    out->push_back(static_cast<char>(value & 0xff));
    out->push_back(static_cast<char>(value >> 8));
}

} // namespace

std::int32_t Md2Builder::FloatWord(const float value)
{
    std::int32_t word = 0;
    // The bits are copied, not the number converted, so 1.0f becomes 0x3f800000.
    std::memcpy(&word, &value, sizeof word);
    return word;
}

void Md2Builder::AddFrames(const std::string& name, const int count)
{
    // Numbering starts at 1: "run" with a count of 3 adds run1, run2 and run3.
    for (int i = 1; i <= count; ++i) {
        frameNames.push_back(name + std::to_string(i));
    }
}

Md2Builder Md2Builder::Animated(const std::vector<std::pair<std::string, int>>& animations)
{
    Md2Builder builder;
    for (const auto& [name, count] : animations) {
        builder.AddFrames(name, count);
    }
    builder.AddFan({{0.0f, 0.0f, 0}, {1.0f, 0.0f, 1}, {0.0f, 1.0f, 2}});
    builder.EndCommands();
    return builder;
}

void Md2Builder::AddRun(const int count, const std::vector<RunVertex>& vertices)
{
    // The count is written as given, not taken from the vertices, so the two may differ. Each
    // vertex then adds three words: s, t and its index.
    commands.push_back(count);
    for (const RunVertex& v : vertices) {
        commands.push_back(FloatWord(v.s));
        commands.push_back(FloatWord(v.t));
        commands.push_back(v.index);
    }
}

std::string Md2Builder::Bytes() const
{
    std::string texCoordBlock;
    for (const auto& st : texCoords) {
        Put16(&texCoordBlock, static_cast<std::uint16_t>(st[0]));
        Put16(&texCoordBlock, static_cast<std::uint16_t>(st[1]));
    }
    std::string triangleBlock;
    for (const auto& tri : triangles) {
        for (const std::uint16_t index : tri) {
            Put16(&triangleBlock, index);
        }
    }
    std::string frameBlock;
    for (size_t f = 0; f < frameNames.size(); ++f) {
        for (const float v : scale) {
            Put32(&frameBlock, static_cast<std::uint32_t>(FloatWord(v)));
        }
        for (const float v : translate) {
            Put32(&frameBlock, static_cast<std::uint32_t>(FloatWord(v)));
        }
        // The name field is exactly 16 bytes: a longer name is cut, a shorter one padded with
        // NULs. A name of 16 characters or more has no NUL after it.
        std::string name = frameNames[f].substr(0, 16);
        name.resize(16, '\0');
        frameBlock += name;
        for (int v = 0; v < vertexCount; ++v) {
            const Packed packed = vertexAt(static_cast<int>(f), v);
            frameBlock.append(reinterpret_cast<const char*>(packed.data()), packed.size());
        }
    }
    std::string commandBlock;
    for (const std::int32_t word : commands) {
        Put32(&commandBlock, static_cast<std::uint32_t>(word));
    }

    // The header is 17 words of 4 bytes, so the first block starts at 68. With 3 texture
    // coordinates of 4 bytes each, the triangles start at 68 + 12 = 80.
    const std::int32_t texCoordOffset = 68;
    const auto triangleOffset = static_cast<std::int32_t>(texCoordOffset + texCoordBlock.size());
    const auto frameOffset = static_cast<std::int32_t>(triangleOffset + triangleBlock.size());
    const auto commandOffset = static_cast<std::int32_t>(frameOffset + frameBlock.size());
    const auto end = static_cast<std::int32_t>(commandOffset + commandBlock.size());
    std::map<Field, std::int32_t> header = {
        {SKIN_WIDTH, skinWidth},
        {SKIN_HEIGHT, skinHeight},
        {VERTEX_COUNT, vertexCount},
        {TEXCOORD_COUNT, static_cast<std::int32_t>(texCoords.size())},
        {TRIANGLE_COUNT, static_cast<std::int32_t>(triangles.size())},
        {COMMAND_COUNT, static_cast<std::int32_t>(commands.size())},
        {FRAME_COUNT, static_cast<std::int32_t>(frameNames.size())},
        {TEXCOORD_OFFSET, texCoordOffset},
        {TRIANGLE_OFFSET, triangleOffset},
        {FRAME_OFFSET, frameOffset},
        {COMMAND_OFFSET, commandOffset},
        {END_OFFSET, end},
    };
    // An override changes only the header's word; the blocks and the other offsets stay as
    // computed.
    for (const auto& [field, value] : overrides) {
        header[field] = value;
    }
    std::string bytes = "IDP2";
    for (int offset = 4; offset < 68; offset += 4) {
        const auto found = header.find(static_cast<Field>(offset));
        // A word with neither a computed value nor an override is 0, except the version at offset
        // 4, which is 8.
        const std::int32_t value = found != header.end() ? found->second : (offset == 4 ? 8 : 0);
        Put32(&bytes, static_cast<std::uint32_t>(value));
    }
    // The loop above starts at offset 4, so an overridden ident is written over the first four
    // bytes here, lowest byte first.
    if (overrides.count(IDENT) != 0) {
        const std::uint32_t ident = static_cast<std::uint32_t>(overrides.at(IDENT));
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>(ident >> (8 * i) & 0xff);
        }
    }
    return bytes + texCoordBlock + triangleBlock + frameBlock + commandBlock;
}

} // namespace TovuTest
