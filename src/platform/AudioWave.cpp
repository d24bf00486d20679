/*
 * Turns a wave file held in memory into stereo floats at the layer's rate: SDL parses the bytes
 * into PCM, and an SDL audio stream converts its format, channels and rate.
 */
#include "platform/AudioWave.h"

#include "platform/AudioLayer.h"

#include <SDL.h>

namespace Tovu
{

bool DecodeWave(const void* const data, const std::size_t size, std::vector<float>& frames)
{
    frames.clear();
    // SDL takes the size as an int, hence the upper limit.
    if (!data || size == 0 || size > 0x7fffffff) {
        return false;
    }
    SDL_RWops* const rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        return false;
    }
    SDL_AudioSpec spec;
    Uint8* pcm = nullptr;
    Uint32 pcmBytes = 0;
    // The 1 has SDL close rw, on failure too, so nothing here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcmBytes)) {
        return false;
    }
    SDL_AudioStream* const stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, AudioLayer::kRate);
    // Without the flush the converter could hold back the last samples, waiting for more input.
    bool ok = stream && SDL_AudioStreamPut(stream, pcm, static_cast<int>(pcmBytes)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        frames.resize(static_cast<std::size_t>(available) / sizeof(float));
        const int got = available > 0 ? SDL_AudioStreamGet(stream, frames.data(), available) : 0;
        ok = got >= 0;
        // Cut to whole stereo frames of 8 bytes: 20 bytes got make 2 frames, so 4 floats.
        frames.resize(ok ? (static_cast<std::size_t>(got) / (2 * sizeof(float))) * 2 : 0);
    }
    if (stream) {
        SDL_FreeAudioStream(stream);
    }
    SDL_FreeWAV(pcm);
    return ok;
}

} // namespace Tovu
