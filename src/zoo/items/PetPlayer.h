#pragma once

#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "core/maths/Vec3f.h"
#include "scene/solids/SolidComponent.h"
#include "world/characters/CharacterGameObject.h"
#include "world/characters/HeadingSmoother.h"
#include "zoo/items/FootprintTrail.h"
#include "zoo/view/PetCommand.h"
#include "zoo/record/ZooKinds.h"

#include <vector>

namespace Tovu
{

class PetTakeable;

// The player's avatar in the zoo. It walks to the ground point the player clicks, round what
// stands in the way (planned again when it runs into something that moved there; when nothing
// is in the way the walk is one straight leg), stopping within 0.5 of it on the ground plane, or
// when stuck for a while; a click on what stands in a wall or an object walks on into it and
// ends there; a point it cannot reach gives the nearest one it can, and its marker says so in
// red. It keeps the item it last touched (its near
// object, whose action the menu offers), carries one item at a time, positions a block with
// "rotate" and "done", hands keys to the artefact in use, marks its walk target and its near
// object, and leaves its own trail of footprints. Every object it keeps is held by id and looked
// up through the Engine, so an item erased (or a zoo reset) leaves nothing dangling; an item
// removed (state 2) or being eaten (9) is refused at once and forgotten at the next update.
class PetPlayer : public CharacterGameObject
{
public:
    static constexpr unsigned KIND = ZooKind::PET_PLAYER;

    // Positioning's "rotate": player 0's avatar turns what it positions a quarter.
    class CommandDragRotate : public PetCommand
    {
    public:
        // False.
        bool Do() override;
    };
    // Positioning's "done": player 0's avatar puts down what it positions, unless it is a block
    // whose spot is taken (positioning goes on).
    class CommandCancelDrag : public PetCommand
    {
    public:
        // False.
        bool Do() override;
    };

    // Heading 0, radius 0.4, its trail and markers loaded ("arrow.leaf",
    // "golf-flag-arrow.move"; one that fails is reported and not drawn).
    PetPlayer();
    ~PetPlayer() override;

    // The trail, the walk-target marker while walking, the avatar, then the marker over a near
    // object it could take.
    void Draw() override;
    // The trail and the turn; a dragged block follows the destination; the character's move;
    // then the walk: a near object left behind is forgotten, the avatar heads for the
    // destination and stops there or when stuck. Near and carried items removed or being eaten
    // are forgotten.
    void Update() override;
    // The other's OnPlayerCollision with this avatar.
    void OnCollision(GameObject* other) override;
    // Slows down; still moving, it walks on 2 into the room the way it now faces (a doorway's
    // far side turns it into the room), taking what it carries along.
    // The near object and the mouse are let go.
    void OnEnterRoom() override;
    // While walking (always in the demo) the avatar walks through what lets it (hatched pets);
    // standing, everything the free mover gathers but pets and falling items, which never move it.
    bool IsObstacle(VisibleGameObject& other) const override;
    // A key for the artefact in use; without one nothing.
    virtual void OnKey(int keyCode, bool down);
    // The action button: the carried item acts, else the near object is taken.
    virtual void DoAction();

    void SetMouseDown(bool down) { m_mouseDown = down; }
    bool IsMouseDown() const { return m_mouseDown; }
    // Each frame while the mouse is held: the ground point becomes the destination; unless
    // positioning, the object there (may be null) becomes the drag object and the avatar walks.
    virtual void OnMouseClick(const Vec3f& point, GameObject* object);
    void SetDestination(const Vec3f& point);
    // Stops where it is and lets the mouse go; unless positioning, what a held click aimed at is
    // forgotten too, so that no walk follows.
    void StandStill();
    const Vec3f& GetDestination() const { return m_destination; }
    bool IsWalking() const { return m_walking; }
    // The item the last click aimed the walk at; null for the ground (or an item gone).
    PetTakeable* GetAimedItem() const { return FindItem(m_aimId); }
    // The points the walk goes by, the last where it ends; empty before it is planned.
    const std::vector<Vec3f>& GetWay() const { return m_way; }
    // Whether the walk ends at the destination rather than at the nearest point to it.
    bool WalksToDestination() const { return m_reachable; }

