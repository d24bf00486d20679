/*
 * Gives screens their default timing, message routing and click handling, with the frame time and
 * the game objects both looked up in the Engine.
 */
#include "runtime/EngineState.h"

#include "core/messages/Message.h"
#include "core/messages/MessageRecipient.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

namespace Tovu
{

void EngineState::SetActive(bool /*active*/)
{
    m_elapsedTime = 0.0f;
    m_mouseHeld = false;
}

void EngineState::Update() { AdvanceTimer(); }

void EngineState::AdvanceTimer()
{
    m_elapsedTime += Engine::Instance()->GetDeltaTime();
    if (m_elapsedTime > m_timeout) {
        OnTimeout();
    }
}

void EngineState::OnMessage(Message* message)
{
    if (!message) {
        return;
    }
    if (auto object = Engine::Instance()->GetGameObject(message->GetRecipientId())) {
        object->ReceiveMessage(*message);
    }
}

void EngineState::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    if (left) {
        m_mouseHeld = true;
    }
    // A release counts only after a press seen here; SetActive clears the flag, so a button held
    // across a screen change triggers nothing when let go.
    if (m_mouseHeld && !left) {
        m_mouseHeld = false;
        OnRedButton(true);
    }
}

} // namespace Tovu
