#pragma once

#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "world/characters/CharacterGameObject.h"

namespace Tovu
{

class Behaviour;

// A non-player character: it runs one current behaviour each frame, is put back to its initial
// orientation and state whenever its room is entered, hurts the player once per contact, and
// dies with a fade-out driven by two delayed messages: "npc dead fade" after 5 s (state 10),
// "npc dead oop" after 10 s (state 2). The game's pets, dinosaurs and items derive from it.
class Npc : public CharacterGameObject
{
public:
    Npc();
    ~Npc() override;

    // The character body, then orientation, initial state, player damage, collision solid,
    // bounding spheres and shadow size.
    bool Load(File& file) override;
    // Fading in state 10, bluish while held (19).
    void Draw() override;
    // Stands still while dying or fading; else the behaviour, then (unless fading) the
    // character's update.
    void Update() override;
    // One hurt per contact; a null player ends the contact.
    void OnPlayerCollision(CharacterGameObject* player) override;
    // Pending messages dropped; initial orientation and state, full opacity.
    void OnEnterRoom() override;
    // Writes initial state 0 and one sphere; a solid-less Npc first gets "coll_hex2.leaf".
    bool Save(File& file) const override;
    // What the behaviour is about; nothing here.
    virtual void SetTarget(GameObject* target);
    // Death animation and state 9 now, the two fade messages queued.
    virtual void Die();

    // The behaviour's character becomes this Npc, which holds it, then it is activated.
    void SetBehaviour(Behaviour* behaviour);
    Behaviour* GetBehaviour() const { return m_behaviour.GetPtr(); }

    float GetAlpha() const { return m_alpha; }
    float GetPlayerDamage() const { return m_playerDamage; }
    int GetInitialState() const { return m_initialState; }
    const Orientation& GetInitialOrientation() const { return m_initialOrientation; }

private:
    float m_playerDamage = 0.0f;
    bool m_touchingPlayer = false;
    Orientation m_initialOrientation;
    float m_alpha = 1.0f;
    RCPtr<Behaviour> m_behaviour;
    int m_initialState = 0;
};

} // namespace Tovu
