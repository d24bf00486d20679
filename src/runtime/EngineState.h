#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "runtime/MouseModifiers.h"

#include <limits>
#include <string>

namespace Tovu
{

class Camera;
class MessageRecipient;
class Message;
class SpecialEvent;

// One screen of the program. The Engine registers states by name, activates one at a time,
// calls its Draw, Draw2d and Update every frame and passes it every input event. The base
// operations do nothing unless said; derived states override what they need and append their
// own virtual operations after OnTimeout.
class EngineState : public Shareable
{
public:
    EngineState() = default;
    ~EngineState() override = default;

    void SetNextStateName(const std::string& name) { m_nextStateName = name; }
    const std::string& GetNextStateName() const { return m_nextStateName; }

    virtual void ResetPlayers() {}
    virtual void OnNewGame() {}
    virtual void StartLevel() {}
    // Elapsed time back to 0 and the mouse-held flag cleared, whatever the argument.
    virtual void SetActive(bool active);
    // Loads the state's data once at start-up; true on success.
    virtual bool Load() { return true; }
    // The 3-D view, drawn under the screen shake.
    virtual void Draw() {}
    // Adds the Engine's frame time to the elapsed time; past the time-out, OnTimeout, again
    // every frame until something changes the state or its elapsed time.
    virtual void Update();
    // The flat overlay, drawn after the 3-D view.
    virtual void Draw2d() {}
    // The camera of the 3-D view, owned by the state; null without one.
    virtual Camera* GetCamera() { return nullptr; }
    // Hands the message to the game object registered under its recipient id, if any.
    virtual void OnMessage(Message* message);
    virtual void OnResize(int /*width*/, int /*height*/) {}
    virtual void OnRedButton(bool /*down*/) {}
    virtual void OnBlueButton(bool /*down*/) {}
    virtual void OnGreenButton(bool /*down*/) {}
    virtual void OnYellowButton(bool /*down*/) {}
    virtual void OnZButton(bool /*down*/) {}
    virtual void OnUpKey(bool /*down*/) {}
    virtual void OnDownKey(bool /*down*/) {}
    virtual void OnLeftKey(bool /*down*/) {}
    virtual void OnRightKey(bool /*down*/) {}
    virtual void OnJoystickX(float /*x*/) {}
    virtual void OnJoystickY(float /*y*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    // A left press followed by a release seen by this state becomes OnRedButton (true).
    virtual void OnMouseButton(bool left, MouseModifiers modifiers);
    virtual void OnDoubleClick() {}
    virtual void OnKey(int /*keyCode*/, bool /*down*/) {}
    virtual void OnSpecialEvent(SpecialEvent* /*event*/) {}
    // A game object (IsGameObject) the Engine has begun to keep.
    virtual void OnGameObjectAdded(const RCPtr<MessageRecipient>& /*object*/) {}
    virtual void OnQuit() {}
    virtual void OnTimeout() {}

    float GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds) { m_elapsedTime = seconds; }
    float GetTimeout() const { return m_timeout; }
    void SetTimeout(float seconds) { m_timeout = seconds; }

    // The classes the state is of, one bit each (the game's own; each class names its bit as its
    // KIND), set by their constructors: what a frame asks of the current state, as game objects
    // ask theirs, where a dynamic_cast would walk the class tree.
    bool IsKind(unsigned kinds) const { return (m_kinds & kinds) != 0; }

protected:
    // Called by the constructor of each class that has a kind bit.
    void AddKind(unsigned kind) { m_kinds |= kind; }
    // Adds the Engine's frame time to the elapsed time; past the time-out, OnTimeout.
    void AdvanceTimer();
    // For states that handle the mouse buttons themselves.
    void SetMouseHeld(bool held) { m_mouseHeld = held; }

private:
    float m_elapsedTime = 0.0f;
    // Each state that times out sets its own; until then no time-out fires.
    float m_timeout = std::numeric_limits<float>::max();
    bool m_mouseHeld = false;
    std::string m_nextStateName;
    unsigned m_kinds = 0;
};

// The state as a T (a class with a kind bit T::KIND) when it is one, else null.
template <class T>
T* KindCast(EngineState* state)
{
    return state && state->IsKind(T::KIND) ? static_cast<T*>(state) : nullptr;
}

} // namespace Tovu
