/*
 * Shows what a task has to say, as a hint text, a picture bubble, a burst of hearts or nothing.
 * CreateTaskMessage turns the number in the file into one of four classes, whose Load reads the
 * rest and whose Save puts the number first again. The task calls Show on its current message each
 * time it draws, so one-time work is kept behind a member that remembers it: m_shown, m_targetId
 * or m_effect. The bubble and the hearts take their place from the task's setter and do not appear
 * before there is one.
 */
#include "zoo/pets/TaskMessage.h"

#include "core/maths/BoundingSphere.h"
#include "core/files/File.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "zoo/items/PetPlayer.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/objects/FindGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetFood.h"
#include "zoo/pets/Task.h"
#include "zoo/view/TutorialBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Tovu
{

namespace
{

// These numbers stand in the task files, so changing one would make existing files load another
// kind of message.
constexpr int TYPE_TEXT = 0;
constexpr int TYPE_SPEECH_BUBBLE = 1;
constexpr int TYPE_PARTICLES = 2;
constexpr int TYPE_NONE = 3;
constexpr int NUM_SPEECH_FUNCTIONS = 3;
constexpr float ABOVE_SETTER = 2.0f;
// The round of the bubble's picture ("speech-bubble.bill") stands this far over the billboard's
// middle, its tail below.
constexpr float BUBBLE_MIDDLE = 0.1f;
constexpr float SPIN_RATE = 45.0f;

// Half the side of the bubble's square.
constexpr float BUBBLE_HALF = 0.7f;
// Heights over the avatar's feet that the player looks at: its legs, its middle, its head.
constexpr float AVATAR_SIGHTS[] = {0.3f, 0.9f, 1.6f};

// Whether a bubble there stands across a line from the eye to player 0's avatar.
bool HidesTheAvatar(const Vec3f& eye, const Vec3f& bubble)
{
    PetPlayer* avatar = GetPlayerObject(0);
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!avatar || !level || avatar->GetRoomId() != level->GetCurrentRoomId()) {
        return false;
    }
    const Vec3f feet = avatar->GetPosition();
    for (const float height : AVATAR_SIGHTS) {
        const Vec3f sight = feet + Vec3f(0.0f, height, 0.0f) - eye;
        const Vec3f toBubble = bubble - eye;
        // This is the squared length, as the division below needs it: along is the share of the
        // way from the eye (0) to the sight point (1) that lies nearest the bubble. With the eye
        // at the origin, sight (0, 0, 10) and bubble (0.5, 0, 5) it is 50 / 100 = 0.5; the gap is
        // then 0.5, under BUBBLE_HALF, and the avatar counts as hidden. The clamp makes a bubble
        // behind the eye or beyond the avatar measure from the nearer end.
        const float length = sight.x * sight.x + sight.y * sight.y + sight.z * sight.z;
        const float along = length > 0.0f
                                ? std::clamp((toBubble.x * sight.x + toBubble.y * sight.y + toBubble.z * sight.z) / length,
                                             0.0f, 1.0f)
                                : 0.0f;
        if ((toBubble - along * sight).Length() < BUBBLE_HALF) {
            return true;
        }
    }
    return false;
}

float BubbleScale()
{
    // Read once, at the first target to be scaled; a later change of the setting has no effect
    // until the program starts again.
    static const float scale = Engine::Instance()->GetConfigFloat("speech-bubble-scale");
    return scale;
}

// The setter, unless it is gone, being eaten or dead.
RCPtr<PetTakeable> LiveSetter(const Task* task)
{
    if (task->GetSetterId() == -1) {
        return nullptr;
    }
    const RCPtr<PetTakeable> setter = FindGameObject<PetTakeable>(task->GetSetterId());
    if (!setter || setter->GetState() == GameObject::STATE_DYING || setter->GetState() == GameObject::STATE_REMOVED) {
        return nullptr;
    }
    return setter;
}

} // namespace

bool TaskMessage::Load(File* /*file*/) { return true; }

void TaskMessage::Show() {}

