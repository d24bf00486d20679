#include "zoo/items/PetFood.h"

#include "core/files/Localise.h"
#include "core/messages/Message.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/SoundRateLimiter.h"
#include "world/objects/FallDownController.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

// Seconds after the meal until the fruit is gone, and until it hangs again.
constexpr float GONE_DELAY = 1.0f;
constexpr float REGROW_DELAY = 5.0f;
// A carrier that lets go of a fruit steps on a little and slows down.
constexpr float CARRIER_SPEED = 1.0f;
constexpr float CARRIER_ACCELERATION = -1.0f;

float GrowSpeed()
{
    static const float speed = Engine::Instance()->GetConfigFloat("fruit-grow-speed");
    return speed;
}

float FallDelay()
{
    static const float delay = Engine::Instance()->GetConfigFloat("pet-food-fall-delay");
    return delay;
}

} // namespace

PetFood::PetFood()
{
    AddKind(KIND);
    Engine* engine = Engine::Instance();
    SetController(new FallDownController);
    SetBounceFactor(engine->GetConfigFloat("food-bounce"));
    SetSecondPass(true);
    m_displayName = Localise("food");
    m_sellValue = static_cast<int>(engine->GetConfigFloat("sell-food"));
}

PetFood::~PetFood() = default;

void PetFood::SetHome(const Orientation& place, const int roomId)
{
    m_home = place;
    m_homeRoom = roomId;
}

std::string PetFood::GetFoodName() const { return m_solid ? m_solid->GetName() : std::string(); }

void PetFood::SetState(const int state)
{
    if (state == STATE_ON_TREE) {
        m_picked = false;
        SetOrientation(m_home);
        if (GetRoomId() != m_homeRoom) {
            Engine::Instance()->SetGameObjectRoom(GetId(), m_homeRoom);
        }
        if (!IsDemoMode()) {
            SoundRateLimiter::Instance()->PlayWav("whistleup.wav", 1.0f);
        }
    } else if (state == STATE_DYING) {
        m_size = 1.0f;
    } else if (state == STATE_FALL_NOW) {
        Drop();
    }
    PetTakeableComp::SetState(state);
}

void PetFood::Draw()
{
    if (!m_solid) {
        return;
    }
    TovuGL::PushMatrix();
    DrawOrientation(m_orientation);
    if (m_size < 1.0f) {
        TovuGL::Scale(m_size, m_size, m_size);
    }
    m_solid->Draw();
    TovuGL::PopMatrix();
}

void PetFood::Update()
{
    const float step = GrowSpeed() * Engine::Instance()->GetDeltaTime();
    const int state = GetState();
    if (state == STATE_DYING && m_size > 0.0f) {
        m_size = std::max(0.0f, m_size - step);
    }
    if (state == STATE_ON_TREE) {
        if (m_size < 1.0f) {
            m_size = std::min(1.0f, m_size + step);
        }
        return;
    }
    PetTakeableComp::Update();
}

void PetFood::OnPlayerCollision(CharacterGameObject* other)
{
    if (GetState() == STATE_CARRIED || IsGone()) {
        return;
    }
    PetPlayer* player = KindCast<PetPlayer>(other);
    if (player && !player->GetCarried()) {
        player->SetNearObject(this);
    }
}

void PetFood::OnEnterRoom() { KeepPlaceQuietly(); }

void PetFood::RecalcCollisionVolume()
{
    if (GetState() != STATE_ON_TREE) {
        FreeMovingGameObject::RecalcCollisionVolume();
    }
}

CollisionVolume* PetFood::GetOwnCollisionVolume()
{
    return GetState() == STATE_ON_TREE ? nullptr : CharacterGameObject::GetOwnCollisionVolume();
}

void PetFood::BeEaten(Pet* /*eater*/)
{
    // Asked before the state changes: the avatar no longer answers a fruit being eaten.
    const PetPlayer* avatar = GetPlayerObject(0);
    const bool near = avatar && avatar->GetNearObject() == this;
    SoundRateLimiter::Instance()->PlayWav("burp.wav", 1.0f);
    SetState(STATE_DYING);
    Engine* engine = Engine::Instance();
    engine->SendGameMessage(new Message("eaten-die", GONE_DELAY, GetId(), GetId(), STATE_REMOVED));
    engine->SendGameMessage(new Message("pet-food-regen", REGROW_DELAY, GetId(), GetId(), STATE_ON_TREE));
    IncPlayerStat(Statistic::FRUIT_EATEN);
    if (near) {
        HudMenu::Instance()->Clear();
    }
}

void PetFood::Drop()
{
    NotifyFoodDropped(*this);
    if (PetPlayer* carrier = GetCarrier()) {
        carrier->SetSpeed(CARRIER_SPEED);
        carrier->SetAcceleration(CARRIER_ACCELERATION);
    }
    LetFall();
}

bool PetFood::ActOnCarried() { return DropUnlessCarrierInTheAir(); }

// A fruit shaken down until a pet eats it. The way: taking a hanging fruit shakes it, sending
// it "food-fall-down", whose code the engine sets as its state; SetState(STATE_FALL_NOW) drops
// it (Drop), which tells the room's takeables (NotifyFoodDropped); a herbivore whose behaviour
// wants it follows it (Pet::OnFoodDropped, "ai-follow2", zoo/pets/PetAiWalk.cpp); arrived, it
// decides again and PetAiDecide chooses "pet-ai-eat"; PetAiEat::OnActivated calls Pet::Eat,
// which hands the fruit to BeEaten below: it shrinks, is gone, and hangs on its tree again.
bool PetFood::TakeBy(PetPlayer* player)
{
    if (GetState() != STATE_ON_TREE) {
        player->SetCarried(this);
        return true;
    }
    // Shaken once; a second take while it still hangs does not shake it again.
    if (!m_picked) {
        m_picked = true;
        Engine::Instance()->SendGameMessage(new Message("food-fall-down", FallDelay(), GetId(), GetId(), STATE_FALL_NOW));
        player->SetAnimJump();
    }
    player->SetNearObject(nullptr);
    player->SetNearObject(this);
    return true;
}

std::string PetFood::GetActionText() const
{
    if (GetState() == STATE_CARRIED) {
        return Localise("$$$61");
    }
    // Only a fruit still on its tree, not shaken yet, is got by shaking the tree.
    return GetState() == STATE_ON_TREE && !m_picked ? Localise("$$$62") : GetPickUpText();
}

} // namespace Tovu
