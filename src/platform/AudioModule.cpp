/*
 * Decodes a tracker module with libopenmpt and adds its sound to a mix that the caller owns. Load,
 * directly or through LoadFile, creates the library's module; MixInto then pulls stereo frames
 * from it into a scratch buffer and adds them scaled by gain. The getters ask the same module and
 * answer 0 while none is loaded.
 */
#include "platform/AudioModule.h"

#include "platform/AudioLayer.h"
#include "platform/AudioFileBytes.h"

#include <libopenmpt/libopenmpt.h>

#include <vector>

namespace Tovu
{

AudioModule::~AudioModule()
{
    if (m_module) {
        openmpt_module_destroy(m_module);
    }
}

bool AudioModule::Load(const void* data, const std::size_t size)
{
    // An object takes one module for its lifetime: a second Load is refused and the first module
    // is kept.
    if (m_module || !data || size == 0) {
        return false;
    }
    // The library's own log and error lines would go to stderr; failures are reported by our caller.
    m_module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                                  openmpt_error_func_ignore, nullptr, nullptr,
                                                  nullptr, nullptr);
    if (!m_module) {
        return false;
    }
    // -1 repeats the song without end, so the reads in MixInto go on past its last order.
    openmpt_module_set_repeat_count(m_module, -1);
    return true;
}

bool AudioModule::LoadFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    return ReadAudioFile(path, bytes) && Load(bytes.data(), bytes.size());
}

void AudioModule::MixInto(float* const mix, const int frames, const float gain)
{
    if (!m_module || frames <= 0) {
        return;
    }
    // Two floats a frame: 512 frames need 1024 values. The buffer grows but is not shrunk, so
    // later calls of that size or less allocate nothing.
    if (m_scratch.size() < static_cast<std::size_t>(frames) * 2) {
        m_scratch.resize(static_cast<std::size_t>(frames) * 2);
    }
    int done = 0;
    // A read may give fewer frames than asked. With 512 wanted and 300 got, the next read asks for
    // 212 and adds them from mix[600] on.
    while (done < frames) {
        const std::size_t got = openmpt_module_read_interleaved_float_stereo(
            m_module, AudioLayer::kRate, static_cast<std::size_t>(frames - done), m_scratch.data());
        if (got == 0) {
            break; // a module that renders nothing must not hold the mix in this loop
        }
        for (std::size_t i = 0; i < got * 2; ++i) {
            mix[static_cast<std::size_t>(done) * 2 + i] += m_scratch[i] * gain;
        }
        done += static_cast<int>(got);
    }
}

int AudioModule::GetOrderCount() const
{
    return m_module ? openmpt_module_get_num_orders(m_module) : 0;
}

int AudioModule::GetSampleCount() const
{
    return m_module ? openmpt_module_get_num_samples(m_module) : 0;
}

int AudioModule::GetInstrumentCount() const
{
    return m_module ? openmpt_module_get_num_instruments(m_module) : 0;
}

double AudioModule::GetDurationSeconds() const
{
    return m_module ? openmpt_module_get_duration_seconds(m_module) : 0.0;
}

} // namespace Tovu
