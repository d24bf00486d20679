/*
 * Runs a non-player character through its life: loaded from a file, put back to its initial state
 * on entering a room, driven by its behaviour, and taken through dying and fading to removal. The
 * state number steers it all: Update, Draw and OnPlayerCollision each test it, and Die queues
 * messages whose codes become later states. The behaviour and the Npc point at each other, so both
 * links are kept in step here.
 */
#include "world/characters/Npc.h"

#include "core/files/File.h"
#include "core/messages/Message.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/characters/Behaviour.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// The solid an Npc without one is saved with.
constexpr const char* DEFAULT_SOLID = "coll_hex2.leaf";
// With delta time in seconds, full opacity lasts 1.0 / 0.2 = 5 s, the gap between the fade message
// at 5 s and the removal at 10 s.
constexpr float FADE_RATE = 0.2f;

} // namespace

Npc::Npc() = default;

Npc::~Npc()
{
    // The game may keep the behaviour; it must not point back at a gone Npc.
    if (m_behaviour && m_behaviour->GetCharacter() == this) {
        // A behaviour since handed to another Npc keeps that link.
        m_behaviour->SetCharacter(nullptr);
    }
}

bool Npc::Load(File& file)
{
    if (!CharacterGameObject::Load(file)) {
        return false;
    }
    Orientation o;
    if (!o.Load(&file)) {
        file.ReportError("Failed to load NPC orientation.");
        return false;
    }
    SetOrientation(o);
    // Kept apart from the current orientation, which changes as the Npc moves, so that OnEnterRoom
    // can restore it.
    m_initialOrientation = o;
    if (!file.GetInteger(&m_initialState)) {
        file.ReportError("Expected NPC initial state.");
        return false;
    }
    if (!file.GetFloat(&m_playerDamage)) {
        file.ReportError("Expected NPC player damage.");
        return false;
    }
    if (!LoadCollisionVolumeName(&file) || !LoadBoundingSpheres(&file)) {
        return false;
    }
    float shadowSize = 0.0f;
    if (!file.GetFloat(&shadowSize)) {
        file.ReportError("Expected shadow radius.");
        return false;
    }
    SetShadowSize(shadowSize);
    return true;
}

bool Npc::Save(File& file) const
{
    if (!m_collisionSolid) {
        const RCPtr<SolidComponent> solid = LoadSolidComponent(DEFAULT_SOLID);
        if (!solid) {
            return false;
        }
        // The file names the solid, so the Npc takes it on as it is saved.
        const_cast<Npc*>(this)->SetCollisionSolid(solid);
    }
    if (!CharacterGameObject::Save(file)) {
        return false;
    }
    file.WriteComment("// NPC initial orientation");
    // The current orientation is written, and a later Load takes it as the initial one.
    m_orientation.Save(&file);
    file.WriteComment("// NPC initial state");
    file.WriteInteger(0);
    file.WriteComment("// NPC player damage");
    file.WriteFloat(m_playerDamage);
    file.WriteComment("// NPC collision vol");
    SaveCollisionVolumeName(&file);
    file.WriteComment("// NPC bounding spheres");
    SaveBoundingSpheres(&file);
    file.WriteComment("// NPC shadow size");
    file.WriteFloat(m_shadowSize);
    return !file.HasError();
}

void Npc::Update()
{
    const int state = GetState();
    if (state == STATE_DYING || state == STATE_FADING) {
        SetSpeed(0.0f);
        SetTurnRate(0.0f);
    } else if (m_behaviour) {
        // Held while it runs: a behaviour that switches this Npc's behaviour is not freed
        // under itself.
        const RCPtr<Behaviour> running = m_behaviour;
        // Set again each frame, since a behaviour also given to another Npc may point at that one.
        running->SetCharacter(this);
        running->Update();
    }
    // The state is read again because the behaviour may have changed it. A dying Npc still gets
    // the character's update.
    if (GetState() != STATE_FADING) {
        CharacterGameObject::Update();
    }
}

void Npc::Draw()
{
    Engine* engine = Engine::Instance();
    // One copy of the state decides both the push and the pop, so the colour stack stays balanced
    // even if drawing changes the state.
    const int state = GetState();
    if (state == STATE_FADING) {
        m_alpha = std::max(0.0f, m_alpha - FADE_RATE * engine->GetDeltaTime());
        engine->PushColour(1.0f, 1.0f, 1.0f, m_alpha);
    } else if (state == STATE_HELD) {
        engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    }
    CharacterGameObject::Draw();
    if (state == STATE_FADING || state == STATE_HELD) {
        engine->PopColour();
    }
}

void Npc::OnPlayerCollision(CharacterGameObject* player)
{
    const int state = GetState();
    if (state == STATE_REMOVED || state == STATE_DYING || state == STATE_FADING || state == STATE_HELD) {
        return;
    }
    if (!player) {
        m_touchingPlayer = false;
        return;
    }
    // Repeated calls during one contact hurt once; the player is hurt again only after a call with
    // null has cleared the flag.
    if (!m_touchingPlayer) {
        m_touchingPlayer = true;
        player->Pain();
    }
}

void Npc::OnEnterRoom()
{
    // Fade and removal messages left from an earlier death would otherwise still change the state
    // of the restored Npc.
    Engine::Instance()->RemoveMessagesForRecipient(GetId());
    SetOrientation(m_initialOrientation);
    SetState(m_initialState);
    m_alpha = 1.0f;
    CountStuck(false);
}

void Npc::SetTarget(GameObject* /*target*/) {}

void Npc::Die()
{
    Engine* engine = Engine::Instance();
    const int id = GetId();
    // Must come before the two sends below, which it would otherwise drop as well.
    engine->RemoveMessagesForRecipient(id);
    SetAnimDeath();
    SetState(STATE_DYING);
    m_alpha = 1.0f;
    // The Npc sends both messages to itself, and the code each carries becomes its state on
    // arrival.
    engine->SendGameMessage(new Message("npc dead fade", 5.0f, id, id, STATE_FADING));
    engine->SendGameMessage(new Message("npc dead oop", 10.0f, id, id, STATE_REMOVED));
}

void Npc::SetBehaviour(Behaviour* behaviour)
{
    // Stored before activation, so OnActivated already finds the behaviour in place with its
    // character set.
    m_behaviour = behaviour;
    if (behaviour) {
        behaviour->SetCharacter(this);
        behaviour->OnActivated();
    }
}

} // namespace Tovu
