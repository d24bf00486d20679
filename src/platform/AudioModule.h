#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct openmpt_module;

namespace Tovu
{

// One tracker module decoded to stereo at the layer's rate, looping until it is destroyed.
class AudioModule
{
public:
    AudioModule() = default;
    ~AudioModule();
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // Reads a module held in memory (the bytes are copied); false when they are no module.
    bool Load(const void* data, std::size_t size);
    // Reads a module file; false when it can't be read or is no module.
    bool LoadFile(const std::string& path);

    // Adds frames stereo frames of music times gain to mix (interleaved left, right).
    void MixInto(float* mix, int frames, float gain);

    int GetOrderCount() const;
    int GetSampleCount() const;
    int GetInstrumentCount() const;
    // Length of one pass through the song.
    double GetDurationSeconds() const;

private:
    openmpt_module* m_module = nullptr;
    std::vector<float> m_scratch;
};

} // namespace Tovu
