#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "runtime/MouseModifiers.h"
#include "world/camera/Camera.h"
#include "world/characters/CharacterGameObject.h"

namespace Tovu
{

// What a button does for a player (the game supplies it). It keeps its player alive.
class PlayerAction : public Shareable
{
public:
    ~PlayerAction() override = default;

    // Runs the action; its result is the button's.
    virtual bool Do() = 0;

    void SetPlayer(const RCPtr<CharacterGameObject>& player) { m_player = player; }
    RCPtr<CharacterGameObject> GetPlayer() const { return m_player; }

private:
    RCPtr<CharacterGameObject> m_player;
};

// Turns the player's input into movement of one player character, relative to one camera.
// The running state hands it every input event and calls Update every frame. The base
// operations do nothing.
class ControlStyle : public Shareable
{
public:
    ~ControlStyle() override;

    virtual void OnRedButton(bool /*down*/) {}
    virtual void OnBlueButton(bool /*down*/) {}
    virtual void OnGreenButton(bool /*down*/) {}
    virtual void OnYellowButton(bool /*down*/) {}
    virtual void OnZButton(bool /*down*/) {}
    virtual void OnUpKey(bool /*down*/) {}
    virtual void OnDownKey(bool /*down*/) {}
    virtual void OnLeftKey(bool /*down*/) {}
    virtual void OnRightKey(bool /*down*/) {}
    virtual void OnJoystickX(float /*value*/) {}
    virtual void OnJoystickY(float /*value*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnMouseButton(bool /*left*/, MouseModifiers /*modifiers*/) {}
    // Once per frame.
    virtual void Update() {}
    virtual void Reset() {}
    virtual void Draw() {}

    void SetPlayer(const RCPtr<CharacterGameObject>& player);
    RCPtr<CharacterGameObject> GetPlayer() const;
    void SetCamera(const RCPtr<Camera>& camera) { m_camera = camera; }
    RCPtr<Camera> GetCamera() const { return m_camera; }
    void SetPlayerAction(const RCPtr<PlayerAction>& action) { m_playerAction = action; }
    RCPtr<PlayerAction> GetPlayerAction() const { return m_playerAction; }

    // On a press with an action: the action's result; otherwise down.
    bool RunPlayerAction(bool down);

private:
    RCPtr<CharacterGameObject> m_player;
    RCPtr<Camera> m_camera;
    RCPtr<PlayerAction> m_playerAction;
};

} // namespace Tovu