// The owner stays a plain pointer: the task holds its messages counted, and a counted pointer back
// would keep both alive for good.
TaskMessage* CreateTaskMessage(const int type, Task* owner)
{
    switch (type) {
    case TYPE_TEXT:
        return new TaskText(owner);
    case TYPE_SPEECH_BUBBLE:
        return new TaskSpeechBubble(owner);
    case TYPE_PARTICLES:
        return new TaskParticles(owner);
    case TYPE_NONE:
        return new TaskNoMessage(owner);
    default:
        return nullptr;
    }
}

bool TaskText::Load(File* file) { return file->GetLocalisedString(&m_text); }

bool TaskText::Save(File* file) const
{
    file->WriteInteger(TYPE_TEXT);
    file->WriteString(m_text);
    return !file->HasError();
}

void TaskText::Show()
{
    if (!m_shown) {
        // A text the task starts with tells the player what to do: it goes once that is done.
        const bool step = m_owner && m_owner->GetState() == Task::STATE_ACTIVE;
        // Under the task's id the text can be withdrawn by Task::Complete. The end message first
        // shows when the state is already done, so it gets kNoStep and does not belong to the
        // step.
        TutorialBox::Instance()->AddText(m_text, step ? m_owner->GetId() : TutorialBox::kNoStep);
        m_shown = true;
    }
}

bool TaskSpeechBubble::Load(File* file)
{
    std::string name;
    if (!file->GetDataLine(&name)) {
        file->ReportError("Expected billboard file name");
        return false;
    }
    // Zoo files come from outside: a name reaching out of the data folder is no billboard.
    const RCPtr<SolidComponent> solid = File::IsSafeName(name) ? LoadSolidComponent(name) : nullptr;
    // Null for a refused name, for a solid that did not load and for one of another kind, so one
    // check covers all three.
    m_background = RCPtr<BillBoard>(dynamic_cast<BillBoard*>(solid.GetPtr()));
    if (!m_background) {
        file->ReportError("Failed to load speech BG");
        return false;
    }
    if (!file->GetInteger(&m_function)) {
        file->ReportError("Expected speech object function ID");
        return false;
    }
    // FindTarget treats whatever is neither 0 nor 1 as 2, so other numbers have to stop here.
    if (m_function < 0 || m_function >= NUM_SPEECH_FUNCTIONS) {
        file->ReportError("Bad speech object function ID");
        return false;
    }
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected num args");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string argument;
        if (!file->GetDataLine(&argument)) {
            file->ReportError("Expected function arg");
            return false;
        }
        m_arguments.push_back(argument);
    }
    return true;
}

bool TaskSpeechBubble::Save(File* file) const
{
    if (!file->WriteInteger(TYPE_SPEECH_BUBBLE)) {
        file->ReportError("Failed to save speech bubble task");
        return false;
    }
    file->WriteString(m_background ? m_background->GetName() : std::string());
    file->WriteInteger(m_function);
    file->WriteInteger(static_cast<int>(m_arguments.size()));
    for (const std::string& argument : m_arguments) {
        file->WriteString(argument);
    }
    return !file->HasError();
}

int TaskSpeechBubble::FindTarget() const
{
    if (m_arguments.empty()) {
        return -1;
    }
    const std::string& wanted = m_arguments.front();
    Engine* const engine = Engine::Instance();
    Pet* const setterPet = FindGameObject<Pet>(m_owner->GetSetterId());
    if (m_function == 0) {
        // The id is not looked up here: text that is no number gives 0, and an id without an
        // object leaves the bubble empty.
        return std::atoi(wanted.c_str());
    }
    if (m_function == 1) {
        for (const auto& [id, object] : engine->GetGameObjects()) {
            const PetFood* const food = KindCast<PetFood>(AsGameObject(object.GetPtr()));
            if (food && food->GetFoodName() == wanted) {
                // The pet learns its wish only along with a match, so it is not made to want a
                // food that no object offers.
                if (setterPet) {
                    setterPet->SetWantedFood(wanted);
                }
                return id;
            }
        }
        return -1;
    }
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return -1;
    }
    // Unlike the food search, this one stays in the current room. The species name goes into the
    // same wanted-food field that the "eats" trigger clears.
    for (const auto& [id, object] : engine->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        const Pet* const pet = KindCast<Pet>(AsGameObject(object.GetPtr()));
        if (pet && pet->GetSpecies() == wanted) {
            if (setterPet) {
                setterPet->SetWantedFood(wanted);
            }
            return id;
        }
    }
    return -1;
}

