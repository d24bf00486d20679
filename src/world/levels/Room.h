#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/CollisionMap.h"
#include "world/levels/Lighting.h"

#include <string>

namespace Tovu
{

class BoundingSphere;
class CollisionVolume;
class Level;

// One walkable place of a level: a scene loaded from a room file, its own lighting, whether it
// is indoors (lit by its own light, no sky) and a fog density.
class Room : public Shareable
{
public:
    explicit Room(int id);
    ~Room() override;

    // Runs when the level makes this room current; the base does nothing.
    virtual void OnBecomeCurrent() {}

    // Reads a ".room" file: lighting file, scene, indoors flag (1 outdoors, anything else
    // indoors) and fog density.
    bool Load(const std::string& fileName);
    // The scene culled against the view frustum, in a pushed matrix; its polygon count, 0
    // without a scene.
    int Draw();
    // The room's own light, when indoors.
    void ApplyLighting();
    // Merges the scene's geometry within the region; nothing without a scene.
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const;

    int GetId() const { return m_id; }
    void SetLevel(Level* level) { m_level = level; }
    Level* GetLevel() const { return m_level; }
    RCPtr<SolidComponent> GetScene() const;
    bool IsIndoors() const { return m_indoors; }
    float GetFogDensity() const { return m_fogDensity; }
    const std::string& GetFileName() const { return m_fileName; }
    RCPtr<CollisionMap> GetCollisionMap() const { return m_collisionMap; }
    void SetCollisionMap(const RCPtr<CollisionMap>& map) { m_collisionMap = map; }

private:
    RCPtr<SolidComponent> m_scene;
    bool m_indoors = false;
    int m_id;
    // Not owned: the level that holds the room.
    Level* m_level = nullptr;
    Lighting m_lighting;
    float m_fogDensity = 0.0f;
    std::string m_fileName;
    RCPtr<CollisionMap> m_collisionMap;
};

} // namespace Tovu
