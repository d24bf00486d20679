#pragma once

#include "gui/EngineStateText.h"

#include <string>

namespace Tovu
{

// "pet-upload", from the pause menu of a game whose settings name a server: each entry sends
// player 0's zoo and first picture and shows a message while they go. A click or a key, pressed
// and released here, goes back to the pause; the uploads run on, since play and the pause
// poll the replies too.
class EsPetUpload : public EngineStateText
{
public:
    // Nothing to load; true.
    bool Load() override;
    // Entered: the zoo upload, the picture upload, the message. Left: nothing.
    void SetActive(bool active) override;
    // Nothing: the screen shows only its message.
    void Draw() override;
    // The online replies.
    void Update() override;
    // The message centred at row 10 in the default font.
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnKey(int keyCode, bool down) override;

    const std::string& GetMessage() const { return m_message; }

private:
    void BackToPause();

    std::string m_message;
    bool m_pressed = false;
    bool m_keyDown = false;
};

} // namespace Tovu
