#pragma once

#include "core/RCPtr.h"
#include "core/Vec3f.h"
#include "world/CharacterGameObject.h"

namespace Tovu
{

// The player's avatar in the zoo. Until it walks, carries and offers items it keeps what the
// play state gives it: the mouse-held flag and the last click (ground point and the object
// under the cursor). Touching another object gives that object the player's collision, so
// portals and doorways take it through.
class PetPlayer : public CharacterGameObject
{
public:
    ~PetPlayer() override;

    // The other's OnPlayerCollision with this avatar.
    void OnCollision(GameObject* other) override;
    // A key for the artefact in use; without one (always, so far) nothing.
    virtual void OnKey(int keyCode, bool down);
    // The action button; nothing to act on yet.
    virtual void DoAction();

    void SetMouseDown(bool down) { m_mouseDown = down; }
    bool IsMouseDown() const { return m_mouseDown; }
    // Each frame while the mouse is held: the ground point and the object there (may be null).
    virtual void OnMouseClick(const Vec3f& point, GameObject* object);
    const Vec3f& GetClickPoint() const { return m_clickPoint; }
    GameObject* GetClickObject() const { return m_clickObject.GetPtr(); }

private:
    bool m_mouseDown = false;
    Vec3f m_clickPoint;
    RCPtr<GameObject> m_clickObject;
};

} // namespace Tovu