void TaskSpeechBubble::Show()
{
    const RCPtr<PetTakeable> setter = LiveSetter(m_owner);
    if (!setter) {
        return;
    }
    // A search without a result is repeated at the next Show, so fruit laid out later is still
    // found; an id once found is kept, even after its object goes. This comes before the checks on
    // carrying and camera, so the pet learns its wish even while the bubble is not drawn.
    if (m_targetId == -1) {
        m_targetId = FindTarget();
        if (m_targetId == -1) {
            return;
        }
    }
    PetCamera* const camera = GetPetCamera(0);
    if (setter->GetCarrier() || (camera && camera->IsOverhead())) {
        return;
    }
    Engine* const engine = Engine::Instance();
    Orientation above = *setter->GetOrientation();
    above.SetY(above.GetY() + ABOVE_SETTER);
    m_fade.SetFading(camera && HidesTheAvatar(camera->GetOrientation()->GetVertex(),
                                              Vec3f(above.GetX(), above.GetY(), above.GetZ())));
    m_fade.Step(engine->GetDeltaTime());
    const float alpha = m_fade.GetAlpha();
    // There is no early return from here on: the attributes, colour and matrix pushed below are
    // popped in reverse order at the end.
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    engine->PushColour(1.0f, 1.0f, 1.0f, alpha);
    TovuGL::PushMatrix();
    DrawOrientation(above);
    // Tested against the scene, so that the avatar before it hides it, but leaving no depth of
    // its own: the target inside is drawn through it.
    if (m_background) {
        TovuGL::SetDepthMask(false);
        m_background->Draw();
        // Back on before the target is drawn, so that its nearer parts can hide its farther ones.
        TovuGL::SetDepthMask(true);
    }
    const RCPtr<GameObject> target = FindGameObject<GameObject>(m_targetId);
    const BoundingSphere* const sphere = target ? target->GetBoundingSphere() : nullptr;
    const float radius = sphere ? sphere->GetRadius() : 0.0f;
    // A target gone, dead or without a size to scale by leaves the bubble empty.
    if (target && target->GetState() != GameObject::STATE_REMOVED && std::isfinite(radius) && radius > 0.0f) {
        // Brings targets of different sizes to one size: with a configured scale of 0.4 and a
        // radius of 2 the factor is 0.2, and the sphere comes out with radius 0.4.
        const float s = BubbleScale() / radius;
        m_spin += engine->GetDeltaTime() * SPIN_RATE;
        // The middle of its sphere at the middle of the bubble's round, spinning about it.
        const Vec3f middle = sphere->GetCentre();
        // These steps act on the target from the last to the first: its middle goes to the origin,
        // then it is shrunk, turned and lifted. Without the move to the origin the turn would
        // swing it round the bubble.
        TovuGL::Translate(0.0f, BUBBLE_MIDDLE, 0.0f);
        TovuGL::RotateY(m_spin);
        TovuGL::Scale(s, s, s);
        TovuGL::Translate(-middle.x, -middle.y, -middle.z);
        target->Draw();
    }
    TovuGL::PopMatrix();
    engine->PopColour();
    TovuGL::PopAttrib();
}

bool TaskParticles::Save(File* file) const
{
    if (!file->WriteInteger(TYPE_PARTICLES)) {
        file->ReportError("Failed to save task particles");
        return false;
    }
    return true;
}

void TaskParticles::Show()
{
    // Without a setter nothing is stored, so the next Show tries again. Once made, the effect is
    // not moved again and stays where the setter stood at that moment.
    if (!m_effect) {
        const RCPtr<GameObject> setter =
            m_owner->GetSetterId() == -1 ? nullptr : FindGameObject<GameObject>(m_owner->GetSetterId());
        if (!setter) {
            return;
        }
        m_effect = new ExplosionEffect;
        m_effect->Load("heartexplode.txt");
        m_effect->Reset(setter->GetPosition() + Vec3f(0.0f, ABOVE_SETTER, 0.0f));
    }
    m_effect->Draw();
}

bool TaskNoMessage::Save(File* file) const { return file->WriteInteger(TYPE_NONE); }

} // namespace Tovu
