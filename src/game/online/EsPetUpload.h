#pragma once

#include "gui/screens/EngineStateText.h"

#include <string>

namespace Tovu
{

// "pet-upload", from the pause menu of a game whose settings name a server: each entry sends
// player 0's zoo and first picture (when the player has taken one) and shows, for each, whether
// it is being sent, was sent or could not be sent, and that a click goes back. A click or a key,
// pressed and released here, goes back to the pause; the uploads run on, since play and the
// pause poll the replies too.
class EsPetUpload : public EngineStateText
{
public:
    // Nothing to load; true.
    bool Load() override;
    // Entered: the zoo upload, the picture upload, the message. Left: nothing.
    void SetActive(bool active) override;
    // The screens' style, as every menu screen shows it.
    void Draw() override;
    // The online replies, and the lines told anew from them.
    void Update() override;
    // The zoo's and the picture's lines, and the way back, centred in the default font between
    // the style's overlays.
    void Draw2d() override;
    void OnMouseButton(bool down, MouseModifiers modifiers) override;
    void OnKey(int keyCode, bool down) override;

    // The three lines, each ended by a line break but the last.
    const std::string& GetMessage() const { return m_message; }

private:
    void BackToPause();
    void TellOutcomes();

    std::string m_lines[3];
    std::string m_message;
    bool m_pressed = false;
    bool m_keyDown = false;
};

} // namespace Tovu
