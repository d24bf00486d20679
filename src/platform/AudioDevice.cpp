/*
 * Opens an SDL output device and passes its requests for audio on to a render function. Open
 * stores that function before the device starts, since the callback uses it from the audio thread,
 * and Close ends the callback before giving back the audio subsystem. An m_id of 0 means that no
 * device is open.
 */
#include "platform/AudioDevice.h"

#include "platform/AudioLayer.h"

#include <SDL.h>

namespace Tovu
{

namespace
{
constexpr int kBufferFrames = 512; // about 12 ms: short enough for live notes
}

AudioDevice::~AudioDevice()
{
    Close();
}

bool AudioDevice::Open(const RenderFunction render, void* const user)
{
    if (m_id != 0) {
        return true;
    }
    if (!m_subsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        m_subsystem = true;
    }
    m_render = render;
    m_user = user;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = AudioLayer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts our format to whatever the hardware wants.
    m_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Gives the subsystem back, so that a later Open starts afresh.
    if (m_id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
        return false;
    }
    // SDL opens a device paused; the callback begins with this call.
    SDL_PauseAudioDevice(m_id, 0);
    return true;
}

void AudioDevice::Close()
{
    if (m_id != 0) {
        SDL_CloseAudioDevice(m_id);
        m_id = 0;
    }
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
}

void AudioDevice::Callback(void* const self, std::uint8_t* const stream, const int bytes)
{
    const AudioDevice* const device = static_cast<const AudioDevice*>(self);
    // A stereo frame is two floats, so 4096 bytes are 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    device->m_render(device->m_user, reinterpret_cast<float*>(stream), frames);
}

AudioDevice::Guard::Guard(const AudioDevice& device) : m_id(device.m_id)
{
    if (m_id != 0) {
        SDL_LockAudioDevice(m_id);
    }
}

AudioDevice::Guard::~Guard()
{
    if (m_id != 0) {
        SDL_UnlockAudioDevice(m_id);
    }
}

} // namespace Tovu
