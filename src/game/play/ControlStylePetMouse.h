#pragma once

#include "core/base/RCPtr.h"
#include "scene/solids/SolidComponent.h"
#include "world/characters/ControlStyleMovePlayerBase.h"

namespace Tovu
{

// Player 0's control style in the zoo. It does not steer: the play state's mouse pick walks
// the avatar. Its action buttons run the player action on a press, and it holds the cursor
// marker solid (which may be null).
class ControlStylePetMouse : public ControlStyleMovePlayerBase
{
public:
    explicit ControlStylePetMouse(const RCPtr<SolidComponent>& marker);
    ~ControlStylePetMouse() override;

    // A press runs the player action.
    void OnBlueButton(bool down) override { RunPlayerAction(down); }
    // A press runs the player action.
    void OnGreenButton(bool down) override { RunPlayerAction(down); }
    // Nothing calls it in the zoo: the walking speeds stay as the constructor read them.
    void Reset() override {}

    const RCPtr<SolidComponent>& GetMarker() const { return m_marker; }

private:
    RCPtr<SolidComponent> m_marker;
};

} // namespace Tovu
