#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "world/objects/GameObject.h"

namespace Tovu
{

class Npc;

// What an Npc does while the behaviour is current: each frame the Npc hands it its character
// and calls Update. The character is not owned; the Npc clears it when it goes.
class Behaviour : public Shareable
{
public:
    ~Behaviour() override = default;

    // One frame of the behaviour.
    virtual void Update() = 0;
    // The behaviour has just become its character's current one; nothing here.
    virtual void OnActivated() {}

    // RCPtr counts the new target before it releases the old one.
    void SetTarget(const RCPtr<GameObject>& target) { m_target = target; }
    const RCPtr<GameObject>& GetTarget() const { return m_target; }
    void SetCharacter(Npc* character) { m_character = character; }
    Npc* GetCharacter() const { return m_character; }

private:
    Npc* m_character = nullptr;
    RCPtr<GameObject> m_target;
};

} // namespace Tovu
