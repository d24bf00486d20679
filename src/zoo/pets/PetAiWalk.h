#pragma once

#include "core/maths/Vec3f.h"
#include "zoo/pets/PetAi.h"

namespace Tovu
{

// Walking to a destination: the pet first turns on the spot until it faces within 5 degrees,
// then runs there with its walls probed; blocked, it slows and steers to the first free side
// (15, 25, ... 55 degrees, the positive side first), and turns about when all ten are blocked.
// It ends by its time limit.
class PetAiGoTo : public PetAi
{
public:
    // Turning: stands until it faces the destination; else runs, times out and avoids walls.
    void Update() override;
    // The destination faced (turning first when 5 degrees or more off), the run speed, the
    // arrive distance by the target.
    void OnActivated() override;
    // Slows and turns to the chosen side.
    void SteerAway() override;
    // The first free side, or a turn about.
    void ChooseAvoidSide() override;
    // Back to the behaviour's speed.
    void OnAvoidDone() override;
    // An object strictly nearer than the destination.
    bool WantsObject(GameObject* object) override;
    // The target's centre, when there is a target.
    virtual void SetDestinationFromTarget();
    // Each frame: as SetDestinationFromTarget.
    virtual void RefreshDestination();

    // A probe of radius 0.1 from "avoid-look-height" above the pet, the look-ahead along the
    // heading in degrees, meets a wall.
    bool IsDirectionBlocked(float degrees) const;
    // The body's facing: the y rotation.
    float GetBodyRotation() const;

    const Vec3f& GetDestination() const { return m_destination; }
    bool IsTurning() const { return m_turning; }
    float GetArriveDistance() const { return m_arriveDistance; }
    float GetAvoidSide() const { return m_avoidSide; }

protected:
    // Step 2 of the update: true while turning (the pet stands).
    bool Turn();

    float m_arriveDistance = 1.0f;
    float m_turnTarget = 0.0f;
    bool m_turning = false;
    Vec3f m_destination;
    float m_speed = 0.0f;
    float m_avoidSide = 1.0f;
};

// "ai-follow2": runs after its target and re-decides within 0.8 of the arrive distance. After
// steering round a wall it keeps the steered direction until it has seen the target clearly for
// more than 10 frames in a row.
class PetAiFollow2 : public PetAiGoTo
{
public:
    void Update() override;
    void OnActivated() override;
    void ChooseAvoidSide() override;
    // The speed is set every frame anyway.
    void OnAvoidDone() override {}

    bool HasAvoided() const { return m_avoided; }

protected:
    // Arrived: the follower's own ending.
    virtual void OnArrived();
    // The update after turning: the time-out, arrival, the walls and the aim. False when it
    // arrived.
    bool Steer();

    bool m_avoided = false;
    int m_clearSightCount = 0;
};

// "dino-follow": a dinosaur's chase. Arriving at a pet it eats it; at anything else it
// re-decides. It looks out for nearer prey every frame, and says what it does on the console.
class PetAiDinoFollow : public PetAiFollow2
{
public:
    void Update() override;

protected:
    void OnArrived() override;
};

// "ai-flee2": runs away from its target, to a point "pet-forage-dist" from it on the far side of
// the pet (along the pet's heading when it stands on the target's centre), until the time limit.
class PetAiFlee2 : public PetAiGoTo
{
public:
    void SetDestinationFromTarget() override;
    // The destination stays where it was set.
    void RefreshDestination() override {}
};

// "ai-forage2": walks towards a random point "pet-forage-dist" away that it can see, for
// "max-forage-time"; a dinosaur looks out for prey as it goes. With no such point in 20 tries it
// re-decides after 1 s.
class PetAiForage2 : public PetAiGoTo
{
public:
    void Update() override;
    void OnActivated() override;
    bool WantsObject(GameObject* object) override;
    void SetDestinationFromTarget() override;
    // The destination stays where it was set.
    void RefreshDestination() override {}
};

} // namespace Tovu
