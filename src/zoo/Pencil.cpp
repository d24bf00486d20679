/*
 * A carried pencil that, on each update, searches the current room for the closest item it may
 * point at and keeps only that item's id. The action and its text look the id up again through
 * GetTarget, so an item that has left the registry since the search counts as no target.
 */
#include "zoo/Pencil.h"

#include "core/File.h"
#include "core/Localise.h"
#include "core/StringUtils.h"
#include "runtime/Engine.h"
#include "scene/LoadSolidComponent.h"
#include "world/FallDownController.h"
#include "world/FindGameObject.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/SingleGameObjectFactory.h"
#include "zoo/PetPlayer.h"

namespace Tovu
{

namespace
{

constexpr float TARGET_RANGE = 3.0f;

} // namespace

Pencil::Pencil()
{
    SetController(new FallDownController);
    m_pencilTarget = false;
    m_displayName = Localise("pencil");
    m_sellValue = ToInt(Engine::Instance()->GetConfigValue("sell-pencil"));
}

Pencil::~Pencil() = default;

bool Pencil::Load(File& file)
{
    SetSolid(LoadSolidComponent("pencil.move"));
    Orientation o;
    if (!o.Load(&file)) {
        file.ReportError("Expected pencil orientation");
        return false;
    }
    SetOrientation(o);
    return true;
}

bool Pencil::Save(File& file) const { return SavePlace(file); }

void Pencil::Update()
{
    PetTakeableComp::Update();
    FindTarget();
}

void Pencil::FindTarget()
{
    // Cleared before the early return, so a pencil without a carrier or a current level loses its
    // old target at once.
    m_targetId = 0;
    PetPlayer* carrier = GetCarrier();
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!carrier || !level) {
        return;
    }
    const Vec3f from = carrier->GetPosition();
    // Starting at the range lets the one comparison below do both jobs: with items at 2.5, 1.2 and
    // 3.0 units, the second wins, and the third would not count even alone because the test is
    // strict.
    float best = TARGET_RANGE;
    for (const auto& [id, recipient] :
         Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        PetTakeable* item = KindCast<PetTakeable>(AsGameObject(recipient.GetPtr()));
        if (!item || !item->IsPencilTarget() || item->IsGone()) {
            continue;
        }
        const float d = (item->GetPosition() - from).Length();
        if (d < best) {
            best = d;
            m_targetId = id;
        }
    }
}

PetTakeable* Pencil::GetTarget() const
{
    return m_targetId == 0 ? nullptr : FindGameObject<PetTakeable>(m_targetId);
}

bool Pencil::ActOnCarried() { return GetTarget() ? true : PetTakeableComp::ActOnCarried(); }

std::string Pencil::GetActionText() const { return Localise(GetTarget() ? "$$$80" : "$$$61"); }

void Pencil::Register()
{
    SingleGameObjectFactory::Instance()->Add("pencil", [] { return static_cast<GameObject*>(new Pencil); });
}

} // namespace Tovu
