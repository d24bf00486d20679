/*
 * Implements a block that is carried, previewed and set down on a grid without overlapping others.
 * Lying, it files its box in the room's BoxMap under its id; OnPickedUp takes the box out, and
 * while carried nothing files it again. IsPlacementFree is the one test behind both the preview
 * and Drop, and it leaves the box it tested in m_placementBox. PutDownFrom and GetLetGoPlace
 * derive the place from the carrier, so they must be asked while there is one.
 */
#include "zoo/items/PetBlock.h"

#include "core/maths/CollisionVolume.h"
#include "core/files/File.h"
#include "core/maths/HeightPoly.h"
#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/shadows/ShadowBatch.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/BlockController.h"
#include "zoo/items/BoxMap.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/SnapOrientation.h"
#include "zoo/view/Hints.h"

namespace Tovu
{

namespace
{

// A carried block is put down from this far above its carrier's place.
constexpr float CARRIED_HEIGHT = 2.0f;
// The preview over a taken spot.
constexpr float TAKEN_BRIGHTNESS = 0.5f;
constexpr float PREVIEW_SIZE = 2.0f;

} // namespace

// Keeps the id, not the pointer, as the block may be gone by the time the button is pressed; Do
// looks it up again.
PetBlock::PositionCommand::PositionCommand(PetBlock* block) : m_blockId(block->GetId()) {}

bool PetBlock::PositionCommand::Do()
{
    PetCommand::Do();
    PetPlayer* avatar = GetPlayerObject(0);
    const RCPtr<PetBlock> block = FindGameObject<PetBlock>(m_blockId);
    if (avatar && block && !block->IsGone()) {
        avatar->SetDragObject(block.GetPtr());
        avatar->SetDragging(true);
    }
    return false;
}

PetBlock::PetBlock()
{
    AddKind(KIND);
    // Named by its solid unless a kind names itself.
    m_displayName.clear();
    SetSecondPass(true);
    SetDrawLast(false);
    SetController(new BlockController);
    m_placementShadow.SetCaster(this);
}

PetBlock::~PetBlock() = default;

bool PetBlock::Load(File& file)
{
    if (!LoadPlaceAndName(file)) {
        return false;
    }
    const Orientation place = m_orientation;
    const std::string name = ReadSolidName(file);
    // The name is read before the place is judged, so the body is used up and loading can go on
    // after the refusal. An empty name skips this and fails below.
    if (!name.empty() && !place.CheckUsable(&file, "block")) {
        RefuseLoad();
        return true;
    }
    // A name that IsSafeName turns down never reaches the loader and is reported like a solid that
    // failed to load.
    const RCPtr<SolidComponent> solid = File::IsSafeName(name) ? LoadSolidComponent(name) : nullptr;
    if (!solid) {
        file.ReportError("Bad solid - failed to load: " + name);
        // A body read whole naming a bad solid loses the block, not the zoo.
        if (!name.empty()) {
            RefuseLoad();
            return true;
        }
        return false;
    }
    UseSolid(solid, place);
    return true;
}

void PetBlock::UseSolid(const RCPtr<SolidComponent>& solid, const Orientation& place)
{
    // Placed first, so that the solid's collision volume and sphere are worked out once, where
    // it stands: a zoo holds dozens of blocks, and the server reads every uploaded zoo.
    SetOrientation(place);
    SetCollisionSolid(solid);
    CreateShadow();
    SetSolid(solid);
    const BoundingSphere* sphere = solid->GetBoundingSphere();
    // A solid without a sphere gets radius 0, and so a shadow of size 0.
    const float radius = sphere ? sphere->GetRadius() : 0.0f;
    SetBoundingSphereParams(radius, 0.0f, radius * 0.5f, 0.0f);
    SetShadowSize(radius);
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
    // The shadow may be absent or of another type; then there is no range to set.
    if (auto* shadow = dynamic_cast<BasicShadow*>(m_shadow.GetPtr())) {
        shadow->SetHeightRange(0.2f, 2.0f);
    }
}

void PetBlock::RecalcOwnCollisionVolume()
{
    // Only a dropped block is refiled; a carried one must stay out of the map.
    BoxMap* map = GetState() == STATE_DROPPED ? GetBoxMap(GetRoomId()) : nullptr;
    if (map) {
        map->Remove(GetId());
    }
    CharacterGameObject::RecalcOwnCollisionVolume();
    if (map) {
        // Filed after the recalculation, because GetMapBox reads the new volume.
        map->Add(GetMapBox(), GetId());
    }
}

void PetBlock::DrawShadow()
{
    if (GetState() != STATE_CARRIED) {
        PetTakeable::DrawShadow();
        return;
    }
    if (!m_stripesLoaded) {
        // On the first preview, not at construction: loading a zoo or a body uploads nothing.
        m_stripesLoaded = true;
        Texture* stripes = SingleTextureServer::Instance()->GetTexture("diag.bmp", "");
        if (stripes && !stripes->IsUploaded()) {
            stripes->Upload(false);
        }
        m_placementShadow.SetTexture(stripes);
    }
    // Must run before the next line, since it is what brings m_placementBox up to date.
    const float brightness = IsPlacementFree() ? 1.0f : TAKEN_BRIGHTNESS;
    m_placementShadow.SetPlacementBox(m_placementBox);
    m_placementShadow.Invalidate();
    // The scroll moves the texture of everything drawn under it: the shadows gathered before
    // are drawn first, the preview on its own.
    ShadowBatch* batch = ShadowBatch::Instance();
    batch->Flush();
    Engine* engine = Engine::Instance();
    engine->PushColour(brightness, brightness, brightness, brightness);
    TovuGL::PushMatrix();
    m_stripeScroll.Apply();
    // The floors are searched from the unsnapped place over the carrier, while the outline comes
    // from the snapped box.
    const Orientation from = PutDownFrom();
    DrawShadowOnFloors(m_placementShadow, from.GetX(), from.GetY(), from.GetZ(), PREVIEW_SIZE, &m_placementGround);
    // Drawn before the scroll is restored, or the stripes would be drawn without it.
    batch->Flush();
    m_stripeScroll.Restore();
    TovuGL::PopMatrix();
    engine->PopColour();
}

// Moves the block to the place, copies its box and moves it back. The base versions are called by
// name because this class's RecalcOwnCollisionVolume could refile the block in the room's map at a
// place it is only trying out. The box is copied since GetCollisionBox refers to the volume that
// is then recalculated.
BoundingBox PetBlock::ComputeBoxAt(const Orientation& place)
{
    const Orientation saved = m_orientation;
    FreeMovingGameObject::SetOrientation(place);
    CharacterGameObject::RecalcOwnCollisionVolume();
    const BoundingBox box = GetCollisionBox();
    FreeMovingGameObject::SetOrientation(saved);
    CharacterGameObject::RecalcOwnCollisionVolume();
    return box;
}

bool PetBlock::IsPlacementFree()
{
    const bool carried = GetCarrier() != nullptr;
    Orientation place = GetLetGoPlace();
    if (carried) {
        // The let-go place is 2 above the carrier, but the spot to test is at its feet: with the
        // carrier at height 0 and a snapped height of 2, the box is tested at 0.
        place.SetY(place.GetY() - CARRIED_HEIGHT);
    }
    m_placementBox = ComputeBoxAt(place);
    const BoxMap* map = GetBoxMap(GetRoomId());
    // Its own id is passed so that a lying block is not stopped by its own box. A room without a
    // map has no boxes to meet, but ground is still required.
    if (map && map->Intersects(m_placementBox, GetId())) {
        return false;
    }
    // A spot over no ground (beyond the walls, where a pick on the far plane leads) is taken.
    const BoundingBox& b = m_placementBox;
    // Looks from the top centre of the box: one reaching from 2 to 4 in x is tested at 3.
    return GetCollisionVolume()->GetHeightPoly((b.GetXMin() + b.GetXMax()) * 0.5f, b.GetYMax(),
                                               (b.GetZMin() + b.GetZMax()) * 0.5f) != nullptr;
}

// Resting blocks skip gathering until marked dirty, so without this they would keep surroundings
// that lack the block just landed.
void PetBlock::OnLanded() { MarkAllTakeablesCollisionDirty(); }

void PetBlock::Drop()
{
    // On refusal nothing has changed yet, so the block simply stays carried.
    if (!IsPlacementFree()) {
        return;
    }
    // Its own shape at the place first: the carrier steps up onto it.
    SetOrientation(GetLetGoPlace());
    PetTakeableComp::Drop();
}

Orientation PetBlock::GetLetGoPlace() const
{
    Orientation place = PutDownFrom();
    SnapOrientation(&place);
    return place;
}

Orientation PetBlock::PutDownFrom() const
{
    PetPlayer* const carrier = GetCarrier();
    if (!carrier) {
        return m_orientation;
    }
    Orientation over = *carrier->GetOrientation();
    over.SetY(over.GetY() + CARRIED_HEIGHT);
    return over;
}

void PetBlock::OnPickedUp()
{
    PetTakeable::OnPickedUp();
    // Left in the map, its box would go on blocking the spot it was lifted from.
    if (BoxMap* map = GetBoxMap(GetRoomId())) {
        map->Remove(GetId());
    }
    ShowHint(Hint::PICKED_UP);
}

void PetBlock::ShowMenu()
{
    // A kind not activated leaves the hint and the present menu untouched.
    if (!IsTypeActivated(GetTypeNameString())) {
        return;
    }
    ShowHint(Hint::BLOCK_MENU);
    HudMenu* menu = HudMenu::Instance();
    menu->Clear();
    menu->SetButton(0, GetPickUpText(), new ActionCommand);
    menu->SetButton(1, "position", new PositionCommand(this));
}

std::string PetBlock::GetTypeNameString() const { return m_solid ? m_solid->GetName() : std::string(); }

std::string PetBlock::GetDisplayName() const
{
    if (!m_displayName.empty()) {
        return m_displayName;
    }
    const std::string file = m_solid ? StripPath(m_solid->GetName()) : std::string();
    // A file name without a dot is kept whole, as find_last_of then gives npos. "stone-block.comp"
    // becomes "stone-block" here and "stone block" below.
    const std::string solid = file.substr(0, file.find_last_of('.'));
    return solid.empty() ? Localise("block") : Localise(Replace(solid, "-", " "));
}

void PetBlock::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-block", [] { return static_cast<GameObject*>(new PetBlock); });
}

} // namespace Tovu
