/*
 * A block to carry, whose kind, collision shape, sphere and shadow size all come from the one
 * solid that Load reads. ShowMenu offers picking it up or positioning it exactly, and the position
 * command hands it to player 0's avatar to drag. Dropping snaps it to the grid, and landing marks
 * the takeables' collision data as out of date.
 */
#include "zoo/PetBlock.h"

#include "core/File.h"
#include "core/Localise.h"
#include "runtime/Engine.h"
#include "scene/BasicShadow.h"
#include "scene/LoadSolidComponent.h"
#include "world/SingleGameObjectFactory.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/BlockController.h"
#include "zoo/HudMenu.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetPlayer.h"
#include "zoo/SnapOrientation.h"
#include "zoo/TutorialBox.h"

namespace Tovu
{

namespace
{

constexpr int PICKED_UP_HINT = 10;
constexpr int BLOCK_MENU_HINT = 7;

} // namespace

// Keeps the id, not a pointer, because the menu can hold the command longer than the block exists;
// Do looks the block up again.
PetBlock::PositionCommand::PositionCommand(PetBlock* block) : m_blockId(block->GetId()) {}

bool PetBlock::PositionCommand::Do()
{
    PetCommand::Do();
    PetPlayer* avatar = GetPlayerObject(0);
    const RCPtr<PetBlock> block = Engine::Instance()->GetGameObjectAs<PetBlock>(m_blockId);
    if (avatar && block && !block->IsGone()) {
        avatar->SetDragObject(block.GetPtr());
        avatar->SetDragging(true);
    }
    return false;
}

PetBlock::PetBlock()
{
    SetSecondPass(true);
    SetDrawLast(false);
    SetController(new BlockController);
}

PetBlock::~PetBlock() = default;

bool PetBlock::Load(File& file)
{
    if (!LoadPlace(file)) {
        return false;
    }
    // Kept aside and set again once the solid is in, so the loaded place holds whatever setting
    // the solid does to m_orientation.
    const Orientation place = m_orientation;
    const std::string name = ReadSolidName(file);
    const RCPtr<SolidComponent> solid = LoadSolidComponent(name);
    if (!solid) {
        file.ReportError("Bad solid - failed to load: " + name);
        return false;
    }
    SetCollisionSolid(solid);
    CreateShadow();
    SetSolid(solid);
    SetOrientation(place);
    const BoundingSphere* sphere = solid->GetBoundingSphere();
    const float radius = sphere ? sphere->GetRadius() : 0.0f;
    // A solid of radius 2 gives 2, 0, 1 and 0 here and a shadow size of 2; without a sphere they
    // are all 0.
    SetBoundingSphereParams(radius, 0.0f, radius * 0.5f, 0.0f);
    SetShadowSize(radius);
    return true;
}

void PetBlock::Draw() { DrawSolid(); }

void PetBlock::RecalcCollisionVolume()
{
    if (GetState() == STATE_CARRIED) {
        FreeMovingGameObject::RecalcCollisionVolume();
    } else if (IsCollisionDirty() || GetState() == STATE_DROPPED) {
        PetTakeable::RecalcCollisionVolume();
    }
}

void PetBlock::CreateShadow()
{
    VisibleGameObject::CreateShadow();
    // With no shadow, or one of another type, the cast gives null and the height range is left
    // alone.
    if (auto* shadow = dynamic_cast<BasicShadow*>(m_shadow.GetPtr())) {
        shadow->SetHeightRange(0.2f, 2.0f);
    }
}

void PetBlock::RecalcOwnCollisionVolume() { CharacterGameObject::RecalcOwnCollisionVolume(); }

void PetBlock::OnLanded() { MarkAllTakeablesCollisionDirty(); }

void PetBlock::Drop()
{
    Orientation o = m_orientation;
    // Snapped before the base class drops it, so the drop starts from the grid place and not from
    // where the block was carried.
    SnapOrientation(&o);
    SetOrientation(o);
    PetTakeableComp::Drop();
}

void PetBlock::OnPickedUp()
{
    PetTakeable::OnPickedUp();
    ShowTutorialOnce(Localise("When you pick something up, the black and white stripes on the ground show you "
                              "where it will go when you drop it."),
                     PICKED_UP_HINT, 0);
}

void PetBlock::ShowMenu()
{
    if (!IsTypeActivated(GetTypeNameString())) {
        return;
    }
    ShowTutorialOnce(Localise("You can pick this up and carry it, or position it exactly."), BLOCK_MENU_HINT, 0);
    HudMenu* menu = HudMenu::Instance();
    // Cleared first, so no button of an item shown earlier remains beyond the two set here.
    menu->Clear();
    menu->SetButton(0, GetPickUpText(), new ActionCommand);
    menu->SetButton(1, "position", new PositionCommand(this));
}

std::string PetBlock::GetTypeNameString() const { return m_solid ? m_solid->GetName() : std::string(); }

void PetBlock::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-block", [] { return static_cast<GameObject*>(new PetBlock); });
}

} // namespace Tovu
