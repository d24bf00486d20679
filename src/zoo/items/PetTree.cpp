/*
 * Reads a tree's place and fruit type, then builds the rest when the tree joins a level: the
 * leaves go to the room's sort scene, the trunk becomes the object's own solid, and a worker hangs
 * the fruit. The room id and m_orientation must be set by then, since scene, solids, fade box and
 * fruit are all placed from them. Only the place and the food type are saved, so the leaf colour
 * is drawn afresh at each load.
 */
#include "zoo/items/PetTree.h"

#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/shadows/Shadow.h"
#include "world/levels/Level.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "world/play/SortScene.h"
#include "zoo/items/LevelWorkerAddPetFood.h"
#include "zoo/items/PetFood.h"

#include <string>

namespace Tovu
{

namespace
{

constexpr const char* TRUNK = "wq-tree.comp";
constexpr const char* LEAVES[] = {"wq-tree-leaves-red.attr", "wq-tree-leaves-yellow.attr", "wq-tree-leaves-blue.attr"};
// The fruit hang this far either side of the trunk along x, whatever the tree's turn.
constexpr float FRUIT_SPREAD = 1.5f;
// Behind the tree (the camera looks along -z): the strip where the avatar makes it fade.
const BoundingBox OCCLUDED(-0.5f, 0.5f, 0.0f, 1.0f, -15.0f, -1.0f);

} // namespace

bool PetTree::Load(File& file)
{
    if (!m_orientation.Load(&file)) {
        file.ReportError("Failed to load tree orientation");
        return false;
    }
    if (!file.GetInteger(&m_foodType)) {
        file.ReportError("Expected food type for tree");
        return false;
    }
    // Read whole, a bad tree loses itself, not the zoo.
    if (m_foodType < 0 || m_foodType >= FOOD_TYPES) {
        file.ReportError("Bad food type for tree: " + std::to_string(m_foodType));
        RefuseLoad();
    } else if (!m_orientation.CheckUsable(&file, "tree")) {
        RefuseLoad();
    }
    return true;
}

bool PetTree::Save(File& file) const
{
    file.WriteComment("// Tree orientation");
    if (!m_orientation.Save(&file)) {
        return false;
    }
    file.WriteComment("// Food type");
    file.WriteInteger(m_foodType);
    return true;
}

void PetTree::OnAddToLevel(GameObjectLevel* level)
{
    // Set before the early return, so that a tree without a model still knows its level.
    SetLevel(level);
    RCPtr<SolidComponent> trunk;
    RCPtr<SolidComponent> leaves;
    ChooseModel(&trunk, &leaves);
    auto* zoo = dynamic_cast<Level*>(level);
    if (!trunk || !leaves || !zoo) {
        return;
    }
    SetUpSolids(zoo, trunk, leaves);
    AddFruit(zoo);
}

void PetTree::ChooseModel(RCPtr<SolidComponent>* trunk, RCPtr<SolidComponent>* leaves)
{
    // The 3 must match the number of entries in LEAVES: a larger one would read past the array,
    // and a smaller one would leave a colour unused.
    const int row = Rand() % 3;
    *trunk = LoadSolidComponent(TRUNK);
    *leaves = LoadSolidComponent(LEAVES[row]);
}

void PetTree::SetUpSolids(Level* level, const RCPtr<SolidComponent>& trunk, const RCPtr<SolidComponent>& leaves)
{
    if (SortScene* scene = SortScene::GetOrCreate(level, GetRoomId())) {
        // The leaves are placed here because PetTree::SetOrientation passes nothing on to
        // m_leaves.
        leaves->GetOrientation() = m_orientation;
        scene->AddSolid(leaves);
    }
    Matrix placed = Matrix::Identity();
    // The trunk's volume is calculated under its own orientation, so it stands where the tree
    // does.
    m_orientation.ApplyToMatrix(&placed);
    trunk->GetOrientation() = m_orientation;
    trunk->CalcCollisionVolume(placed);
    SetSolid(trunk);
    SetOrientation(m_orientation);
    RecalcCollisionVolume();
    const BoundingSphere* sphere = GetBoundingSphere();
    SetShadowSize(sphere ? sphere->GetRadius() : 0.0f);
    BoundingBox box = OCCLUDED;
    // The strip is moved but not turned with the tree. At x 3 and z 2 it covers x 2.5 to 3.5 and z
    // -13 to 1.
    box.Translate(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ());
    SetBox(box);
    m_leaves = leaves;
}

void PetTree::AddFruit(Level* level)
{
    // Being static, the setting is read once, for the first tree that gets here, and shared by the
    // later ones.
    static const float height = Engine::Instance()->GetConfigFloat("pet-food-height");
    const RCPtr<LevelWorkerAddPetFood> worker = new LevelWorkerAddPetFood;
    worker->SetRoomId(GetRoomId());
    Orientation place = m_orientation;
    place.SetY(place.GetY() + height);
    place.SetX(place.GetX() - FRUIT_SPREAD);
    worker->AddTreeFruit(level, place, m_foodType);
    // Twice the spread, because place already stands on the left. A tree at x 4 has its fruit at
    // 2.5 and 5.5.
    place.SetX(place.GetX() + 2.0f * FRUIT_SPREAD);
    worker->AddTreeFruit(level, place, m_foodType);
}

void PetTree::SetOrientation(const Orientation& o)
{
    // The tree's own copy is what Save, the shadow and the placement box read, so it must change
    // along with the solid.
    m_orientation = o;
    SolidGameObject::SetOrientation(o);
}

void PetTree::DrawShadow()
{
    if (Shadow* shadow = GetShadow()) {
        DrawShadowOnFloors(*shadow, m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ(),
                           GetShadowSize(), &m_shadowGround);
    }
}

BoundingBox PetTree::GetPlacementBox() const
{
    const Vec3f p = m_orientation.GetVertex();
    return BoundingBox(p.x - 1.0f, p.x + 1.0f, p.y - 1.0f, p.y + 10.0f, p.z - 1.0f, p.z + 1.0f);
}

void PetTree::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-tree", [] { return static_cast<GameObject*>(new PetTree); });
}

} // namespace Tovu
