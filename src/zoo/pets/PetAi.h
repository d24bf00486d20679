#pragma once

#include "core/maths/Vec3f.h"
#include "world/characters/AvoidBehaviourBase.h"

namespace Tovu
{

class GameObject;
class Pet;

// Base of every pet behaviour: it knows its pet, how long it has been current, and asks the
// pet to re-decide (after 2 s) every update once its time limit (5 s unless a behaviour sets
// another) has passed. Its look-ahead for walls is "avoid-look-dist", checked every
// "avoid-check-time". Pets never accelerate: behaviours set speeds directly.
class PetAi : public AvoidBehaviourBase
{
public:
    PetAi();

    // Stops any acceleration, counts the time, and past the time limit asks to re-decide.
    void Update() override;
    // Time 0, limit 5 s, no acceleration.
    void OnActivated() override;
    // Whether the pet should break off and follow the object: no.
    virtual bool WantsObject(GameObject* object);
    // Lets go of what it aims at (the pet is leaving its level).
    virtual void LetGo();

    // The pet heads that way now (in [-180, 180]); the body turns after it. An angle that is no
    // number changes nothing.
    void SetHeading(float degrees);
    // Heads towards the point.
    void Face(const Vec3f& point);
    // A sphere of the radius can move from the pet to the point without meeting a wall of the
    // pet's collision volume.
    bool HasLineOfSight(const Vec3f& point, float radius) const;
    bool HasLineOfSightTo(GameObject* object, float radius) const;

    float GetElapsed() const { return m_elapsed; }
    float GetTimeLimit() const { return m_timeLimit; }

protected:
    Pet* GetPet() const;

    float m_elapsed = 0.0f;
    float m_timeLimit = 5.0f;
};

// The centre of the object's bounding sphere; its position when it has none.
Vec3f GetSphereCentre(GameObject* object);
// The heading in degrees from from to to in x and z (0 along +z, 90 along +x).
float GetXzHeadingBetween(const Vec3f& to, const Vec3f& from);

} // namespace Tovu
