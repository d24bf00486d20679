/*
 * Default behaviour for recipients. A delivered message reaches the virtual SetState through
 * ReceiveMessage, so a class that overrides only SetState still reacts to messages.
 */
#include "core/messages/MessageRecipient.h"

#include "core/messages/Message.h"

namespace Tovu
{

bool MessageRecipient::Load(File&) { return false; }

void MessageRecipient::ReceiveMessage(const Message& message) { SetState(message.GetCode()); }

void MessageRecipient::SetState(int state) { m_state = state; }

bool MessageRecipient::IsGameObject() const { return false; }

const char* MessageRecipient::GetTypeName() const { return ""; }

void MessageRecipient::SetRoomId(int) {}

} // namespace Tovu
