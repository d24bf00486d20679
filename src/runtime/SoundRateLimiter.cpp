/*
 * Counts plays per effect name against the Engine's clock and passes on to Engine::PlayWav only
 * those the count allows.
 */
#include "runtime/SoundRateLimiter.h"

#include "core/base/Singleton.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{
constexpr int kPlaysInARow = 4;
constexpr float kRestSeconds = 3.0f;
} // namespace

SoundRateLimiter* SoundRateLimiter::Instance()
{
    return Singleton<SoundRateLimiter>::Instance();
}

void SoundRateLimiter::PlayWav(const char* const name, const float volume)
{
    if (!name) {
        return;
    }
    Engine* const engine = Engine::Instance();
    const float now = static_cast<float>(engine->GetTime());
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) {
        m_entries.emplace(name, Entry{1, now});
        engine->PlayWav(name, volume);
        return;
    }
    Entry& entry = found->second;
    if (now - entry.lastPlayTime > kRestSeconds) {
        entry.playCount = 0;
    }
    // A refused call leaves lastPlayTime alone, so asking on every frame can't prolong the rest.
    // After plays at 0, 1, 2 and 3 s, a call at 6 s is refused and one at 6.1 s plays.
    if (entry.playCount < kPlaysInARow) {
        ++entry.playCount;
        entry.lastPlayTime = now;
        engine->PlayWav(name, volume);
    }
}

} // namespace Tovu
