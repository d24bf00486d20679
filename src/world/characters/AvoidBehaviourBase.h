#pragma once

#include "core/maths/CollisionTri.h"
#include "world/characters/Behaviour.h"

namespace Tovu
{

// A behaviour that looks ahead of its character along the heading for walls a probe sphere
// would run into, and leaves what to do to its derived classes' hooks: SteerAway every frame
// a wall is ahead, ChooseAvoidSide every side interval while one stays ahead, OnAvoidDone once
// when the way is clear again.
class AvoidBehaviourBase : public Behaviour
{
public:
    // Nothing; derived behaviours call Avoid from their own Update.
    void Update() override {}
    // Probes from the character, "avoid-look-height" up, the look-ahead distance along the
    // heading; the wall ahead is the hit whose centroid lies farthest from the character.
    virtual void Avoid();
    // A wall is ahead; nothing here.
    virtual void SteerAway() {}
    // Time to choose the side to pass the wall on; nothing here.
    virtual void ChooseAvoidSide() {}
    // The way ahead has just cleared; nothing here.
    virtual void OnAvoidDone() {}

    void SetLookAheadDistance(float distance) { m_lookAheadDistance = distance; }
    void SetSideInterval(float seconds) { m_sideInterval = seconds; }
    bool IsAvoiding() const { return m_avoiding; }
    const CollisionTri& GetWallAhead() const { return m_wallAhead; }

protected:
    float m_lookAheadDistance = 4.0f;
    bool m_avoiding = false;
    float m_probeRadius = 1.0f;
    CollisionTri m_wallAhead;
    float m_sideTimer = 0.0f;
    float m_sideInterval = 0.0f;
};

} // namespace Tovu
