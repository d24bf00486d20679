#include "zoo/PetPlayer.h"

#include "runtime/Engine.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/HudMenu.h"
#include "zoo/PetTakeable.h"

namespace Tovu
{

namespace
{

float DistanceTo(GameObject& from, GameObject& to) { return (to.GetPosition() - from.GetPosition()).Length(); }

} // namespace

PetPlayer::~PetPlayer()
{
    m_clickObject = nullptr;
}

PetTakeable* PetPlayer::FindItem(const int id)
{
    if (id == 0) {
        return nullptr;
    }
    PetTakeable* item = Engine::Instance()->GetGameObjectAs<PetTakeable>(id).GetPtr();
    if (!item || item->IsGone()) {
        return nullptr;
    }
    return item;
}

void PetPlayer::OnCollision(GameObject* other)
{
    other->OnPlayerCollision(this);
}

void PetPlayer::Update()
{
    CharacterGameObject::Update();
    if (m_nearId != 0 && !GetNearObject()) {
        SetNearObject(nullptr);
    }
    if (m_carriedId != 0 && !GetCarried()) {
        // Both sides let go: the item no longer follows, nor is it drawn last.
        if (PetTakeable* item = Engine::Instance()->GetGameObjectAs<PetTakeable>(m_carriedId).GetPtr()) {
            if (item->GetCarrier() == this) {
                item->SetCarrier(nullptr);
            }
        }
        SetCarried(nullptr);
    }
    if (m_usedId != 0 && !GetUsedArtefact()) {
        m_usedId = 0;
    }
}

void PetPlayer::OnKey(const int keyCode, const bool down)
{
    if (PetTakeable* artefact = GetUsedArtefact()) {
        artefact->OnKey(keyCode, down);
    }
}

void PetPlayer::DoAction()
{
    if (PetTakeable* carried = GetCarried()) {
        carried->ActOnCarried();
    } else if (PetTakeable* near = GetNearObject()) {
        near->TakeBy(this);
    }
}

void PetPlayer::OnMouseClick(const Vec3f& point, GameObject* object)
{
    m_clickPoint = point;
    m_clickObject = object;
}

PetTakeable* PetPlayer::GetNearObject() const { return FindItem(m_nearId); }

void PetPlayer::SetNearObject(PetTakeable* item)
{
    if (!item) {
        HudMenu::Instance()->Clear();
        m_nearId = 0;
        return;
    }
    if (item->IsGone() || !IsTypeActivated(item->GetTypeNameString())) {
        return;
    }
    if (PetTakeable* near = GetNearObject()) {
        if (near == item || !(DistanceTo(*this, *item) < DistanceTo(*this, *near))) {
            return;
        }
    }
    m_nearId = item->GetId();
    item->ShowMenu();
}

PetTakeable* PetPlayer::GetCarried() const { return FindItem(m_carriedId); }

void PetPlayer::SetCarried(PetTakeable* item)
{
    if (!item) {
        m_carriedId = 0;
        HudMenu::Instance()->Clear();
        return;
    }
    if (item->IsGone()) {
        return;
    }
    m_carriedId = item->GetId();
    item->SetState(PetTakeable::STATE_CARRIED);
    item->SetCarrier(this);
    item->ShowHeldMenu();
}

void PetPlayer::DropCarried()
{
    if (PetTakeable* carried = GetCarried()) {
        carried->Drop();
    }
    if (!GetCarried()) {
        SetNearObject(nullptr);
    }
}

PetTakeable* PetPlayer::GetUsedArtefact() const { return FindItem(m_usedId); }

void PetPlayer::SetUsedArtefact(PetTakeable* artefact) { m_usedId = artefact ? artefact->GetId() : 0; }

} // namespace Tovu
