#pragma once

#include "core/RCPtr.h"
#include "core/Vec3f.h"
#include "world/CharacterGameObject.h"

namespace Tovu
{

class PetTakeable;

// The player's avatar in the zoo. It keeps the item it last touched (its near object, whose
// action the menu offers), carries one item at a time and hands keys to the artefact in use.
// Every item it keeps is held by id and looked up through the Engine, so an item erased (or a
// zoo reset) leaves nothing dangling; an item removed (state 2) or being eaten (9) is refused
// at once and forgotten at the next update. Until it walks it keeps what the play state gives
// it: the mouse-held flag and the last click. Touching another object gives that object the
// player's collision, so portals and doorways take it through.
class PetPlayer : public CharacterGameObject
{
public:
    ~PetPlayer() override;

    // The other's OnPlayerCollision with this avatar.
    void OnCollision(GameObject* other) override;
    // The character's update; near and carried items removed or being eaten are forgotten.
    void Update() override;
    // A key for the artefact in use; without one nothing.
    virtual void OnKey(int keyCode, bool down);
    // The action button: the carried item acts, else the near object is taken.
    virtual void DoAction();

    void SetMouseDown(bool down) { m_mouseDown = down; }
    bool IsMouseDown() const { return m_mouseDown; }
    // Each frame while the mouse is held: the ground point and the object there (may be null).
    virtual void OnMouseClick(const Vec3f& point, GameObject* object);
    const Vec3f& GetClickPoint() const { return m_clickPoint; }
    GameObject* GetClickObject() const { return m_clickObject.GetPtr(); }

    // Null when there is none, or it is no longer registered, removed or being eaten.
    PetTakeable* GetNearObject() const;
    // Null forgets it and clears the menu; an item of a kind not activated, one removed or
    // being eaten, or one not strictly closer than the near object it has is not taken; the
    // new near object fills the menu.
    void SetNearObject(PetTakeable* item);
    PetTakeable* GetCarried() const;
    // The item is carried (state 5, this its carrier) and offers its carried menu; null
    // forgets it and clears the menu. An item removed or being eaten is refused.
    void SetCarried(PetTakeable* item);
    // The carried item drops; when nothing is carried afterwards the near object is forgotten.
    void DropCarried();
    PetTakeable* GetUsedArtefact() const;
    void SetUsedArtefact(PetTakeable* artefact);

private:
    // The registered item of that id, unless removed or being eaten.
    static PetTakeable* FindItem(int id);

    bool m_mouseDown = false;
    Vec3f m_clickPoint;
    RCPtr<GameObject> m_clickObject;
    // Ids of the items it keeps; 0 for none.
    int m_nearId = 0;
    int m_usedId = 0;
    int m_carriedId = 0;
};

} // namespace Tovu
