#pragma once

#include <string>
#include <vector>

// The synthesiser's own types, named here so that no header of it leaks out of the layer.
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace Tovu
{

// A MIDI synthesiser over one sound font, rendered into the mix (it drives no device itself).
class AudioSynth
{
public:
    AudioSynth() = default;
    ~AudioSynth();
    AudioSynth(const AudioSynth&) = delete;
    AudioSynth& operator=(const AudioSynth&) = delete;

    // True when the file looks like a sound font, without loading it.
    static bool IsSoundFont(const std::string& path);

    // Starts the synthesiser with the sound font at path; false when it can't be loaded.
    bool Load(const std::string& path);
    // Velocity 0 releases the note.
    void Note(int channel, int note, int velocity);
    // Adds frames stereo frames times gain to mix (interleaved left, right).
    void MixInto(float* mix, int frames, float gain);

private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    std::vector<float> m_scratch;
};

} // namespace Tovu
