#pragma once

#include <cstdint>

namespace Tovu
{

// The SDL output device: 44100 Hz float stereo with a short buffer. Its callback, on SDL's
// audio thread, asks the renderer for every buffer; Guard holds the callback off meanwhile.
class AudioDevice
{
public:
    // Fills frames interleaved stereo frames; called on the audio thread under the device lock.
    using RenderFunction = void (*)(void* user, float* out, int frames);

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens and starts the default output device; false when none opens.
    bool Open(RenderFunction render, void* user);
    void Close();
    bool IsOpen() const { return m_id != 0; }

    // Holds the device lock for a scope; does nothing while no device is open.
    class Guard
    {
    public:
        explicit Guard(const AudioDevice& device);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        const std::uint32_t m_id;
    };

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t m_id = 0;
    bool m_subsystem = false;
    RenderFunction m_render = nullptr;
    void* m_user = nullptr;
};

} // namespace Tovu
