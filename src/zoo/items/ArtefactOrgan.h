#pragma once

#include "core/base/RCPtr.h"
#include "gui/elements/GuiLayout.h"
#include "gui/menus/GuiSendable.h"
#include "world/characters/HeadingSmoother.h"
#include "zoo/items/PetTakeableMesh.h"

#include <string>

namespace Tovu
{

// "organ": an organ the avatar can carry and play, the character "organ". Bumped into, it is
// the avatar's artefact in use, whose keys ("zxcvbnmqwertyusdghj23567") play notes. Its menu's
// "play" slides the on-screen keyboard in (clicks and drags over its keys play them), mutes the
// music and makes the organ hop and turn to the avatar; every note plays its "play" animation.
// Playing ends with all its notes off, the keyboard out
// and the music back at full volume: by the keyboard's OK, when the play state is left or a new
// game starts (StopAnyPlaying), and when the organ is no longer the artefact in use.
// Level-file body: the orientation, "// Collision volume" and its solid.
class ArtefactOrgan : public PetTakeableMesh
{
public:
    // The menu's "play".
    class PlayCommand : public PetCommand
    {
    public:
        explicit PlayCommand(const ArtefactOrgan* organ);
        // False.
        bool Do() override;

    private:
        int m_organId;
    };
    // The keyboard's OK.
    class DoneCommand : public PetCommand
    {
    public:
        explicit DoneCommand(const ArtefactOrgan* organ);
        // False.
        bool Do() override;

    private:
        int m_organId;
    };

    // Falls; no pencil target; the character "organ"; sold for "sell-organ"; the kind
    // activated.
    ArtefactOrgan();
    ~ArtefactOrgan() override;

    // The orientation, the collision volume ("Expected collision volume solid name for camera",
    // "Bad collision volume name for camera"), the keyboard "piano-keys-gui-layout.txt"
    // ("Failed to load keys gui"; every child an "organ-key") and its OK button
    // "organ-ok-button.txt" ("Failed to load organ k/b OK button").
    bool Load(File& file) override;
    bool Save(File& file) const override;
    const char* GetTypeName() const override { return "organ"; }
    // The takeable's update; the turn to the avatar; the end of playing once it is no longer
    // the artefact in use.
    void Update() override;
    // The avatar's artefact in use; then the takeable's.
    void OnPlayerCollision(CharacterGameObject* other) override;
    // Player 0's avatar 2.1 higher first, then the drop.
    void Drop() override;
    // To the keyboard.
    void OnMouseButton(bool down) override;
    // While the mouse is over the keyboard.
    bool TakesMouse() const override;
    // False while the carrier is in the air; else the carrier drops it.
    bool ActOnCarried() override;
    // "pick up organ" and "play".
    void ShowMenu() override;
    // A key of the map plays its note (down) or stops it (up).
    void OnKey(int keyCode, bool down) override;
    // The keyboard.
    void Draw2d() override;

    // The keyboard slides in (with the hop and the turn) or out over half a second.
    void SetPlaying(bool on);
    // Playing starts: the keyboard in, the music muted.
    void StartPlaying();
    // Playing ends: its notes off, the keyboard out, the music at full volume.
    void StopPlaying();
    bool IsPlaying() const;
    // An on-screen key: a black key first stops both neighbours' notes; a white key plays
    // nothing while the mouse is also over a neighbouring child of the keyboard.
    void KeyPress(int keyIndex);
    void KeyRelease(int keyIndex);
    // Every mesh plays the first mesh's "play" animation.
    void PlayAnimation();

    const RCPtr<GuiLayout>& GetKeys() const { return m_keys; }
    const RCPtr<GuiSendable>& GetPanel() const { return m_panel; }
    bool IsTurning() const { return m_turning; }

    // The organ playing, if any, stops; its notes and the music's volume even when it is gone.
    static void StopAnyPlaying();
    // Adds "organ" to the game-object factory and "organ-key" to the GUI factory.
    static void Register();

private:
    // A note of a key: on, the room's takeables told, and the animation.
    void PlayNote(int keyIndex);

    RCPtr<GuiLayout> m_keys;
    RCPtr<GuiSendable> m_panel;
    HeadingSmoother m_headingSmoother;
    bool m_turning = false;
};

} // namespace Tovu
