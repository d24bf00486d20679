#include "game/YardDressing.h"

#include "core/Matrix.h"
#include "core/ProductTitle.h"
#include "runtime/Engine.h"
#include "scene/LoadSolidComponent.h"
#include "scene/SolidComposite.h"
#include "scene/Text3dMaker.h"
#include "world/Level.h"
#include "world/Room.h"
#include "world/SortScene.h"

namespace Tovu
{

namespace
{

// The yard, where a new game starts, and its see-through panes, drawn by its sort scene.
constexpr int kYard = 0;
const char* const kYardPanes = "glass-panes.comp";

// Where the sign with the game's name stands: centred above the yard's far wall.
const Vec3f kSignPosition(0.0f, 3.3f, -11.9f);
// The colour list of the sign's letters.
constexpr int kSignColours = 1;

// The sign goes into the yard's scene, whose sphere is made to take it in, since that sphere
// gates the drawing of all of it.
void AddYardSign(const Room& yard)
{
    auto* scene = dynamic_cast<SolidComposite*>(yard.GetScene().GetPtr());
    const Text3dMaker* letters = Text3dMaker::Instance();
    const RCPtr<SolidComposite> sign = letters->MakeText(kProductTitle, letters->GetColourizer(kSignColours), true);
    if (!scene || !sign) {
        return;
    }
    sign->GetOrientation().SetVertex(kSignPosition);
    scene->AddChild(RCPtr<SolidComponent>(sign.GetPtr()));
    Matrix identity;
    identity.SetIdentity();
    scene->CalcBoundingSphere(identity);
}

} // namespace

void DressYard(Level* level)
{
    SortScene* panes = SortScene::GetOrCreate(level, kYard);
    // Once for a level: its trees may have filled the scene first.
    if (!panes || panes->HasSolid(kYardPanes)) {
        return;
    }
    const RCPtr<SolidComponent> glass = LoadSolidComponent(kYardPanes);
    if (!glass) {
        Engine::Instance()->ReportError(std::string("Failed to load the yard's panes: ") + kYardPanes);
    } else {
        panes->AddSolid(glass);
    }
    if (const Room* yard = level->GetRoom(kYard)) {
        AddYardSign(*yard);
    }
}

} // namespace Tovu
