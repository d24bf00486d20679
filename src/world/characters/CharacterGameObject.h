#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/base/RCPtr.h"
#include "world/objects/FreeMovingGameObject.h"

#include <vector>

namespace Tovu
{

class Character;
class File;

// A free-moving object drawn as one or more animated meshes, moved each frame by a
// CharacterControl. It chooses walk, run, turn or idle animations from its speed and turn rate,
// leans into turns, can jump, glows red for a moment when hurt, and takes player messages
// (10001 jump, 10002 speed, 10003 turn rate). Its sphere is offset from its position: x and z
// offsets go along the heading. Drawn unlit, in its tint.
class CharacterGameObject : public FreeMovingGameObject
{
public:
    CharacterGameObject();
    ~CharacterGameObject() override;

    // The mesh ids (of the character list); the meshes it had go first.
    bool Load(File& file) override;
    // Player messages, or any other code as the new state.
    void ReceiveMessage(const Message& message) override;
    void Draw() override;
    BoundingSphere* GetBoundingSphere() override { return &m_boundingSphere; }
    // From the position and heading; the matrix is not used.
    void UpdateBoundingSphere(const Matrix& m) override;
    const char* GetTypeName() const override { return "character"; }
    // Nothing while held in place (state 19); else the controller, and the stuck count.
    void Update() override;
    bool Save(File& file) const override;
    // At the position, on the moving volume; none while dead, dying or fading.
    void DrawShadow() override;
    // The room's floors and the tops of the obstacles it moves among, a crate's or a
    // platform's, as its movement has them.
    void GatherShadowGround(const BoundingSphere& region, CollisionVolume* ground) override;
    // None while dying or fading.
    CollisionVolume* GetOwnCollisionVolume() override;
    // The collision solid placed at the object.
    void RecalcOwnCollisionVolume() override;
    // The animation choice, the meshes' frames, the physics step, the pain tint and the lean.
    void UpdatePhysics() override;
    // Every mesh stands.
    virtual void PlayIdleAnim();
    // Every mesh turns.
    virtual void PlayTurnAnim();

    void AddMesh(const RCPtr<Character>& mesh);
    void ClearMeshes();
    void ForEachMesh(void (Character::*operation)());
    const std::vector<RCPtr<Character>>& GetMeshes() const { return m_meshes; }

    void SetAnimDeath();
    void SetAnimStand();
    void SetAnimWalk();
    void SetAnimRun();
    void SetAnimJump();
    void SetAnimTurn();

    void SetBoundingSphereParams(float radius, float xOffset, float yOffset, float zOffset);
    float GetSphereRadius() const { return m_sphereRadius; }
    float GetSphereYOffset() const { return m_sphereYOffset; }
    float GetSphereXOffset() const { return m_sphereXOffset; }
    void SetTint(float painTime, float r, float g, float b);
    // Red for "character_pain_time" seconds, and every mesh plays its pain animation.
    void Pain();
    float GetPainTime() const { return m_painTime; }
    const float* GetTint() const { return m_tint; }
    // Not while falling: lifts the character by 1.0, or by 0.5 when only that much head room is
    // free, and plays "wav_jump"; gravity brings it down.
    void Jump();
    void UpdateLean();
    float GetLean() const { return m_lean; }
    static bool IsPlayerMessage(int code) { return code > 10000; }

    // The pieces of an Npc body, which the game's classes reuse.
    bool LoadCollisionVolumeName(File* file);
    bool SaveCollisionVolumeName(File* file) const;
    bool LoadBoundingSpheres(File* file);
    bool SaveBoundingSpheres(File* file) const;

protected:
    BoundingSphere m_boundingSphere;
    float m_sphereRadius = 0.8f;
    float m_sphereXOffset = 0.0f;
    float m_sphereYOffset = 0.9f;
    float m_sphereZOffset = 0.0f;
    std::vector<RCPtr<Character>> m_meshes;
    float m_painTime = 0.0f;
    float m_tint[3] = {1.0f, 1.0f, 1.0f};
    float m_lean = 0.0f;
    float m_maxLean = 10.0f;
    float m_leanSpeed = 50.0f;
};

} // namespace Tovu
