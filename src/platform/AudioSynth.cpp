/*
 * Plays MIDI notes through FluidSynth with one sound font and adds the result to the caller's mix.
 * Load has to succeed first; Note then changes what sounds, and MixInto renders the next frames
 * into a scratch buffer before adding them. Without a synthesiser Note and MixInto do nothing.
 */
#include "platform/AudioSynth.h"

#include "platform/AudioLayer.h"

#include <fluidsynth.h>

#include <cstddef>

namespace Tovu
{

AudioSynth::~AudioSynth()
{
    // The synthesiser was built on the settings, so it has to go before them.
    if (m_synth) {
        delete_fluid_synth(m_synth);
    }
    if (m_settings) {
        delete_fluid_settings(m_settings);
    }
}

bool AudioSynth::IsSoundFont(const std::string& path)
{
    return !path.empty() && fluid_is_soundfont(path.c_str());
}

bool AudioSynth::Load(const std::string& path)
{
    if (m_synth || !IsSoundFont(path)) {
        return false;
    }
    m_settings = new_fluid_settings();
    if (!m_settings) {
        return false;
    }
    fluid_settings_setnum(m_settings, "synth.sample-rate", AudioLayer::kRate);
    fluid_settings_setint(m_settings, "synth.cpu-cores", 1); // no worker threads of its own
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth || fluid_synth_sfload(m_synth, path.c_str(), 1) == FLUID_FAILED) {
        return false;
    }
    return true;
}

void AudioSynth::Note(const int channel, const int note, const int velocity)
{
    if (!m_synth) {
        return;
    }
    if (velocity > 0) {
        fluid_synth_noteon(m_synth, channel, note, velocity);
    } else {
        fluid_synth_noteoff(m_synth, channel, note);
    }
}

void AudioSynth::MixInto(float* const mix, const int frames, const float gain)
{
    if (!m_synth || frames <= 0) {
        return;
    }
    const std::size_t values = static_cast<std::size_t>(frames) * 2;
    if (m_scratch.size() < values) {
        m_scratch.resize(values);
    }
    float* const out = m_scratch.data();
    // Left and right share one buffer: left starts at 0 and right at 1, each in steps of 2, which
    // gives interleaved pairs. On failure the mix is left untouched.
    if (fluid_synth_write_float(m_synth, frames, out, 0, 2, out, 1, 2) != FLUID_OK) {
        return;
    }
    for (std::size_t i = 0; i < values; ++i) {
        mix[i] += out[i] * gain;
    }
}

} // namespace Tovu
