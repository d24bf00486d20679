/*
 * Lets the avatar play one organ at a time, by typed keys or by the on-screen keyboard; both ways
 * end in PlayNote. Which organ is playing is kept as an id in the zoo session, not in the organ,
 * so playing can be ended even when that organ no longer exists. StartPlaying claims the id, and
 * StopAnyPlaying gives it back and undoes the rest. The button commands likewise hold an id and
 * look the organ up when pressed. The panel is null until Load succeeds, so the methods that use
 * it test for that.
 */
#include "zoo/items/ArtefactOrgan.h"

#include "core/files/File.h"
#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "gui/elements/GuiTextButton.h"
#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "runtime/SoundPlayer.h"
#include "world/objects/FallDownController.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/GuiOrganKey.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/OrganNotes.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/ZooSession.h"
#include "zoo/items/PetHeading.h"
#include "zoo/items/PetPlayer.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// The panel keeps its left edge and only its top moves: from -10 to 3 in half a second, or back.
constexpr float PANEL_LEFT = 4.0f;
constexpr float PANEL_SHOWN_TOP = 3.0f;
constexpr float PANEL_HIDDEN_TOP = -10.0f;
constexpr float PANEL_SLIDE_SECONDS = 0.5f;
// The hop when playing starts: upward at 10 a second (down is positive).
constexpr float HOP_SPEED = -10.0f;
constexpr float FACING_WITHIN = 5.0f;
constexpr float DROP_LIFT = 2.1f;
constexpr float RAD_TO_DEG = 57.29578f;

// A reference into the session, so assigning to the result changes the stored id. 0 means that no
// organ plays.
int& PlayingId() { return GetZooSession().playingOrganId; }

ArtefactOrgan* FindOrgan(const int id) { return Engine::Instance()->GetGameObjectAs<ArtefactOrgan>(id).GetPtr(); }

void SetSongVolume(const float volume)
{
    if (const RCPtr<SoundPlayer> sound = Engine::Instance()->GetSoundPlayer()) {
        sound->SetSongVolume(volume);
    }
}

// Each white key learns how far down the black keys over it reach, so that its caption goes
// below them.
void CoverWhiteKeys(const GuiLayout& keys)
{
    for (int i = 0; i < keys.GetNumChildren(); ++i) {
        // The cast is unchecked: Load must have tested that every child is an organ key before it
        // calls this.
        auto* white = static_cast<GuiOrganKey*>(keys.GetChild(i).GetPtr());
        if (IsBlackKey(i)) {
            continue;
        }
        float whiteTop = 0.0f;
        float whiteLeft = 0.0f;
        white->GetPos(whiteTop, whiteLeft);
        float covered = 0.0f;
        for (int j = 0; j < keys.GetNumChildren(); ++j) {
            const GuiElement* black = keys.GetChild(j).GetPtr();
            float top = 0.0f;
            float left = 0.0f;
            black->GetPos(top, left);
            // Strict comparisons, so keys that only share an edge do not count. A white key from 2
            // to 3 is covered by a black one from 2.75 to 3.25, but not by one that starts at 3.
            const bool over = left < whiteLeft + white->GetWidth() && left + black->GetWidth() > whiteLeft;
            if (IsBlackKey(j) && over) {
                // Measured down from the white key's top; the deepest black key counts, and never
                // more than the white key's own height. With the white top at 1 and a black key
                // from 1 to 3.5, 2.5 is covered.
                covered = std::max(covered, std::min(top + black->GetHeight() - whiteTop, white->GetHeight()));
            }
        }
        white->SetCovered(covered);
    }
}

} // namespace

ArtefactOrgan::PlayCommand::PlayCommand(const ArtefactOrgan* organ) : m_organId(organ->GetId()) {}

bool ArtefactOrgan::PlayCommand::Do()
{
    PetCommand::Do();
    if (ArtefactOrgan* organ = FindOrgan(m_organId)) {
        organ->StartPlaying();
    }
    return false;
}

ArtefactOrgan::DoneCommand::DoneCommand(const ArtefactOrgan* organ) : m_organId(organ->GetId()) {}

bool ArtefactOrgan::DoneCommand::Do()
{
    PetCommand::Do();
    if (ArtefactOrgan* organ = FindOrgan(m_organId)) {
        organ->StopPlaying();
    } else {
        // With the organ gone there is no object to ask, but the session may still name it, with
        // notes sounding and the music muted.
        StopAnyPlaying();
    }
    HudMenu::Instance()->Clear();
    return false;
}

