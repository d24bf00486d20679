#pragma once

#include "core/files/GlueFile.h"

#include <vector>

namespace Tovu
{

// A glue archive read whole into memory and served from there; its blocks point into it.
class GlueFileMem : public GlueFile
{
public:
    GlueFileMem() = default;

    bool OpenGlueFile(const std::string& name, bool readOnly) override;
    void Seek(int position) override;
    BinaryData GetBinary(std::uint32_t position, int count) override;
    int GetBinary(std::uint32_t position, int count, void* destination) override;
    int Read(int count, void* destination) override;

private:
    std::vector<unsigned char> m_bytes;
    int m_position = 0;
};

} // namespace Tovu
