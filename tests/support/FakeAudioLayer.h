#pragma once

#include "platform/AudioLayer.h"

#include <set>
#include <string>
#include <vector>

namespace TovuTest
{

// An audio layer that plays nothing and writes down every call, one line each ("Play 3",
// "SetVolume 3 40"). Handles count up from 1. A name put into fail makes that operation fail.
class FakeAudioLayer : public Tovu::AudioLayer
{
public:
    bool OpenDevice() override;
    Tovu::AudioHandle LoadSample(const void* data, std::size_t size, int maxPlaybacks) override;
    Tovu::AudioHandle LoadSampleFile(const std::string& path, int maxPlaybacks) override;
    Tovu::AudioHandle GetSampleChannel(Tovu::AudioHandle sample) override;
    Tovu::AudioHandle LoadMusic(const void* data, std::size_t size) override;
    Tovu::AudioHandle LoadMusicFile(const std::string& path) override;
    void FreeMusic(Tovu::AudioHandle music) override;
    bool Play(Tovu::AudioHandle channel) override;
    bool Stop(Tovu::AudioHandle channel) override;
    bool SetVolume(Tovu::AudioHandle channel, int volume) override;
    bool InitSoundFont(const std::string& path) override;
    Tovu::AudioHandle CreateMidiStream() override;
    bool SendNote(Tovu::AudioHandle stream, int midiChannel, int note, int velocity) override;
    int GetErrorCode() const override { return m_error; }

    // The calls since the last TakeCalls, in order; the record starts again empty.
    std::vector<std::string> TakeCalls();

    std::set<std::string> fail;
    // The bytes of the last LoadSample or LoadMusic.
    std::string lastBytes;

private:
    bool Call(const std::string& operation, const std::string& arguments);
    Tovu::AudioHandle Make(const std::string& operation, const std::string& arguments);

    std::vector<std::string> m_calls;
    Tovu::AudioHandle m_lastHandle = Tovu::kNoAudio;
    int m_error = Tovu::kAudioOk;
};

} // namespace TovuTest