    // Null when there is none, or it is no longer registered, removed or being eaten.
    PetTakeable* GetNearObject() const;
    // Null forgets it and clears the menu. While positioning, or for an item of a kind not
    // activated, or one removed or being eaten, nothing changes. The object the player's last
    // click aimed the walk at becomes the near object and keeps it, so that a pet met on the way
    // to a crate, or coming up to the avatar at it, does not take the crate's menu; else an
    // item replaces the near object only when strictly closer. The new near object fills the
    // menu.
    void SetNearObject(PetTakeable* item);
    PetTakeable* GetCarried() const;
    // The item is carried (state 5, this its carrier) and offers its carried menu; null
    // forgets it and clears the menu. An item removed or being eaten is refused.
    void SetCarried(PetTakeable* item);
    // The carried item drops; when nothing is carried afterwards the near object is forgotten.
    void DropCarried();
    PetTakeable* GetUsedArtefact() const;
    // The artefact whose keys, overlay and mouse the play view serves; one that is modal
    // (PetTakeable::IsModal) is not replaced until it lets go.
    void SetUsedArtefact(PetTakeable* artefact);

    GameObject* GetDragObject() const;
    void SetDragObject(GameObject* object);
    bool IsDragging() const { return m_dragging; }
    // On: the camera overhead, the avatar stops, the menu offers "rotate" and "done", the item
    // is held (state 5, drawn last, followed by nobody). Off: the item is put down on the grid
    // (state 42) and the avatar steps up onto it, a block put on another spot or turn hearing
    // that it was moved; the camera comes down again.
    void SetDragging(bool on);
    // The drag object's y rotation + 90.
    void RotateDragObject();

    const FootprintTrail& GetTrail() const { return m_trail; }

private:
    // The registered item of that id, unless removed or being eaten.
    static PetTakeable* FindItem(int id);
    // Forgets kept items that are gone; both sides let go of a carried one.
    void ForgetGoneItems();
    void Walk();
    // A new destination: the way to it is planned at the next walk.
    void AimAt(const Vec3f& point);
    // The way round the room's walls and the objects in the way (a gate it may open is none).
    void PlanWay();
    // m_wayTime for the way planned to a new destination.
    void TimeTheWay();

    // Ids of the objects it keeps; 0 for none.
    int m_nearId = 0;
    int m_usedId = 0;
    int m_carriedId = 0;
    RCPtr<SolidComponent> m_walkMarker;
    RCPtr<SolidComponent> m_nearMarker;
    bool m_walking = false;
    Vec3f m_destination;
    std::vector<Vec3f> m_way;
    size_t m_wayIndex = 0;
    bool m_reachable = true;
    // The way's last leg walks into what was clicked; pressed against it, the walk ends.
    bool m_walksUpTo = false;
    bool m_planDue = false;
    // Where the way was last planned to, the seconds since, and the seconds stuck on it.
    Vec3f m_plannedFor;
    float m_sincePlan = 0.0f;
    float m_stuckFor = 0.0f;
    // How long the way planned last may take, slack included: a walk that outlasts it is
    // walking in place (to and fro along a post it grazes, never counted stuck) and stops.
    float m_wayTime = 0.0f;
    // The destination is new: the next way planned sets the time.
    bool m_wayTimeDue = false;
    HeadingSmoother m_headingSmoother;
    bool m_mouseDown = false;
    int m_dragId = 0;
    // The object the last click aimed the walk at; 0 for the ground.
    int m_aimId = 0;
    bool m_dragging = false;
    // Where the positioned item lay, snapped, when positioning began.
    Orientation m_dragStart;
    FootprintTrail m_trail;
};

} // namespace Tovu
