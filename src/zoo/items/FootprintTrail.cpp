/*
 * Drops prints behind a moving owner by reusing a fixed ring of them; Load must come first to give
 * them their billboards.
 */
#include "zoo/items/FootprintTrail.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

constexpr float PRINT_INTERVAL = 0.05f;
constexpr float PRINT_HEIGHT = 1.0f;

} // namespace

bool FootprintTrail::Load()
{
    const std::string file = Engine::Instance()->GetConfigValue("pet-trail-bb");
    for (Footprint& print : m_prints) {
        if (!print.Load(file)) {
            return false;
        }
    }
    return true;
}

void FootprintTrail::Update(const Orientation& owner)
{
    for (Footprint& print : m_prints) {
        print.Update();
    }
    m_timer += Engine::Instance()->GetDeltaTime();
    // The timer runs on while the owner stands still, so the first move after a pause prints at
    // once.
    if (m_timer <= PRINT_INTERVAL || owner == m_last) {
        return;
    }
    m_timer = 0.0f;
    m_last = owner;
    Orientation place = owner;
    place.SetY(place.GetY() + PRINT_HEIGHT);
    m_prints[static_cast<size_t>(m_next)].Place(place);
    // After 99 comes 0. At over 0.05 s a print, a round takes more than 5 s, so a reused print has
    // long faded.
    m_next = (m_next + 1) % PRINT_COUNT;
}

void FootprintTrail::Draw() const
{
    TovuGL::SetDepthMask(false);
    for (const Footprint& print : m_prints) {
        print.Draw();
    }
    TovuGL::SetDepthMask(true);
}

} // namespace Tovu
