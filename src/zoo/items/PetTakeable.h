#pragma once

#include "scene/attribs/FadeAttrib.h"

#include "world/characters/Npc.h"
#include "zoo/view/PetCommand.h"

#include <string>
#include <vector>
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

class ArtefactOrgan;
class File;
class Pet;
class PetFood;
class PetGate;
class PetPlayer;

// Everything in the zoo the avatar can stand next to, pick up, carry and drop. It lies (state
// 0), is carried (5) in its carrier's hands or at its side, and once dropped (42) falls and lies
// again after 2 s. Removed is 2, being eaten 9. While carried it keeps no own collision volume,
// casts no shadow and is drawn last; picking one up makes every takeable of the room gather its
// surroundings again. The carrier is held by id through the Engine: one erased (or a zoo reset)
// is simply no carrier, and an item carried by nobody stays where it is. Subclasses give the
// look and the level-file body.
// The ids of items bought in the shop: the settings "lower-shop" and "upper-shop", read once.
void GetShopIdRange(int* lower, int* upper);

class PetTakeable : public Npc
{
public:
    static constexpr unsigned KIND = ZooKind::PET_TAKEABLE;

    // Carried is the engine's STATE_CARRIED. Lying where it was put is where a takeable starts:
    // one made, one loaded with state 0 and one a new game resets all lie.
    static constexpr int STATE_LYING = STATE_INITIAL;
    static constexpr int STATE_DROPPED = 42;
    // Seconds a dropped item stays in state 42.
    static constexpr float DROPPED_TIME = 2.0f;

    // The menu button of an item near the avatar: hides the menu, then the avatar acts.
    class ActionCommand : public PetCommand
    {
    public:
        // False.
        bool Do() override;
    };
    // The menu button of a carried item: player 0's avatar drops it.
    class DropCommand : public PetCommand
    {
    public:
        // False.
        bool Do() override;
    };

    PetTakeable();
    ~PetTakeable() override;

    // Removed (state 2).
    virtual void BeEaten(Pet* eater);
    // Lies again where it is: falls afresh with a small upward start, its carrier lets go; the
    // drop count grows.
    virtual void Drop();
    // The pick-up count grows.
    virtual void OnPickedUp();
    // Unless its carrier is in the air, the carrier drops it; true either way.
    virtual bool ActOnCarried();
    // The player carries it; true.
    virtual bool TakeBy(PetPlayer* player);
    // The menu's label: text 64 while carried, else "pick up <display name>".
    virtual std::string GetActionText() const;
    // The near-object menu: the action (kinds that are not activated offer nothing).
    virtual void ShowMenu();
    // The carried-object menu: "drop".
    virtual void ShowHeldMenu();
    // A key while it is the artefact in use; nothing here.
    virtual void OnKey(int keyCode, bool down);
    // A mouse button while it is the artefact in use; nothing here.
    virtual void OnMouseButton(bool /*down*/) {}
    // Whether, as the artefact in use, it keeps the mouse from walking the avatar; not here.
    virtual bool TakesMouse() const { return false; }
    // Its overlay over the play view while it is the artefact in use; none here.
    virtual void Draw2d() {}
    // Whether, as the artefact in use, it takes all the play view's input: every key (Escape,
    // the blank and the arrows too) comes to OnKey, and a click neither walks nor presses a
    // heads-up button. Not here.
    virtual bool IsModal() const { return false; }
    // Its surroundings are gathered again at the next collision update; the shadow rebuilt.
    virtual void MarkCollisionDirty();
    // The kind that the activated types list: the type name here.
    virtual std::string GetTypeNameString() const;
    virtual std::string GetDisplayName() const;
    // The hearts the shop pays for it.
    virtual int GetSellValue() const { return m_sellValue; }
    // Whether a carried pencil may point at it.
    bool IsPencilTarget() const { return m_pencilTarget; }
    // In its carrier's hands, out on the play camera's side; one wider than the carrier's
    // shoulders against its side.
    virtual void FollowCarrier();
    // A fruit was dropped in its room; nothing here (pets hear of it).
    virtual void OnFoodDropped(PetFood& /*food*/) {}
    // A gate of its room has swung open; nothing here.
    virtual void OnGateMoved(PetGate& /*gate*/) {}
    // The organ of its room has played a note; nothing here.
    virtual void OnOrganNote(ArtefactOrgan& /*organ*/) {}
    // A walking avatar passes through it (hatched pets); not here.
    virtual bool IsWalkedThrough() const { return false; }
    // The player has just bought it in the shop; nothing here.
    virtual void OnBought() {}

