/*
 * Stands in for the sound device by turning each operation into a line of text and an outcome the
 * test picks. Operations that answer with a handle go through Make, the others straight to Call,
 * which both share for the record, the check against fail and the error code. Handles passed in
 * are written down but not checked.
 */
#include "support/FakeAudioLayer.h"

using namespace Tovu;

namespace TovuTest
{

// A failing call is recorded too. The name is matched without its arguments, so "Play" in fail
// stops Play on every channel. A later call that succeeds sets the error code back to kAudioOk.
bool FakeAudioLayer::Call(const std::string& operation, const std::string& arguments)
{
    m_calls.push_back(arguments.empty() ? operation : operation + " " + arguments);
    const bool ok = fail.count(operation) == 0;
    m_error = ok ? kAudioOk : kAudioFormat;
    return ok;
}

AudioHandle FakeAudioLayer::Make(const std::string& operation, const std::string& arguments)
{
    // A failure uses up no number: success, failure, success gives 1, kNoAudio, 2.
    return Call(operation, arguments) ? ++m_lastHandle : kNoAudio;
}

bool FakeAudioLayer::OpenDevice()
{
    return Call("OpenDevice", "");
}

AudioHandle FakeAudioLayer::LoadSample(const void* data, std::size_t size, int maxPlaybacks)
{
    // Copied before the outcome is known, so the bytes are there even when the load fails.
    lastBytes.assign(static_cast<const char*>(data), size);
    return Make("LoadSample", std::to_string(size) + " " + std::to_string(maxPlaybacks));
}

AudioHandle FakeAudioLayer::LoadSampleFile(const std::string& path, int maxPlaybacks)
{
    return Make("LoadSampleFile", path + " " + std::to_string(maxPlaybacks));
}

AudioHandle FakeAudioLayer::GetSampleChannel(AudioHandle sample)
{
    return Make("GetSampleChannel", std::to_string(sample));
}

AudioHandle FakeAudioLayer::LoadMusic(const void* data, std::size_t size)
{
    lastBytes.assign(static_cast<const char*>(data), size);
    return Make("LoadMusic", std::to_string(size));
}

AudioHandle FakeAudioLayer::LoadMusicFile(const std::string& path)
{
    return Make("LoadMusicFile", path);
}

void FakeAudioLayer::FreeMusic(AudioHandle music)
{
    // There is no result to return, so a failure shows only in GetErrorCode.
    Call("FreeMusic", std::to_string(music));
}

bool FakeAudioLayer::Play(AudioHandle channel)
{
    return Call("Play", std::to_string(channel));
}

bool FakeAudioLayer::Stop(AudioHandle channel)
{
    return Call("Stop", std::to_string(channel));
}

bool FakeAudioLayer::SetVolume(AudioHandle channel, int volume)
{
    return Call("SetVolume", std::to_string(channel) + " " + std::to_string(volume));
}

bool FakeAudioLayer::InitSoundFont(const std::string& path)
{
    return Call("InitSoundFont", path);
}

AudioHandle FakeAudioLayer::CreateMidiStream()
{
    return Make("CreateMidiStream", "");
}

bool FakeAudioLayer::SendNote(AudioHandle stream, int midiChannel, int note, int velocity)
{
    return Call("SendNote", std::to_string(stream) + " " + std::to_string(midiChannel) + " " +
                                std::to_string(note) + " " + std::to_string(velocity));
}

std::vector<std::string> FakeAudioLayer::TakeCalls()
{
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
}

} // namespace TovuTest
