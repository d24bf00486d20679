/*
 * Lets whoever carries the pencil rename the nearest item that accepts a name. Each Update picks
 * the target afresh and keeps only its id, so GetTarget looks the item up again at every use and
 * may find it gone. The held menu follows through m_offering, which remembers whether the action
 * is on show. ActOnCarried opens the entry and makes the pencil the artefact in use; OnKey notices
 * the entry closing and lets EndNaming undo both.
 */
#include "zoo/items/Pencil.h"

#include "core/files/File.h"
#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/objects/FallDownController.h"
#include "world/objects/FindGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/PetPlayer.h"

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
    return LoadPlaceAndName(file, "Expected pencil orientation");
}

bool Pencil::Save(File& file) const { return SavePlaceAndName(file); }

void Pencil::Update()
{
    PetTakeableComp::Update();
    FindTarget();
    // Without a carrier FindTarget has already left the target at 0, and an entry still open
    // closes without naming anything.
    if (!GetCarrier()) {
        m_naming.Close();
        return;
    }
    // The menu is rebuilt only when having a target and offering the action disagree, not every
    // frame. An open entry is left alone, since EndNaming shows the menu again.
    if (!m_naming.IsOpen() && (m_targetId != 0) != m_offering) {
        ShowHeldMenu();
    }
}

void Pencil::FindTarget()
{
    // Cleared first, so that each early return below means no target.
    m_targetId = 0;
    PetPlayer* carrier = GetCarrier();
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!carrier || !level) {
        return;
    }
    const Vec3f from = carrier->GetPosition();
    // Starting at the range makes one comparison do for both limit and nearest: items at 2.5 and
    // then 1.2 are taken in turn, one at exactly 3.0 is not, and of two equally near the first
    // stays.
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

bool Pencil::ActOnCarried()
{
    PetTakeable* target = GetTarget();
    if (!target) {
        return PetTakeableComp::ActOnCarried();
    }
    PetPlayer* carrier = GetCarrier();
    // Open comes last, so it is tried only with a carrier and a closed entry; if it fails, the
    // menu and the artefact in use stay as they were.
    if (carrier && !m_naming.IsOpen() && m_naming.Open(*target)) {
        carrier->SetUsedArtefact(this);
        HudMenu::Instance()->Clear();
        m_offering = false;
    }
    return true;
}

void Pencil::ShowHeldMenu()
{
    PetTakeableComp::ShowHeldMenu();
    m_offering = GetTarget() != nullptr;
    if (m_offering) {
        HudMenu::Instance()->SetButton(1, GetActionText(), new ActionCommand);
    }
}

void Pencil::OnKey(const int keyCode, const bool down)
{
    if (!m_naming.IsOpen()) {
        return;
    }
    m_naming.OnKey(keyCode, down);
    // Escape or Enter may have closed the entry inside the call above, so it is asked again.
    if (!m_naming.IsOpen()) {
        EndNaming();
    }
}

void Pencil::EndNaming()
{
    PetPlayer* carrier = GetCarrier();
    if (!carrier) {
        return;
    }
    // Another artefact taken into use meanwhile is not cleared.
    if (carrier->GetUsedArtefact() == this) {
        carrier->SetUsedArtefact(nullptr);
    }
    ShowHeldMenu();
}

std::string Pencil::GetActionText() const
{
    // Lying, it offers to be picked up like any item, not text 61's "put it down".
    if (!GetCarrier()) {
        return PetTakeableComp::GetActionText();
    }
    return Localise(GetTarget() ? "$$$80" : "$$$61");
}

void Pencil::Register()
{
    SingleGameObjectFactory::Instance()->Add("pencil", [] { return static_cast<GameObject*>(new Pencil); });
}

} // namespace Tovu