    // Npc's update, then the carry: following the carrier while carried, lying again 2 s after
    // a drop.
    void Update() override;
    // An avatar that carries nothing takes it as its near object; nothing while it is carried.
    void OnPlayerCollision(CharacterGameObject* other) override;
    // Bought (added while the shop is the current state): without an id it takes the first free
    // shop id, and player 0's avatar carries it out into the room it went into the shop from.
    // Anywhere else nothing.
    void OnAddToLevel(GameObjectLevel* level) override;
    // Its place stays: the drop timer restarts, the surroundings and shadow are made anew.
    void OnEnterRoom() override;
    // None while carried.
    void DrawShadow() override;
    // Blended at its sight fade's alpha, writing no depth, while that is not wholly opaque.
    void DrawIfInFrustum(const Frustum& frustum) override;
    // Fades (as scenery does) while it stands between the play camera and the avatar, when it is
    // big enough to hide it; else comes back. The play view says so each frame.
    void SetHidingTheAvatar(bool hiding) { m_sightFade.SetFading(hiding); }
    float GetSightAlpha() const { return m_sightFade.GetAlpha(); }
    // Nothing while carried.
    void RecalcOwnCollisionVolume() override;
    // Nothing while carried; gathers the surroundings and falls when dirty, else only the own
    // volume.
    void RecalcCollisionVolume() override;
    // What the free mover gathers but an avatar and hatched pets: an item that falls onto one
    // falls past it to the ground, within the player's and the pets' reach, and never pushes it.
    bool IsObstacle(VisibleGameObject& other) const override;

    // Null when it has none (or its carrier is no longer registered).
    PetPlayer* GetCarrier() const;
    // A carrier picks it up: the pick-up, the own volume emptied, the room's takeables dirty,
    // drawn last. Null: no carrier, drawn in its pass again.
    void SetCarrier(PetPlayer* carrier);
    // The carry step of every update.
    void UpdateCarried();
    // "pick up <called name>".
    std::string GetPickUpText() const;
    // What the game calls it: the name the player gave it, else its display name.
    std::string GetCalledName() const;
    // Removed or being eaten: no avatar offers, takes or keeps it.
    bool IsGone() const;
    // Every takeable of the fruit's room but the fruit hears that it was dropped.
    static void NotifyFoodDropped(PetFood& food);
    // OnGateMoved of every other takeable of the gate's room.
    static void NotifyGateMoved(PetGate& gate);
    // OnOrganNote of every other takeable of the organ's room.
    static void NotifyOrganNote(ArtefactOrgan& organ);

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    float GetDropTimer() const { return m_dropTimer; }
    bool IsCollisionDirty() const { return m_collisionDirty; }
    int GetPickUpCount() const { return m_pickUpCount; }
    int GetDropCount() const { return m_dropCount; }
    const std::string& GetCollisionVolumeName() const { return m_collisionVolumeName; }

protected:
    // The drop without the count: falls afresh with a small upward start from where it is let
    // go (GetLetGoPlace), the carrier lets go.
    void LetFall();
    // Where a carried one is let go: where it is held, unless a wall stands between the carrier
    // and it (the arms reach past the wall); then over the carrier's own place, as high.
    virtual Orientation GetLetGoPlace() const;
    // Lies where it is after a room change, its shadow kept: timer restarted, nothing to gather.
    void KeepPlaceQuietly();

    // An artefact's action while carried: false while the carrier is in the air, else the
    // carrier drops it and true.
    bool DropUnlessCarrierInTheAir();
    // At the carrier's place raised by height (over its feet), reach out of its middle towards
    // the play camera, where the camera's side is seen, and aside to the camera's right;
    // nothing without a carrier.
    void HoldOut(float height, float reach, float aside = 0.0f);
    // The level-file body every takeable starts with: its orientation, then, in files of
    // NAMED_TAKEABLES_FILE_VERSION on, its name (ReadItemName). A missing orientation is
    // reported (placeError) and false.
    bool LoadPlaceAndName(File& file, const char* placeError = "Failed to load PetTakeable OR");
    bool SavePlaceAndName(File& file) const;
    // An artefact's line naming the solid of its collision volume, and the volume with a
    // shadow of size 2.0 and a sphere of radius 2.0 one unit up. A missing line ("Expected
    // collision volume solid name for camera") or solid ("Bad collision volume name for camera")
    // is reported and false.
    bool LoadCollisionVolume(File& file);
    // "// Collision volume" and the name.
    bool SaveCollisionVolume(File& file) const;

    std::string m_displayName = "nice item";
    int m_sellValue = 1;
    bool m_pencilTarget = true;

private:
    // A snapshot of the other takeables of the source's room: a listener may move or erase
    // objects.
    static std::vector<RCPtr<PetTakeable>> OthersInRoom(const GameObject& source);

    float m_dropTimer = 0.0f;
    Fade m_sightFade;
    // 0: none.
    int m_carrierId = 0;
    bool m_collisionDirty = true;
    std::string m_name;
    int m_pickUpCount = 0;
    int m_dropCount = 0;
    std::string m_collisionVolumeName;
};

// Every takeable of the current level's current room gathers its surroundings again.
void MarkAllTakeablesCollisionDirty();

} // namespace Tovu
