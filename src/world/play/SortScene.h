#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/base/RCPtr.h"
#include "core/maths/Vec3f.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/VisibleGameObject.h"

#include <string>
#include <vector>

namespace Tovu
{

class Level;
class SolidComposite;

// One per room: draws see-through solids back to front, blended and faded near the camera, in
// the running state's second object pass. Each added solid is broken into pieces, one per leaf,
// each carrying copies of the placements and render attributes above its leaf, so the pieces of
// many solids sort into one order. The solids' collision geometry becomes the object's own
// volume, so movers still collide with what it draws. Level body: the number of solids, then
// their component file names.
class SortScene : public VisibleGameObject
{
public:
    static constexpr unsigned KIND = KIND_SORT_SCENE;

    // Adds "sortscene" to the game-object factory.
    static void Register();

    SortScene();
    ~SortScene() override;

    // The room's scene, filed under the room id plus the setting "sortscene-id"; made and added
    // to the level on first use. Null, reported once, when another kind of object holds the id.
    static SortScene* GetOrCreate(Level* level, int roomId);

    bool Load(File& file) override;
    bool Save(File& file) const override;
    const char* GetTypeName() const override { return "sortscene"; }
    // The pieces from the farthest to the nearest, blended, without depth writes.
    void Draw() override;
    // Encloses every added solid.
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix&) override {}
    void Update() override {}
    void DrawShadow() override {}
    // Drawn whatever the frustum: its sphere spans the room.
    void DrawIfInFrustum(const Frustum&) override { Draw(); }
    // The own volume is filled by AddSolid alone.
    void RecalcCollisionVolume() override {}
    void RecalcOwnCollisionVolume() override {}

    // Breaks the solid into pieces and adds its collision geometry.
    void AddSolid(const RCPtr<SolidComponent>& solid);
    // Adds the solid of the component file, which a save then names: false when it does not load.
    bool AddSolidFile(const std::string& name);
    // Whether a solid of that file name was added.
    bool HasSolid(const std::string& name) const;
    // In draw order, as last sorted.
    const std::vector<RCPtr<SolidComponent>>& GetPieces() const { return m_pieces; }

private:
    // Re-sorts the pieces when the camera has moved since the last sort.
    void Sort();
    void Flatten(SolidComposite* composite, std::vector<SolidComposite*> ancestors);
    void MakePiece(const RCPtr<SolidComponent>& leaf, const std::vector<SolidComposite*>& ancestors);

    std::vector<RCPtr<SolidComponent>> m_pieces;
    Vec3f m_lastSortPosition;
    bool m_sortDue = true;
    BoundingSphere m_sphere;
    std::vector<std::string> m_solidNames;
    std::vector<std::string> m_addedNames;
};

} // namespace Tovu
