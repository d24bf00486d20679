#pragma once

#include <map>
#include <string>

namespace Tovu
{

// Keeps an effect that game code may ask for on every frame from piling up: a name plays at
// most four times in a row, then rests until more than 3 s of Engine time have passed since
// its last play.
class SoundRateLimiter
{
public:
    static SoundRateLimiter* Instance();

    // Engine::PlayWav (name, volume) unless the name is resting.
    void PlayWav(const char* name, float volume);
    // Forgets every play, as at the program's start.
    void Clear() { m_entries.clear(); }

private:
    template <class T> friend class Singleton;
    SoundRateLimiter() = default;

    struct Entry
    {
        int playCount;
        float lastPlayTime;
    };
    std::map<std::string, Entry> m_entries;
};

} // namespace Tovu
