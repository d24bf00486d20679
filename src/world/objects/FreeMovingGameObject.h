#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "world/objects/VisibleGameObject.h"

namespace Tovu
{

class Controller;
class PlayerMessage;
class SolidComponent;

// A visible object that moves by speed, acceleration, heading and turn rate, falls under
// gravity and bounces when it lands. Its controller moves it against the moving volume: the
// surroundings plus the own volumes of the objects near it. Heading h moves along
// (sin h, cos h) in x and z; vertical speed is positive downwards.
class FreeMovingGameObject : public VisibleGameObject
{
public:
    FreeMovingGameObject();
    ~FreeMovingGameObject() override;

    // Gravity of objects made from now on (the setting "gravity" at start-up).
    static void SetDefaultGravity(float gravity);

    // All six values; the sphere follows under the identity, the heading's sine and cosine
    // are recomputed.
    void SetOrientation(const Orientation& o) override;
    Orientation* GetOrientation() override;
    // Own volume, surroundings, then the own volumes of nearby objects of the current room.
    void RecalcCollisionVolume() override;
    // The moving volume.
    CollisionVolume* GetCollisionVolume() override;
    // The bounding sphere, widened while falling fast.
    BoundingSphere* GetCollisionSphere() override;
    // The collision sphere (set afresh), grown where needed to reach down to the heights the
    // ground search looks at under the object: the gathers look for others within it, so that
    // what the object stands on (a crate's top) is found even when its sphere sits well above
    // its feet. Null without a bounding sphere.
    const BoundingSphere* GetGatherSphere();
    // Another object's own volume joins the moving volume when its sphere meets the collision
    // sphere; its floors alone when it lies only within the gather sphere (both as the last
    // GetGatherSphere left them).
    void GatherVolumeOf(VisibleGameObject& other);
    // How far above and below its height the ground search looks: 1, more while falling fast.
    float GetHeightSearchBand() const;

    // Whether the other object's own volume is gathered as an obstacle: not when it is removed,
    // carried or dying.
    virtual bool IsObstacle(VisibleGameObject& other) const;
    // After a long fall (called by controllers).
    virtual void OnFallen(float height);
    // One step of speed, heading and fall over the Engine's frame time.
    virtual void UpdatePhysics();
    // A landing happened (bounce or not).
    virtual void OnHitGround();
    // The fall ended.
    virtual void OnLanded();

    float GetGravity() const { return m_gravity; }
    // While falling only a stop on landing is noted.
    void SetSpeed(float speed);
    void SetSpeedFromMessage(const PlayerMessage& message);
    void SetAcceleration(float acceleration) { m_acceleration = acceleration; }
    // Degrees per second.
    void SetTurnRate(float rate) { m_turnRate = rate; }
    void SetTurnRateFromMessage(const PlayerMessage& message);
    void SetHeading(float degrees);
    float GetHeading() const { return m_heading; }
    void GetHeadingVector(float* sine, float* cosine) const;
    // The heading's sine and cosine from the heading (controllers that set it by hand).
    void UpdateHeadingVector();
    void SetHeight(float y);
    float GetHeight() const { return m_orientation.GetY(); }
    // Along the heading, when at least the tolerance.
    void MoveForward(float distance);
    void SetFalling(bool falling);
    bool IsFalling() const { return m_falling; }
    void UpdateFall(float dt);
    // Bounce with the object's factor, then OnHitGround.
    void HitGround();
    // Rises again with the reversed speed times factor while faster than "bounce_stop",
    // else lands.
    void Bounce(float factor);
    void SetFallStartHeight(float height) { m_fallStartHeight = height; }
    float GetFallStartHeight() const { return m_fallStartHeight; }
    // true counts one more stuck frame, false resets the count.
    void CountStuck(bool stuck);
    int GetStuckCount() const { return m_stuckCount; }
    void SetController(const RCPtr<Controller>& controller);
    void RunController();
    // The solid whose collision geometry becomes the own volume.
    void SetCollisionSolid(const RCPtr<SolidComponent>& solid);

    float GetSpeed() const { return m_speed; }
    float GetAcceleration() const { return m_acceleration; }
    float GetTurnRate() const { return m_turnRate; }
    float GetVerticalSpeed() const { return m_verticalSpeed; }
    void SetVerticalSpeed(float speed) { m_verticalSpeed = speed; }
    float GetFallTime() const { return m_fallTime; }
    float GetLandingHeight() const { return m_landingHeight; }
    void SetLandingHeight(float height) { m_landingHeight = height; }
    float GetBounceFactor() const { return m_bounceFactor; }
    void SetBounceFactor(float factor) { m_bounceFactor = factor; }
    bool IsStopPending() const { return m_stopPending; }

protected:
    float m_gravity;
    float m_verticalSpeed = 0.0f;
    bool m_falling = false;
    float m_fallTime = 0.0f;
    float m_landingHeight = 0.0f;
    float m_bounceFactor = 0.5f;
    Orientation m_orientation;
    float m_speed = 0.0f;
    bool m_stopPending = false;
    float m_acceleration = 0.0f;
    float m_turnRate = 0.0f;
    float m_heading = 0.0f;
    double m_headingSine = 0.0;
    double m_headingCosine = 0.0;
    float m_fallStartHeight = 0.0f;
    int m_stuckCount = 0;
    CollisionVolume m_movingVolume;
    RCPtr<SolidComponent> m_collisionSolid;
    RCPtr<Controller> m_controller;
    BoundingSphere m_collisionSphere;
    BoundingSphere m_gatherSphere;
};

} // namespace Tovu
