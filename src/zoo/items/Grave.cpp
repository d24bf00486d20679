/*
 * Makes, draws and stores gravestones, which are carryable blocks with an epitaph. CreateGrave
 * builds one during play: it gathers everything that can be missing, sets up the stone and wraps
 * it in a level worker that goes to the level factory. Load and Save keep the epitaph as one data
 * line behind the block's own body, so the text is reduced to one line before it reaches the
 * stone. The rise is a negative offset that StartRising sets and Draw brings back to 0.
 */
#include "zoo/items/Grave.h"

#include "core/files/File.h"
#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorkerGameObjects.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/BoxMap.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/PetCounters.h"
#include "zoo/view/TutorialBox.h"
#include "zoo/view/Hints.h"

#include <algorithm>
#include <iostream>

namespace Tovu
{

namespace
{

// Negative means below the ground; Draw treats 0 as risen, so the start has to be below 0 for the
// stone to rise.
constexpr float RISE_START = -4.0f;

float RiseSpeed()
{
    // Read at the first call and kept for the run, so a later change of the config value has no
    // effect.
    static const float speed = Engine::Instance()->GetConfigFloat("grave-rise-vel");
    return speed;
}

// The stones take turns, the first of a game drawn at random.
std::string NextStoneName() { return NextGraveTurn() % 2 == 0 ? "grave1.comp" : "grave2.comp"; }

// The epitaph as one line of the zoo file that reads back as written: control bytes (line
// ends among them) become blanks and the ends are trimmed; a line that would read as nothing,
// or as a comment, is made an inscription.
std::string OneLineEpitaph(const std::string& text)
{
    std::string line = text;
    std::replace_if(line.begin(), line.end(), IsControlByte, ' ');
    // A tab, "Rex" and a line end have become " Rex " here: first is 1, the last letter is at 3,
    // and 3 - 1 + 1 keeps the three letters.
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "RIP";
    }
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    // Searching backwards from position 0 can match only at the start, so "// gone" becomes "RIP
    // // gone" while "Rex // gone" stays as it is.
    return line.rfind("//", 0) == 0 ? "RIP " + line : line;
}

} // namespace

// Keeps the id rather than a pointer, so the command neither holds the stone alive nor points at
// one that has gone.
Grave::ReadCommand::ReadCommand(Grave* grave) : m_graveId(grave->GetId()) {}

bool Grave::ReadCommand::Do()
{
    PetCommand::Do();
    HudMenu::Instance()->Clear();
    // The id is looked up when the button is pressed; if it no longer leads to a grave, the menu
    // is cleared and no text is added.
    if (const RCPtr<Grave> grave = Engine::Instance()->GetGameObjectAs<Grave>(m_graveId)) {
        TutorialBox::Instance()->AddText(grave->GetEpitaph());
    }
    return false;
}

Grave::Grave()
{
    m_sellValue = static_cast<int>(Engine::Instance()->GetConfigFloat("sell-grave"));
    SetTypeActivated("grave");
}

bool Grave::Load(File& file)
{
    if (!PetBlock::Load(file)) {
        return false;
    }
    // The epitaph follows the block's body, so this read must come after PetBlock::Load and in the
    // same order as Save writes.
    if (!file.GetDataLine(&m_epitaph)) {
        file.ReportError("Expected grave text");
        return false;
    }
    return true;
}

bool Grave::Save(File& file) const
{
    if (!PetBlock::Save(file)) {
        return false;
    }
    file.WriteComment("// Grave text");
    file.WriteString(m_epitaph);
    return !file.HasError();
}

void Grave::Draw()
{
    TovuGL::PushMatrix();
    if (m_riseOffset < 0.0f) {
        // The offset grows with the frame time, so the rise takes as long at any frame rate: at
        // 0.4 a second a frame of 0.1 s lifts it by 0.04. The cap at 0 ends the rise exactly, and
        // this branch is then skipped.
        m_riseOffset = std::min(0.0f, m_riseOffset + RiseSpeed() * Engine::Instance()->GetDeltaTime());
        // A carried stone is drawn unshifted, but its offset runs on, so put down early it shows
        // only what is left of the rise.
        if (!GetCarrier()) {
            TovuGL::Translate(0.0f, m_riseOffset, 0.0f);
        }
    }
    PetBlock::Draw();
    TovuGL::PopMatrix();
}

void Grave::ShowMenu()
{
    ShowHint(Hint::GRAVE_MENU);
    HudMenu* const menu = HudMenu::Instance();
    menu->Clear();
    menu->SetButton(0, GetPickUpText(), new ActionCommand);
    menu->SetButton(1, Localise("position"), new PositionCommand(this));
    menu->SetButton(2, Localise("read"), new ReadCommand(this));
}

std::string Grave::GetDisplayName() const { return Localise("grave"); }

void Grave::StartRising() { m_riseOffset = RISE_START; }

void Grave::Register()
{
    SingleGameObjectFactory::Instance()->Add("grave", [] { return static_cast<GameObject*>(new Grave); });
}

bool CreateGrave(const Orientation& place, const std::string& epitaph)
{
    LevelServer* const server = LevelServer::Instance();
    const RCPtr<Level> level = server->GetCurrentLevel();
    LevelFactorySimple* const factory = dynamic_cast<LevelFactorySimple*>(server->GetLevelFactory().GetPtr());
    Engine* const engine = Engine::Instance();
    const int id = FindFreeId(static_cast<int>(engine->GetConfigFloat("lower-grave")),
                              static_cast<int>(engine->GetConfigFloat("upper-grave")));
    const std::string name = NextStoneName();
    const RCPtr<SolidComponent> solid = LoadSolidComponent(name);
    // All of these are checked before the stone is built, so a failure here leaves the level
    // unchanged.
    if (!level || !factory || id == 0 || !solid) {
        std::cout << "No grave made (" << name << ")\n";
        return false;
    }
    const RCPtr<Grave> grave = new Grave;
    grave->StartRising();
    grave->SetEpitaph(OneLineEpitaph(epitaph));
    grave->SetLevel(level.GetPtr());
    grave->SetRoomId(level->GetCurrentRoomId());
    grave->SetId(id);
    grave->UseSolid(solid, place);
    const RCPtr<LevelWorkerGameObjects> worker = new LevelWorkerGameObjects;
    worker->SetGameObject(RCPtr<GameObject>(grave.GetPtr()));
    // The map is marked only after the factory has accepted the worker, so a refused stone blocks
    // no spot.
    if (!factory->AddWorker(RCPtr<LevelWorker>(worker.GetPtr()), true)) {
        return false;
    }
    // Its spot is taken from now on, not only once the zoo's maps are built again.
    if (BoxMap* map = GetBoxMap(grave->GetRoomId())) {
        map->Add(grave->GetMapBox(), id);
    }
    return true;
}

} // namespace Tovu
