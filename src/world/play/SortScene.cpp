/*
 * Draws see-through geometry from the farthest piece to the nearest so that near pieces blend over
 * far ones. Solids come from a level body through Load or from other code through AddSolid, which
 * grows the shared sphere and collision volume and splits composites through Flatten and
 * MakePiece. Draw has Sort reorder the one list of pieces when a solid was added or the camera
 * moved, then fades the pieces close to the camera. GetOrCreate finds or makes a room's scene by
 * its id.
 */
#include "world/play/SortScene.h"

#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "world/camera/Camera.h"
#include "world/levels/Level.h"
#include "world/objects/SingleGameObjectFactory.h"

#include <algorithm>
#include <set>

namespace Tovu
{

namespace
{


const BoundingSphere WHOLE_ROOM(Vec3f(0.0f, 0.0f, 0.0f), 1000.0f);

// Height is left out, so a piece straight above the camera counts as distance 0. The result stays
// squared, which is enough for ordering: offsets of 3 in x and 4 in z give 25, not 5.
float SquaredGroundDistance(SolidComponent& piece, const Vec3f& p)
{
    const BoundingSphere* sphere = piece.GetBoundingSphere();
    const Vec3f c = sphere ? sphere->GetCentre() : Vec3f();
    return (c.x - p.x) * (c.x - p.x) + (c.z - p.z) * (c.z - p.z);
}

} // namespace

void SortScene::Register()
{
    SingleGameObjectFactory::Instance()->Add("sortscene", [] { return static_cast<GameObject*>(new SortScene); });
}

SortScene::SortScene()
{
    AddKind(KIND);
    SetDrawLast(true);
}

SortScene::~SortScene() = default;

// An existing scene is returned even without a level, which is needed only to make a new one. The
// id base is read once, on the first call; with a base of 5000, room 3 would get id 5003.
SortScene* SortScene::GetOrCreate(Level* level, const int roomId)
{
    static const int baseId = static_cast<int>(Engine::Instance()->GetConfigFloat("sortscene-id"));
    const int id = roomId + baseId;
    const RCPtr<MessageRecipient> held = Engine::Instance()->GetGameObject(id);
    if (held) {
        if (auto* scene = dynamic_cast<SortScene*>(held.GetPtr())) {
            return scene;
        }
        // Filing a scene here would push the other object out of the registry.
        static std::set<int> reported;
        // The insert succeeds only the first time an id is seen, so repeated calls report a clash
        // once.
        if (reported.insert(id).second) {
            const auto* other = dynamic_cast<const GameObject*>(held.GetPtr());
            Engine::Instance()->ReportError("Sort scene id " + std::to_string(id) + " is held by " +
                                            (other ? std::string("a \"") + other->GetTypeName() + "\"" :
                                                     std::string("another object")) +
                                            "; the room draws no sort scene.");
        }
        return nullptr;
    }
    if (!level) {
        return nullptr;
    }
    const RCPtr<SortScene> scene = new SortScene;
    scene->SetId(id);
    scene->SetRoomId(roomId);
    level->AddGameObject(scene);
    return scene.GetPtr();
}

bool SortScene::Load(File& file)
{
    int count = 0;
    if (!file.GetInteger(&count)) {
        file.ReportError("Expected number of solids.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file.GetDataLine(&name)) {
            file.ReportError("Expected solid name.");
            return false;
        }
        if (!AddSolidFile(name)) {
            file.ReportError("Bad solid name in sortscene list.");
            return false;
        }
    }
    return true;
}

bool SortScene::AddSolidFile(const std::string& name)
{
    const RCPtr<SolidComponent> solid = LoadSolidComponent(name);
    if (!solid) {
        return false;
    }
    // Save writes only the names recorded here; a solid handed straight to AddSolid is drawn but
    // not saved.
    m_solidNames.push_back(name);
    AddSolid(solid);
    return true;
}

bool SortScene::Save(File& file) const
{
    file.WriteComment("// Sort Scene: number of solids");
    file.WriteInteger(static_cast<int>(m_solidNames.size()));
    for (const std::string& name : m_solidNames) {
        file.WriteString(name);
    }
    return !file.HasError();
}

void SortScene::AddSolid(const RCPtr<SolidComponent>& solid)
{
    if (!solid) {
        return;
    }
    const Matrix identity = Matrix::Identity();
    solid->CalcBoundingSphere(identity);
    if (const BoundingSphere* sphere = solid->GetBoundingSphere()) {
        m_sphere += *sphere;
    }
    Matrix placed = identity;
    solid->GetOrientation().ApplyToMatrix(&placed);
    solid->CalcCollisionVolume(placed);
    solid->CollectCollisionVolume(&m_ownVolume, WHOLE_ROOM);
    if (auto* composite = dynamic_cast<SolidComposite*>(solid.GetPtr())) {
        Flatten(composite, {});
    } else {
        m_pieces.push_back(solid);
    }
    m_addedNames.push_back(solid->GetName());
    // The new pieces take their places at the next sort, even if the camera has not moved.
    m_sortDue = true;
}

bool SortScene::HasSolid(const std::string& name) const
{
    return std::find(m_addedNames.begin(), m_addedNames.end(), name) != m_addedNames.end();
}

// Walks the tree depth first, collecting the path from the outermost composite down to each leaf.
// The path is passed by value, so an inner composite extends its own copy and its siblings never
// see that entry. A composite holding leaf L1 and an inner composite with leaf L2 gives two
// pieces, with one and two composites on their paths.
void SortScene::Flatten(SolidComposite* composite, std::vector<SolidComposite*> ancestors)
{
    ancestors.push_back(composite);
    for (int i = 0; i < composite->GetNumChildren(); ++i) {
        const RCPtr<SolidComponent> child = composite->GetChild(i);
        if (auto* inner = dynamic_cast<SolidComposite*>(child.GetPtr())) {
            Flatten(inner, ancestors);
        } else if (child) {
            MakePiece(child, ancestors);
        }
    }
}

// Builds a new chain of composites that repeats the path above the leaf and hangs the leaf itself,
// not a copy, at its end. Using the ancestors themselves would bring their other leaves into this
// piece.
void SortScene::MakePiece(const RCPtr<SolidComponent>& leaf, const std::vector<SolidComposite*>& ancestors)
{
    const RCPtr<SolidComposite> root = new SolidComposite;
    SolidComposite* node = root.GetPtr();
    for (SolidComposite* ancestor : ancestors) {
        RCPtr<SolidComposite> copy;
        if (const auto* decorator = dynamic_cast<const AttribDecorator*>(ancestor)) {
            RCPtr<AttribDecorator> attributed = new AttribDecorator;
            if (decorator->GetAttrib()) {
                attributed->SetAttrib(decorator->GetAttrib()->Clone());
            }
            copy = attributed;
        } else {
            copy = new SolidComposite;
        }
        copy->GetOrientation() = ancestor->GetOrientation();
        node->AddChild(copy);
        node = copy.GetPtr();
    }
    node->AddChild(leaf);
    const Matrix identity = Matrix::Identity();
    // Sort and Draw take a piece's position from this sphere, so it is worked out once the chain
    // is complete.
    root->CalcBoundingSphere(identity);
    root->CalcCollisionVolume(identity);
    m_pieces.push_back(root);
}

void SortScene::Sort()
{
    Camera* camera = Engine::Instance()->GetCamera();
    if (!camera) {
        return;
    }
    const Vec3f p = camera->GetPosition();
    if (!m_sortDue && p == m_lastSortPosition) {
        return;
    }
    // Stable, so pieces at one distance keep the order they were added in and a picture repeats.
    std::stable_sort(m_pieces.begin(), m_pieces.end(),
                     [&p](const RCPtr<SolidComponent>& a, const RCPtr<SolidComponent>& b) {
                         return SquaredGroundDistance(*a, p) > SquaredGroundDistance(*b, p);
                     });
    m_lastSortPosition = p;
    m_sortDue = false;
}

void SortScene::Draw()
{
    // Compared below with a squared distance, so a setting of 25 starts the fade 5 units from the
    // camera. It is read once, on the first draw.
    static const float fadeDistance = Engine::Instance()->GetConfigFloat("sort-scene-min");
    Camera* camera = Engine::Instance()->GetCamera();
    if (!camera) {
        return;
    }
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetDepthMask(false);
    Sort();
    const Vec3f p = camera->GetPosition();
    Engine* engine = Engine::Instance();
    for (const RCPtr<SolidComponent>& piece : m_pieces) {
        const float d = SquaredGroundDistance(*piece, p);
        // With a setting of 25, a piece 2.5 units away has d = 6.25 and alpha 0.25. A setting of 0
        // never divides, since d is not below 0.
        const float alpha = d < fadeDistance ? d / fadeDistance : 1.0f;
        engine->PushColour(1.0f, 1.0f, 1.0f, alpha);
        piece->Draw();
        engine->PopColour();
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

} // namespace Tovu
