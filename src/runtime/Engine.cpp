/*
 * Runs the frame for the current EngineState and holds what the states share: settings, colour
 * stack, game objects, delayed messages, sound and input. SetTime sets the clock that Update and
 * Draw work from; Update delivers due messages and then updates the state, while Draw advances the
 * fade and draws the state in 3-D, then in 2-D, with text on top. State changes pass through
 * ChangeStateTo, either at once or by a fade whose end, inside Draw, makes the switch. Errors go
 * to the screen, the console and a log of limited size.
 */
#include "runtime/Engine.h"

#include "core/base/Singleton.h"
#include "core/base/StringUtils.h"
#include "core/base/Timestamp.h"
#include "core/files/ConfigFile.h"
#include "core/files/File.h"
#include "core/files/SaveDir.h"
#include "core/messages/MessageRecipient.h"
#include "core/state/GameState.h"
#include "render/gl/TovuGL.h"
#include "render/models/CharacterManager.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/EngineState.h"
#include "runtime/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>

namespace Tovu
{

namespace
{

// Fade change per unit of engine time: a full fade from 1 to 0 takes 2 units.
constexpr float kFadeRate = 0.5f;
constexpr float kFadeEnd = 0.00005f;
constexpr float kFieldOfView = 45.0f;
constexpr float kAspect = 1.5f;
constexpr float kLetterboxAspect = 1.8f;
// Each band is this times a twentieth of the view's height.
constexpr float kLetterboxOn = 2.5f;
constexpr std::uintmax_t kErrorLogLimit = 1024 * 1024;
// The notices' letters and first row: above most screens' headings.
constexpr float kNoticeSize = 0.6f;
constexpr float kNoticeRow = 0.1f;

} // namespace

Engine* Engine::Instance() { return Singleton<Engine>::Instance(); }

Engine::Engine()
    : m_textWriter(std::make_unique<TextWriter>()),
      m_settings(std::make_unique<ConfigFile>()),
      m_gameState(std::make_unique<GameState>())
{
    RenderContext::Install(this);
}

Engine::~Engine()
{
    // Unregistered first, so that nothing released below can reach a half-destroyed Engine through
    // the render context.
    RenderContext::Install(nullptr);
    // Repeats still being counted would otherwise never reach the log.
    FlushFoldedErrors();
    m_textWriter.reset();
    m_gameState.reset();
    m_sky = nullptr;
    m_colourStack.clear();
    m_messages.Clear();
    m_gameObjectsByRoom.clear();
    m_gameObjects.clear();
    m_places.clear();
    m_settings.reset();
    m_soundPlayer = nullptr;
    m_pendingState = nullptr;
    m_currentState = nullptr;
    m_states.clear();
}

// --- States ---

bool Engine::AddState(const std::string& name, EngineState* state)
{
    // A state added under a name already in use replaces the former one. The map's order is also
    // the order in which states are loaded, reset and resized.
    m_states[name] = state;
    return true;
}

RCPtr<EngineState> Engine::GetState(const std::string& name) const
{
    const auto it = m_states.find(name);
    // An unknown name gives null, which ChangeStateTo ignores, so ChangeState with a wrong name
    // does nothing.
    return it == m_states.end() ? RCPtr<EngineState>() : it->second;
}

RCPtr<EngineState> Engine::GetCurrentState() const { return m_currentState; }

Camera* Engine::GetCamera() const { return m_currentState ? m_currentState->GetCamera() : nullptr; }

void Engine::ChangeState(const std::string& name, int mode) { ChangeStateTo(GetState(name), mode); }

void Engine::ChangeStateTo(const RCPtr<EngineState>& state, int mode)
{
    if (!state || state == m_currentState) {
        return;
    }
    switch (mode) {
    case CHANGE_NOW:
        // Dropped while a fade is running, so the fade's own target still takes over at its end.
        if (m_fadeMode == STEADY) {
            SwitchState(state);
            ClearTextWriter();
        }
        break;
    case CHANGE_FADE_OUT:
        StartFadeOut(state);
        break;
    case CHANGE_NOW_FADE_IN:
        // Works during a fade too: SwitchState forgets the pending target and the fade starts
        // afresh from black.
        SwitchState(state);
        m_fadeValue = 0.0f;
        m_fadeMode = FADING_IN;
        break;
    default:
        break;
    }
}

void Engine::StartFadeOut(const RCPtr<EngineState>& state)
{
    // The first request wins: a second fade out cannot change the target of the one under way.
    if (m_fadeMode != STEADY) {
        return;
    }
    m_fadeMode = FADING_OUT;
    m_fadeValue = 1.0f;
    m_pendingState = state;
    ClearTextWriter();
}

void Engine::SwitchState(const RCPtr<EngineState>& state)
{
    // Hold the outgoing state: the switch may drop the last other reference to it.
    const RCPtr<EngineState> previous = m_currentState;
    // The old state is told while it is still the current one, and the new state once it has
    // become current, so each finds itself in GetCurrentState.
    if (previous) {
        previous->SetActive(false);
    }
    m_currentState = state;
    if (m_currentState) {
        m_currentState->SetActive(true);
    }
    // A switch that cuts a fade out short must not leave its target behind.
    m_pendingState = nullptr;
    m_earthQuake.Reset();
}

void Engine::SwitchToPendingState()
{
    // SwitchState takes a reference and clears m_pendingState, so it is given a copy that stays
    // valid throughout.
    const RCPtr<EngineState> pending = m_pendingState;
    SwitchState(pending);
}

void Engine::ResetGame(bool resetObjects)
{
    // Without resetObjects the objects keep their states; the engine states below are reset either
    // way.
    if (resetObjects) {
        for (auto& [id, object] : m_gameObjects) {
            object->SetState(0);
        }
    }
    for (auto& [name, state] : m_states) {
        state->OnNewGame();
        state->ResetPlayers();
        state->StartLevel();
    }
    // Cleared last, so that whatever the resets queued or printed goes too.
    ClearMessageQueue();
    ClearTextWriter();
}

void Engine::NotifyRoomChange()
{
    for (auto& [name, state] : m_states) {
        state->StartLevel();
    }
}

// --- Time ---

void Engine::SetTime(double now)
{
    // The frame step is held between 0 and m_maxDeltaTime, but the clock takes the whole jump.
    // With a maximum of 0.1, going from 10 to 15 gives a step of 0.1 and a time of 15, and
    // messages due by 15 are all delivered.
    float delta = static_cast<float>(now - m_time);
    m_time = now;
    if (delta > m_maxDeltaTime) {
        delta = m_maxDeltaTime;
    } else if (delta < 0.0f) {
        delta = 0.0f;
    }
    m_deltaTime = delta;
}

void Engine::SetPaused(bool paused)
{
    if (paused) {
        m_paused = true;
        m_pauseTime = m_time;
    } else {
        m_paused = false;
        // Sets the clock back to the moment of the pause, so delayed messages do not fall due
        // because of it. Paused at 10 and resumed at 15, the step is -5, which SetTime turns into
        // 0. It relies on an earlier pause having stored that time.
        SetTime(m_pauseTime);
    }
}

// --- The frame ---

void Engine::Update()
{
    // Delivered before the state's update, so the state can act on them in the same frame.
    DeliverDueMessages();
    if (m_soundPlayer) {
        m_soundPlayer->Update();
    }
    if (m_currentState) {
        m_currentState->Update();
    }
}

void Engine::Draw()
{
    ClearScreen();
    // Must precede the drawing: it pushes the base colour that later PushColour calls multiply. It
    // may also switch states, in which case the rest of this frame draws the new one.
    UpdateFade();
    BeginLetterbox();
    TovuGL::PushMatrix();
    // Inside the pushed matrix, so the shake moves the 3-D view while the overlay and the text
    // stay still.
    m_earthQuake.Apply(m_deltaTime);
    TovuGL::SetDrawKind("3-D view");
    if (m_currentState) {
        m_currentState->Draw();
    }
    TovuGL::PopMatrix();
    EndLetterbox();
    TovuGL::PushMatrix();
    TovuGL::SetDrawKind("2-D overlay");
    if (m_currentState) {
        m_currentState->Draw2d();
    }
    TovuGL::PopMatrix();
    DrawNotices(m_textWriter->DrawLines());
    // Only the colour from UpdateFade should be left here; any other count means that a push and a
    // pop did not match.
    if (m_colourStack.size() != 1) {
        std::cout << "Colour stack error\n";
    }
    if (!m_colourStack.empty()) {
        m_colourStack.pop_back();
    }
}

void Engine::UpdateFade()
{
    const Colour& c = m_fadeColour;
    switch (m_fadeMode) {
    case FADING_OUT:
        m_fadeValue -= m_deltaTime * kFadeRate;
        PushColour(c.r * m_fadeValue, c.g * m_fadeValue, c.b * m_fadeValue, 1.0f);
        // Written as a negation so that a NaN value also ends the fade. The dark colour is already
        // pushed, so the new state's first frame is drawn in it.
        if (!(m_fadeValue > kFadeEnd)) {
            m_fadeMode = STEADY;
            SwitchToPendingState();
        }
        break;
    case FADING_IN:
        m_fadeValue += m_deltaTime * kFadeRate;
        if (m_fadeValue > 1.0f) {
            m_fadeValue = 1.0f;
            m_fadeMode = STEADY;
        }
        PushColour(c.r * m_fadeValue, c.g * m_fadeValue, c.b * m_fadeValue, 1.0f);
        break;
    default:
        // Pushed in steady frames too, because Draw expects one colour to take off at the end.
        PushColour(c.r, c.g, c.b, 1.0f);
        break;
    }
}

void Engine::ClearScreen() { TovuGL::InitFrame(m_clearColour[0], m_clearColour[1], m_clearColour[2]); }

void Engine::SetClearColour(float r, float g, float b)
{
    m_clearColour[0] = r;
    m_clearColour[1] = g;
    m_clearColour[2] = b;
}

void Engine::InitGL()
{
    TovuGL::Init();
    TovuGL::SetPerspectiveProjection(kFieldOfView, kAspect);
    if (GetConfigValue("lighting") == "y") {
        TovuGL::Enable(TovuGL::LIGHTING);
    } else {
        TovuGL::Disable(TovuGL::LIGHTING);
    }
}

void Engine::SetViewport(int width, int height)
{
    m_viewportWidth = width;
    // A window can shrink to no height at all; 1 keeps the viewport from being empty.
    m_viewportHeight = height == 0 ? 1 : height;
    TovuGL::Viewport(0, 0, m_viewportWidth, m_viewportHeight);
}

void Engine::OnResize(int width, int height)
{
    // The states are told first and get the raw height, even 0; while they run, the Engine still
    // holds the old viewport size.
    for (auto& [name, state] : m_states) {
        state->OnResize(width, height);
    }
    SetViewport(width, height);
}

void Engine::SetLetterbox(bool on)
{
    m_letterbox = on ? kLetterboxOn : 0.0f;
}

void Engine::BeginLetterbox()
{
    if (m_letterbox == 0.0f) {
        return;
    }
    const float h = static_cast<float>(m_viewportHeight);
    // With a height of 600, each bar is 2.5 * 600 * 0.05 = 75 and top is 525, leaving a strip 450
    // high.
    const int bar = static_cast<int>(m_letterbox * h * 0.05f);
    const int top = static_cast<int>(h * (1.0f - m_letterbox * 0.05f));
    TovuGL::Viewport(0, bar, m_viewportWidth, top - bar);
    TovuGL::SetPerspectiveProjection(kFieldOfView, kLetterboxAspect);
}

void Engine::EndLetterbox()
{
    // Tests the same value as BeginLetterbox, so the setting must not change between the two
    // calls, or the viewport would not match it.
    if (m_letterbox == 0.0f) {
        return;
    }
    TovuGL::Viewport(0, 0, m_viewportWidth, m_viewportHeight);
    TovuGL::SetPerspectiveProjection(kFieldOfView, kAspect);
}

// --- Colour stack ---

void Engine::PushColour(float r, float g, float b, float a)
{
    // Colours multiply down the stack: 0.5 pushed onto 0.5 draws at 0.25. This is how the fade
    // darkens everything drawn through PushColour, while PushAbsoluteColour escapes it.
    const Colour top = GetColour();
    PushAbsoluteColour(top.r * r, top.g * g, top.b * b, top.a * a);
}

void Engine::PushAbsoluteColour(float r, float g, float b, float a)
{
    TovuGL::SetColour(r, g, b, a);
    m_colourStack.emplace_back(r, g, b, a);
}

void Engine::PopColour()
{
    if (m_colourStack.empty()) {
        std::cout << "Colour stack error\n";
        return;
    }
    m_colourStack.pop_back();
    // The renderer knows only the colour last set, so the one now on top has to be sent again.
    const Colour top = GetColour();
    TovuGL::SetColour(top.r, top.g, top.b, top.a);
}

// --- Sound ---

void Engine::SetSoundPlayer(const RCPtr<SoundPlayer>& player) { m_soundPlayer = player; }

RCPtr<SoundPlayer> Engine::GetSoundPlayer() const { return m_soundPlayer; }

bool Engine::PlayWav(const std::string& name, float volume)
{
    return m_soundPlayer && m_soundPlayer->PlayWav(File::GetRoot() + name, volume);
}

bool Engine::PlaySong(const std::string& name)
{
    if (!m_soundPlayer) {
        return false;
    }
    // Asking again for the remembered song leaves the player untouched, so a screen can request
    // its music repeatedly without restarting it.
    if (name == m_lastSong) {
        return true;
    }
    StopSong();
    m_lastSong = name;
    return m_soundPlayer->PlaySong(File::GetRoot() + name);
}

void Engine::StopSong()
{
    if (m_soundPlayer) {
        m_soundPlayer->StopSong();
    }
}

// --- Settings ---

void Engine::SetConfigValue(const char* key, const char* value) { m_settings->SetValue(key, value); }

std::string Engine::GetConfigValue(const std::string& key)
{
    const std::string value = m_settings->GetValue(key);
    // An empty value counts as missing: it is reported, and the caller still gets the empty
    // string. GetConfigValueUnreported is the quiet way to ask.
    if (value.empty()) {
        ReportError("Missing value for " + key + " in game config.");
    }
    return value;
}

// Loads one state per call, so the caller can draw between loads. The status is 2 when more states
// remain, 1 when the last is done or none is left, and 0 when a load failed. With two states,
// successful calls give 2, then 1, then 1 again.
void Engine::LoadNextState(int* status)
{
    auto next = m_statesLoadStarted ? m_states.upper_bound(m_lastLoadedState) : m_states.begin();
    if (next == m_states.end()) {
        *status = 1;
        return;
    }
    m_statesLoadStarted = true;
    // The place is kept as a name, not an iterator, so a Load may add or replace states. It is
    // stored before loading, so a call after a failure goes on to the next state.
    m_lastLoadedState = next->first;
    // Held: a state's Load may replace its own registration.
    const RCPtr<EngineState> state = next->second;
    if (!state->Load()) {
        *status = 0;
        return;
    }
    *status = m_states.upper_bound(m_lastLoadedState) == m_states.end() ? 1 : 2;
}

void Engine::RestartStateLoading()
{
    m_lastLoadedState.clear();
    m_statesLoadStarted = false;
}

std::string Engine::GetConfigValueUnreported(const std::string& key) const { return m_settings->GetValue(key); }

bool Engine::LoadConfig(const std::string& fileName)
{
    m_settingsFileName = fileName;
    if (fileName.empty()) {
        ReportError("No config filename set.");
        return false;
    }
    // A failed load is reported but not fatal: the values below then come from what the settings
    // already hold, such as the built-in defaults.
    if (!m_settings->Load(fileName)) {
        ReportError("Failed to load config file.");
    }
    m_maxDeltaTime = GetConfigFloat("max_delta_t");
    m_joystickEnabled = GetConfigValue("joystick") == "y";
    m_joystickZeroZone = GetConfigFloat("joystick_zero_zone");
    return true;
}

bool Engine::LoadFonts()
{
    if (!FontManager::Instance()->Load()) {
        ReportError("Failed to load fonts.");
        return false;
    }
    return true;
}

bool Engine::LoadCharacters(const std::string& fileName) { return CharacterManager::Instance()->Load(fileName); }

void Engine::ClearTextWriter() { m_textWriter->Clear(); }

// --- Game objects ---

Engine::GameObjectMap& Engine::GetGameObjectsInRoom(int levelId, int roomId)
{
    // Asking for an unknown room creates an empty entry, so the result can be filled directly.
    // ClearGameObjects makes such references invalid.
    return m_gameObjectsByRoom[{levelId, roomId}];
}

RCPtr<MessageRecipient> Engine::GetGameObject(int id) const
{
    const auto it = m_gameObjects.find(id);
    return it == m_gameObjects.end() ? RCPtr<MessageRecipient>() : it->second;
}

void Engine::AddGameObject(int levelId, int roomId, const RCPtr<MessageRecipient>& object)
{
    if (!object) {
        return;
    }
    const int id = object->GetId();
    const auto old = m_gameObjects.find(id);
    // A clash is printed but not refused: from here on the id finds the new object.
    if (old != m_gameObjects.end()) {
        std::cout << "GAME OBJECT ID CLASH!! object ID " << id << "  OLD OBJ: " << old->second->GetTypeName()
                  << "  NEW OBJ: " << object->GetTypeName() << std::endl;
    }
    m_gameObjects[id] = object;
    m_places[id] = Place{levelId, roomId};
    // Counts changes in which objects are in which room: adding, erasing, clearing and moves to a
    // different room.
    ++m_roomChanges;
    GetGameObjectsInRoom(levelId, roomId)[id] = object;
    // The object is already stored by id and by room, so the state can look it up while handling
    // this call.
    if (object->IsGameObject() && m_currentState) {
        m_currentState->OnGameObjectAdded(object);
    }
}

void Engine::SetGameObjectRoom(int id, int roomId)
{
    const auto place = m_places.find(id);
    if (place == m_places.end()) {
        return;
    }
    const RCPtr<MessageRecipient> object = m_gameObjects[id];
    GetGameObjectsInRoom(place->second.levelId, place->second.roomId).erase(id);
    // A move to the same room stores the object again but does not count as a change. The level
    // stays the same in either case.
    if (place->second.roomId != roomId) {
        ++m_roomChanges;
    }
    place->second.roomId = roomId;
    object->SetRoomId(roomId);
    GetGameObjectsInRoom(place->second.levelId, roomId)[id] = object;
}

void Engine::EraseGameObject(int id)
{
    const auto place = m_places.find(id);
    if (place == m_places.end()) {
        return;
    }
    // This reference keeps the object alive until the method returns, so it is not destroyed while
    // the maps are half updated.
    const RCPtr<MessageRecipient> object = m_gameObjects[id];
    GetGameObjectsInRoom(place->second.levelId, place->second.roomId).erase(id);
    m_places.erase(place);
    ++m_roomChanges;
    m_gameObjects.erase(id);
}

void Engine::ClearGameObjects()
{
    ++m_roomChanges;
    m_gameObjects.clear();
    m_places.clear();
    m_gameObjectsByRoom.clear();
}

std::pair<int, int> Engine::GetGameObjectPlace(int id) const
{
    // An unknown id gives the same answer as level 0, room 0.
    const auto it = m_places.find(id);
    return it == m_places.end() ? std::pair<int, int>(0, 0)
                                : std::pair<int, int>(it->second.levelId, it->second.roomId);
}

// Ids start at 1 because 0 has other uses: FindFreeId returns it for "none", and DeliverMessage
// drops messages addressed to it.
bool IsIdFree(int id) { return id >= 1 && !Engine::Instance()->GetGameObject(id); }

int FindFreeId(int first, int last)
{
    // A 64-bit counter: with last at the top of the int range an int counter would wrap.
    for (std::int64_t id = first; id <= last; ++id) {
        if (IsIdFree(static_cast<int>(id))) {
            return static_cast<int>(id);
        }
    }
    // Also the answer for an empty range, where first is greater than last.
    return 0;
}

// --- Game messages ---

void Engine::SendGameMessage(const RCPtr<Message>& message)
{
    if (!message) {
        return;
    }
    // A message with interval 0 is handled before this call returns, even during a pause; the
    // others wait in the queue.
    if (message->GetInterval() != 0.0f) {
        message->SetDeliveryTime(m_time);
        m_messages.Push(message);
    } else {
        DeliverMessage(message);
    }
}

void Engine::DeliverDueMessages()
{
    if (m_paused) {
        return;
    }
    // A message due exactly now waits until the clock has moved on. Each is taken off the queue
    // before its handler runs, so the handler can send further messages.
    while (!m_messages.IsEmpty() && m_messages.Top()->GetDeliveryTime() < m_time) {
        DeliverMessage(m_messages.Pop());
    }
}

void Engine::DeliverMessage(const RCPtr<Message>& message)
{
    // Without a current state the message is lost, not kept for the next one.
    if (message->GetRecipientId() == 0 || !m_currentState) {
        return;
    }
    m_currentState->OnMessage(message.GetPtr());
}

// --- Input ---

void Engine::OnKey(int keyCode, bool down)
{
    // Keys, special events and the mouse reach the state even during a transition; the buttons,
    // direction keys and joystick below do not.
    if (m_currentState) {
        m_currentState->OnKey(keyCode, down);
    }
}

void Engine::OnSpecialEvent(SpecialEvent* event)
{
    if (m_currentState) {
        m_currentState->OnSpecialEvent(event);
    }
}

void Engine::OnRedButton(bool down)
{
    if (!IsInTransition() && m_currentState) {
        m_currentState->OnRedButton(down);
    }
}

void Engine::OnBlueButton(bool down)
{
    if (!IsInTransition() && m_currentState) {
        m_currentState->OnBlueButton(down);
    }
}

void Engine::OnGreenButton(bool down)
{
    if (!IsInTransition() && m_currentState) {
        m_currentState->OnGreenButton(down);
    }
}

void Engine::OnYellowButton(bool down)
{
    if (!IsInTransition() && m_currentState) {
        m_currentState->OnYellowButton(down);
    }
}

void Engine::OnZButton(bool down)
{
    if (!IsInTransition() && m_currentState) {
        m_currentState->OnZButton(down);
    }
}

void Engine::OnUpKey(bool down)
{
    if (IsInTransition() || !m_currentState) {
        return;
    }
    // Repeated reports of the same position are dropped, so a key held down reaches the state as a
    // single press. The other three directions work the same way, each with its own flag.
    if (m_previousUp != down) {
        m_previousUp = down;
        m_currentState->OnUpKey(down);
    }
}

void Engine::OnDownKey(bool down)
{
    if (IsInTransition() || !m_currentState) {
        return;
    }
    if (m_previousDown != down) {
        m_previousDown = down;
        m_currentState->OnDownKey(down);
    }
}

void Engine::OnLeftKey(bool down)
{
    if (IsInTransition() || !m_currentState) {
        return;
    }
    if (m_previousLeft != down) {
        m_previousLeft = down;
        m_currentState->OnLeftKey(down);
    }
}

void Engine::OnRightKey(bool down)
{
    if (IsInTransition() || !m_currentState) {
        return;
    }
    if (m_previousRight != down) {
        m_previousRight = down;
        m_currentState->OnRightKey(down);
    }
}

void Engine::OnJoystickX(float x)
{
    if (!IsInTransition() && m_currentState) {
        // Small deflections count as rest and larger ones pass unscaled: with a zone of 0.2, 0.1
        // becomes 0 and 0.5 stays 0.5.
        m_currentState->OnJoystickX(std::fabs(x) < m_joystickZeroZone ? 0.0f : x);
    }
}

void Engine::OnJoystickY(float y)
{
    if (!IsInTransition() && m_currentState) {
        m_currentState->OnJoystickY(std::fabs(y) < m_joystickZeroZone ? 0.0f : y);
    }
}

void Engine::OnMouseMove(int x, int y)
{
    m_mouseX = x;
    m_mouseY = y;
    if (m_currentState) {
        m_currentState->OnMouseMove(x, y);
    }
}

void Engine::OnMouseButton(bool left, bool ctrl, bool shift)
{
    m_leftButtonDown = left;
    // The time limit is read at the first button event because the settings are not yet loaded
    // when the Engine is constructed.
    if (!m_mouseButtonSeen) {
        m_mouseButtonSeen = true;
        m_doubleClickTime = GetConfigFloat("double-click-max-time");
        // No earlier press: the first press of the run is never half of a double click.
        m_lastLeftPress = -std::numeric_limits<double>::infinity();
    }
    if (left) {
        // With a limit of 0.3, presses at 5.0 and 5.2 make a double click, and one at 5.4 makes
        // another, as every press becomes the new reference. The state gets OnDoubleClick before
        // the OnMouseButton of the same press.
        if (static_cast<float>(m_time - m_lastLeftPress) < m_doubleClickTime && m_currentState) {
            m_currentState->OnDoubleClick();
        }
        m_lastLeftPress = m_time;
        // Seen: the click that goes on from the screen puts the notices away.
        m_notices.clear();
    }
    if (m_currentState) {
        m_currentState->OnMouseButton(left, ctrl, shift);
    }
}

void Engine::OnQuit()
{
    if (m_currentState) {
        m_currentState->OnQuit();
    }
}

int GetMouseX() { return Engine::Instance()->m_mouseX; }
int GetMouseY() { return Engine::Instance()->m_mouseY; }
// Changes only the stored position; unlike OnMouseMove, it does not tell the current state.
void SetMousePosition(const int x, const int y)
{
    Engine* const engine = Engine::Instance();
    engine->m_mouseX = x;
    engine->m_mouseY = y;
}
bool IsLeftButtonDown() { return Engine::Instance()->m_leftButtonDown; }
void SetLeftButtonDown(bool down) { Engine::Instance()->m_leftButtonDown = down; }

// --- Errors ---

void Engine::ReportError(const std::string& message)
{
    const std::string line = EscapeControlBytes(message);
    m_textWriter->AddLine(line);
    LogError(line);
}

void Engine::TellPlayer(const std::string& message)
{
    const std::string line = EscapeControlBytes(message);
    // A notice already on screen is not added twice, but each call is still passed to the log.
    if (std::find(m_notices.begin(), m_notices.end(), line) == m_notices.end()) {
        m_notices.push_back(line);
    }
    LogError(line);
}

void Engine::DrawNotices(const float linesEnd)
{
    if (m_notices.empty()) {
        return;
    }
    // Below the console lines, in smaller yellow letters that stand apart from the screen's
    // own texts; a path in a notice is longer than one line.
    PushColour(1.0f, 0.9f, 0.2f, 1.0f);
    float row = linesEnd + kNoticeRow;
    for (const std::string& notice : m_notices) {
        // PrintWrapped returns the row to go on from, so a notice that wraps pushes the next one
        // down.
        row = m_textWriter->PrintWrapped(0.2f, row, notice, kNoticeSize, kNoticeSize, TextWriter::ALIGN_LEFT);
    }
    PopColour();
}

void Engine::LogError(const std::string& line)
{
    std::cout << line << std::endl;
    // Only repeats in direct succession are folded: A, A, A, B logs A, "A (repeated 2 more times)"
    // and B. The console gets every one.
    if (line == m_lastLoggedError) {
        ++m_foldedRepeats;
        return;
    }
    // Must come before m_lastLoggedError changes, as the summary is written with the old text.
    FlushFoldedErrors();
    m_lastLoggedError = line;
    WriteErrorLog(line);
}

void Engine::FlushFoldedErrors()
{
    if (m_foldedRepeats > 0) {
        WriteErrorLog(m_lastLoggedError + " (repeated " + std::to_string(m_foldedRepeats) +
                      " more times)");
        m_foldedRepeats = 0;
    }
}

void Engine::WriteErrorLog(const std::string& line)
{
    // Kept by the Engine: the folded repeats are written while the program exits, when the
    // save folder's own record may already be gone.
    if (m_errorLogPath.empty()) {
        m_errorLogPath = GetSaveDir() + "errors.txt";
    }
    const std::string& path = m_errorLogPath;
    // Failures in this method are not passed to ReportError, because that would lead back here.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A log that does not exist yet sets the error and skips this. A full one is renamed over the
    // previous ".1" file, so at most two are kept.
    if (!error && size >= kErrorLogLimit) {
        std::filesystem::rename(path, path + ".1", error);
    }
    // A log that cannot be opened loses the line; the screen and console still have it.
    File log(false, File::IMPL_STD);
    if (log.OpenWrite(path, 0, false, false, false)) {
        log.WriteString(Timestamp::Now().ToString() + ": " + line);
        log.Close();
    }
}

} // namespace Tovu