ArtefactOrgan::ArtefactOrgan()
{
    SetController(new FallDownController);
    m_pencilTarget = false;
    if (const RCPtr<Character> mesh = CharacterManager::Instance()->GetCharacter("organ")) {
        AddMesh(mesh);
    }
    m_displayName = Localise("organ");
    m_sellValue = ToInt(Engine::Instance()->GetConfigValue("sell-organ"));
    SetTypeActivated("organ");
}

ArtefactOrgan::~ArtefactOrgan()
{
    m_panel = nullptr;
    m_keys = nullptr;
}

bool ArtefactOrgan::Load(File& file)
{
    if (!PetTakeableMesh::Load(file) || !LoadCollisionVolume(file)) {
        return false;
    }
    Engine* engine = Engine::Instance();
    const RCPtr<GuiLayout> keys = new GuiLayout;
    if (!keys->OpenAndLoad("piano-keys-gui-layout.txt")) {
        engine->ReportError("Failed to load keys gui");
        return false;
    }
    for (int i = 0; i < keys->GetNumChildren(); ++i) {
        auto* key = dynamic_cast<GuiOrganKey*>(keys->GetChild(i).GetPtr());
        if (!key) {
            engine->ReportError("Failed to load keys gui: element " + ToString(i) + " is no organ-key");
            return false;
        }
        // The child's place in the layout is its key number, from which the pitch and black or
        // white follow. Reordering the layout file retunes the keyboard.
        key->SetKeyIndex(i);
        key->SetOrgan(this);
        if (!IsBlackKey(i)) {
            key->SetColour(Colour(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    CoverWhiteKeys(*keys);
    const RCPtr<GuiTextButton> ok = new GuiTextButton;
    if (!ok->OpenAndLoad("organ-ok-button.txt")) {
        engine->ReportError("Failed to load organ k/b OK button");
        return false;
    }
    // The command copies the organ's id here, so the id must be set before Load runs.
    ok->SetCommand(new DoneCommand(this));
    // The members are set only after both layouts have loaded; a failure above leaves them as they
    // were.
    m_keys = keys;
    m_panel = new GuiSendable;
    m_panel->AddChild(RCPtr<GuiElement>(keys.GetPtr()));
    m_panel->AddChild(RCPtr<GuiElement>(ok.GetPtr()));
    // SetPos takes the top first, while SendTo in SetPlaying takes the left first.
    m_panel->SetPos(PANEL_HIDDEN_TOP, PANEL_LEFT);
    SetPlaying(false);
    return true;
}

bool ArtefactOrgan::Save(File& file) const
{
    return PetTakeableMesh::Save(file) && SaveCollisionVolume(file);
}

void ArtefactOrgan::Update()
{
    PetTakeable::Update();
    PetPlayer* avatar = GetPlayerObject(0);
    // Walking into another artefact takes this organ out of use, which ends its playing here on
    // the next update.
    if (IsPlaying() && (!avatar || avatar->GetUsedArtefact() != this)) {
        StopPlaying();
    }
    if (!m_turning || !avatar) {
        return;
    }
    const Vec3f to = avatar->GetPosition() - GetPosition();
    // Heading 0 looks along +z and 90 along +x: an avatar 3 away along +x gives atan2(3, 0),
    // 1.5708 radians, times 57.29578 = 90. It is worked out anew each update, so the turn follows
    // a moving avatar.
    const float target = std::atan2(to.x, to.z) * RAD_TO_DEG;
    m_headingSmoother.SetTarget(target);
    m_headingSmoother.Update(this);
    float off = 0.0f;
    // Within 5 degrees to either side the turn is over: 4.9 ends it, 5 does not.
    if (WrapHeading(target - m_orientation.GetYRot(), &off) && std::fabs(off) < FACING_WITHIN) {
        m_turning = false;
    }
}

void ArtefactOrgan::OnPlayerCollision(CharacterGameObject* other)
{
    if (PetPlayer* avatar = KindCast<PetPlayer>(other)) {
        avatar->SetUsedArtefact(this);
    }
    PetTakeable::OnPlayerCollision(other);
}

void ArtefactOrgan::Drop()
{
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        // Works on a copy of the avatar's orientation and hands it back; an avatar at height 0 is
        // at 2.1 when the drop begins.
        Orientation o = *avatar->GetOrientation();
        o.SetY(o.GetY() + DROP_LIFT);
        avatar->SetOrientation(o);
    }
    PetTakeable::Drop();
}

void ArtefactOrgan::OnMouseButton(const bool down)
{
    if (m_panel) {
        m_panel->OnMouseButton(down, MouseModifiers{});
    }
}

bool ArtefactOrgan::TakesMouse() const { return m_panel && m_panel->IsMouseOver(); }

bool ArtefactOrgan::ActOnCarried() { return DropUnlessCarrierInTheAir(); }

void ArtefactOrgan::ShowMenu()
{
    HudMenu* menu = HudMenu::Instance();
    menu->Clear();
    menu->SetButton(0, GetPickUpText(), new ActionCommand);
    menu->SetButton(1, Localise("play"), new PlayCommand(this));
}

void ArtefactOrgan::OnKey(const int keyCode, const bool down)
{
    const int key = KeyIndexOfChar(keyCode);
    // A character outside the key map has a negative index and is ignored, both down and up.
    if (key < 0) {
        return;
    }
    if (down) {
        PlayNote(key);
    } else {
        OrganNoteOff(KeyToSemitone(key));
    }
}

void ArtefactOrgan::Draw2d()
{
    if (m_panel) {
        m_panel->DrawAndUpdate();
    }
}

// Handles only the panel, the hop and the turn; the session's id, the notes and the music belong
// to the callers. Switching off leaves m_turning alone, so a turn under way still finishes.
void ArtefactOrgan::SetPlaying(const bool on)
{
    if (m_panel) {
        m_panel->SendTo(PANEL_LEFT, on ? PANEL_SHOWN_TOP : PANEL_HIDDEN_TOP, PANEL_SLIDE_SECONDS);
    }
    if (on) {
        m_turning = true;
        SetFalling(true);
        SetVerticalSpeed(HOP_SPEED);
    }
}

void ArtefactOrgan::StartPlaying()
{
    // Another organ's song and notes end first.
    if (PlayingId() != GetId()) {
        StopAnyPlaying();
    }
    SetPlaying(true);
    // Must come after StopAnyPlaying, which sets the id to 0.
    PlayingId() = GetId();
    HudMenu::Instance()->Clear();
    SetSongVolume(0.0f);
}

void ArtefactOrgan::StopPlaying()
{
    // Without this test, an organ that is not playing would silence the one that is.
    if (IsPlaying()) {
        StopAnyPlaying();
    }
}

// The test against 0 keeps an organ without an id from counting as playing when none is.
bool ArtefactOrgan::IsPlaying() const { return PlayingId() != 0 && PlayingId() == GetId(); }

void ArtefactOrgan::StopAnyPlaying()
{
    const int id = PlayingId();
    // Leaves the song volume untouched when nothing was playing.
    if (id == 0) {
        return;
    }
    PlayingId() = 0;
    AllOrganNotesOff();
    // The notes and the music are put right whether or not the organ is still found.
    if (ArtefactOrgan* organ = FindOrgan(id)) {
        organ->SetPlaying(false);
    }
    SetSongVolume(1.0f);
}

void ArtefactOrgan::KeyPress(const int keyIndex)
{
    if (IsBlackKey(keyIndex)) {
        // The mouse may have come from a white key beside this one, whose note would otherwise
        // sound on. Pressing key 1 stops keys 0 and 2.
        OrganNoteOff(KeyToSemitone(keyIndex - 1));
        OrganNoteOff(KeyToSemitone(keyIndex + 1));
    } else if (m_keys) {
        // Black keys lie over the white ones, so the mouse can be over both; the white key then
        // stays silent. The bounds keep the lookup inside the layout: of 10 children, key 9 asks
        // only key 8, and key 0 only key 1.
        const int last = m_keys->GetNumChildren() - 1;
        const bool nextOver = keyIndex < last && m_keys->GetChild(keyIndex + 1)->IsMouseOver();
        const bool previousOver = keyIndex >= 1 && m_keys->GetChild(keyIndex - 1)->IsMouseOver();
        if (nextOver || previousOver) {
            return;
        }
    }
    PlayNote(keyIndex);
}

void ArtefactOrgan::KeyRelease(const int keyIndex) { OrganNoteOff(KeyToSemitone(keyIndex)); }

void ArtefactOrgan::PlayNote(const int keyIndex)
{
    OrganNoteOn(KeyToSemitone(keyIndex));
    NotifyOrganNote(*this);
    PlayAnimation();
}

void ArtefactOrgan::PlayAnimation()
{
    const std::vector<RCPtr<Character>>& meshes = GetMeshes();
    if (meshes.empty()) {
        return;
    }
    // The index comes from the first mesh and is used for all, so the meshes must list their
    // animations in the same order. A negative index means there is no such animation, and nothing
    // changes.
    const int play = meshes.front()->GetAnimationIndex("play");
    if (play < 0) {
        return;
    }
    for (const RCPtr<Character>& mesh : meshes) {
        mesh->SetAnimation(play);
    }
}

void ArtefactOrgan::Register()
{
    SingleGameObjectFactory::Instance()->Add("organ", [] { return static_cast<GameObject*>(new ArtefactOrgan); });
    // The keyboard layout is made of these elements, so their kind must be known before an organ
    // loads.
    GuiOrganKey::Register();
}

} // namespace Tovu
