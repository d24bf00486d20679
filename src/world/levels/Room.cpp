/*
 * Builds a room from its data file, then draws it, lights it and offers its geometry for
 * collision. Load reads strictly in order and stops at the first item that fails, with the earlier
 * ones already stored. Draw and CollectCollisionVolume check for the scene themselves, so they may
 * be called before Load or after a failed one.
 */
#include "world/levels/Room.h"

#include "core/files/File.h"
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu
{

Room::Room(int id) : m_id(id) {}

Room::~Room() = default;

bool Room::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    m_fileName = fileName;
    std::string lightingName;
    if (!file.GetDataLine(&lightingName)) {
        file.ReportError("Expected lighting file name.");
        return false;
    }
    if (!m_lighting.Load(lightingName)) {
        file.ReportError("Failed to load lighting for room.");
        return false;
    }
    std::string sceneName;
    if (!file.GetDataLine(&sceneName)) {
        file.ReportError("Expected composite scene name.");
        return false;
    }
    m_scene = LoadSolidComponent(sceneName);
    if (!m_scene) {
        file.ReportError("Failed to load scene.");
        return false;
    }
    Matrix identity;
    identity.SetIdentity();
    // The room has no transform of its own: sphere and volume are worked out with the identity,
    // and Draw adds no matrix either.
    m_scene->CalcBoundingSphere(identity);
    m_scene->CalcCollisionVolume(identity);
    int indoors = 0;
    if (!file.GetInteger(&indoors)) {
        file.ReportError("Expected indoors flag.");
        return false;
    }
    // A 1 in the file gives false; 0, 2 or any other number gives true.
    m_indoors = indoors != 1;
    if (!file.GetFloat(&m_fogDensity)) {
        file.ReportError("Expected fog density.");
        return false;
    }
    return true;
}

int Room::Draw()
{
    if (!m_scene) {
        return 0;
    }
    TovuGL::PushMatrix();
    const int polygons = m_scene->DrawIfVisible(*Frustum::Instance());
    TovuGL::PopMatrix();
    return polygons;
}

void Room::ApplyLighting()
{
    // Outdoors this call changes nothing, so the light that was set before stays in force.
    if (m_indoors) {
        m_lighting.Apply();
    }
}

void Room::CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const
{
    if (m_scene) {
        m_scene->CollectCollisionVolume(out, region);
    }
}

RCPtr<SolidComponent> Room::GetScene() const
{
    return m_scene;
}

} // namespace Tovu
