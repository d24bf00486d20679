#pragma once

#include "core/maths/Colour.h"
#include "core/messages/Message.h"
#include "core/messages/MessageQueue.h"
#include "core/base/RCPtr.h"
#include "render/gl/RenderContext.h"
#include "runtime/EarthQuake.h"
#include "runtime/ProgressCallback.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <utility>

namespace Tovu
{

class Camera;
class ConfigFile;
class DayNightSkyBase;
class EngineState;
class GameState;
class MessageRecipient;
class SoundPlayer;
class SpecialEvent;
class TextWriter;

// The one process-wide object at the centre of the runtime: it owns the screens (states
// registered by name) and switches between them at once or through a fade to black, keeps game
// time, runs each frame's draw and update, and holds the settings, the game-object registry,
// the delayed game messages and the input dispatch to the current state. While it lives it is
// the context render draws with.
class Engine final : public RenderContext
{
public:
    // Fade modes, and the modes of a state change.
    enum { FADING_IN = 0, STEADY = 1, FADING_OUT = 2 };
    enum { CHANGE_FADE_OUT = 0, CHANGE_NOW = 1, CHANGE_NOW_FADE_IN = 2 };

    // Game objects by id. Objects are held as message recipients, the part of them the engine
    // calls on.
    using GameObjectMap = std::map<int, RCPtr<MessageRecipient>>;

    // Created on first use, destroyed at exit.
    static Engine* Instance();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- States ---
    // Stores the state under the name, replacing (and releasing) one stored there before.
    bool AddState(const std::string& name, EngineState* state);
    // Null when no state has that name.
    RCPtr<EngineState> GetState(const std::string& name) const;
    const std::map<std::string, RCPtr<EngineState>>& GetStates() const { return m_states; }
    RCPtr<EngineState> GetCurrentState() const;
    // The current state's camera; null for states without a 3-D view.
    Camera* GetCamera() const;
    // A name no state is registered under is ignored.
    void ChangeState(const std::string& name, int mode);
    // Mode 1 switches now, only when no fade runs; mode 0 fades out and then switches, only when
    // no fade runs; mode 2 switches now and fades in, cutting any fade short. Changing to the
    // current state does nothing.
    void ChangeStateTo(const RCPtr<EngineState>& state, int mode);
    // True while a fade runs; buttons, arrows and joystick axes are dropped then.
    bool IsInTransition() const { return m_fadeMode != STEADY; }
    void StartFadeOut(const RCPtr<EngineState>& state);
    void SwitchState(const RCPtr<EngineState>& state);
    void SwitchToPendingState();
    int GetFadeMode() const { return m_fadeMode; }
    float GetFadeValue() const { return m_fadeValue; }
    // Before a game starts: every state's OnNewGame, ResetPlayers and StartLevel in name order;
    // the queued messages and the console lines go (with resetObjects, every game object's
    // state becomes 0 first).
    void ResetGame(bool resetObjects);
    // StartLevel on every state in name order, after the current room changed.
    void NotifyRoomChange();

    // --- Time ---
    // Game time now; the frame time becomes the difference to the last call, clamped to
    // 0..the maximum frame time.
    void SetTime(double now);
    double GetTime() const { return m_time; }
    float GetDeltaTime() const override { return m_deltaTime; }
    float GetMaxDeltaTime() const { return m_maxDeltaTime; }
    // While paused no delayed message is delivered; unpausing sets the time back to the moment
    // of the pause.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }

    // --- The frame ---
    // Due messages, the sound player, the current state's update.
    void Update();
    // Clear, fade, the 3-D view letterboxed and shaken, the 2-D overlay, the console lines.
    void Draw();
    void UpdateFade();
    void ClearScreen();
    void SetClearColour(float r, float g, float b);
    bool IsClearColourBlack() const { return m_clearColour[0] == 0.0f && m_clearColour[1] == 0.0f && m_clearColour[2] == 0.0f; }
    // Once the window exists: renderer state, projection and lighting from the settings.
    void InitGL();
    // A height of 0 is stored as 1.
    void SetViewport(int width, int height);
    // Every state's OnResize in name order, then the viewport.
    void OnResize(int width, int height);
    int GetViewportWidth() const { return m_viewportWidth; }
    int GetViewportHeight() const { return m_viewportHeight; }
    // Black bands of an eighth of the height at top and bottom of the 3-D view.
    void SetLetterbox(bool on);
    void BeginLetterbox();
    void EndLetterbox();

    // --- Colour stack: every drawing colour goes through it ---
    // The top (white when empty) times the given colour becomes the renderer colour and is
    // pushed.
    void PushColour(float r, float g, float b, float a) override;
    // The given colour unchanged.
    void PushAbsoluteColour(float r, float g, float b, float a);
    // The new top, or white when the stack is empty, becomes the renderer colour. On an empty
    // stack it only reports.
    void PopColour() override;
    int GetColourStackSize() const { return static_cast<int>(m_colourStack.size()); }
    // The drawing colour: the top, or white when the stack is empty.
    Colour GetColour() const { return m_colourStack.empty() ? Colour() : m_colourStack.back(); }

    EarthQuake& GetEarthQuake() { return m_earthQuake; }

    // --- Sound: each call puts the data root before the name; false without a player ---
    void SetSoundPlayer(const RCPtr<SoundPlayer>& player);
    RCPtr<SoundPlayer> GetSoundPlayer() const;
    bool PlayWav(const std::string& name, float volume);
    // Starting the song last started through here again does nothing (and says true).
    bool PlaySong(const std::string& name);
    void StopSong();

    // --- Settings ---
    void SetConfigValue(const char* key, const char* value);
    // An absent or empty value is reported as "Missing value for <key> in game config." and
    // read as "".
    std::string GetConfigValue(const std::string& key) override;
    // The value as it stands: "" when absent, without a report.
    std::string GetConfigValueUnreported(const std::string& key) const;
    // Lays the settings file (under the data root) over the built-in values, then takes the
    // maximum frame time and the joystick settings from the result. False only without a name.
    bool LoadConfig(const std::string& fileName);
    bool LoadFonts();
    // Reads the character list into the CharacterManager; false (reported) when it fails.
    bool LoadCharacters(const std::string& fileName);
    GameState* GetGameState() { return m_gameState.get(); }
    TextWriter* GetTextWriter() override { return m_textWriter.get(); }
    void ClearTextWriter();

    // --- Start-up loading (its steps: world/play/EngineLoadStep.h) ---
    // Load of the next registered state in name order, the first on the first call: *status
    // 0 when it failed, 1 when it was the last (or none was left), 2 when more follow.
    void LoadNextState(int* status);
    // LoadNextState starts again from the first state.
    void RestartStateLoading();
    ProgressCallback& GetProgressCallback() { return m_progressCallback; }

    // --- Game objects, by id and by (level id, room id) ---
    GameObjectMap& GetGameObjects() { return m_gameObjects; }
    // Created empty when the room has none.
    GameObjectMap& GetGameObjectsInRoom(int levelId, int roomId);
    // Grows whenever an object is added to a room, moved to another or erased (what a cache of
    // a room's objects checks).
    unsigned long long GetRoomChangeCount() const { return m_roomChanges; }
    RCPtr<MessageRecipient> GetGameObject(int id) const;
    // The registered object with that id when it is a T; null when none is, or it is another type.
    // It walks the class tree: a frame's look-ups go through FindGameObject (world/), by kind bit.
    template <class T>
    RCPtr<T> GetGameObjectAs(int id) const
    {
        return RCPtr<T>(dynamic_cast<T*>(GetGameObject(id).GetPtr()));
    }
    // Files the object under its id and in the room's map; an id already taken is reported on
    // the console and the new object replaces the old one.
    void AddGameObject(int levelId, int roomId, const RCPtr<MessageRecipient>& object);
    // Moves the object's entry to another room of its level; unknown ids are ignored.
    void SetGameObjectRoom(int id, int roomId);
    // Unknown ids are ignored.
    void EraseGameObject(int id);
    void ClearGameObjects();
    // The (level id, room id) the object is filed under; (0, 0) for an unknown id.
    std::pair<int, int> GetGameObjectPlace(int id) const;

    // --- Game messages ---
    // Interval 0: delivered before this returns (even while paused); otherwise queued until
    // its delivery time has passed.
    void SendGameMessage(const RCPtr<Message>& message);
    // Every queued message due before now, in order; nothing while paused.
    void DeliverDueMessages();
    // To the current state, which hands it to the recipient; recipient 0 drops it.
    void DeliverMessage(const RCPtr<Message>& message);
    void ClearMessageQueue() { m_messages.Clear(); }
    void RemoveMessagesForRecipient(int id) { m_messages.RemoveForRecipient(id); }
    const MessageQueue& GetMessageQueue() const { return m_messages; }

    // --- Input, passed to the current state ---
    void OnKey(int keyCode, bool down);
    void OnSpecialEvent(SpecialEvent* event);
    void OnRedButton(bool down);
    void OnBlueButton(bool down);
    void OnGreenButton(bool down);
    void OnYellowButton(bool down);
    void OnZButton(bool down);
    // Arrows reach the state only when they change.
    void OnUpKey(bool down);
    void OnDownKey(bool down);
    void OnLeftKey(bool down);
    void OnRightKey(bool down);
    // Values inside the zero zone are passed as 0.
    void OnJoystickX(float x);
    void OnJoystickY(float y);
    void OnMouseMove(int x, int y);
    // Two left presses closer than "double-click-max-time" also give the state OnDoubleClick,
    // before the second press.
    void OnMouseButton(bool left, bool ctrl, bool shift);
    void OnQuit();
    bool IsJoystickEnabled() const { return m_joystickEnabled; }
    void SetJoystickEnabled(bool enabled) { m_joystickEnabled = enabled; }

    // --- Errors ---
    // On screen (the console lines), on the console, and appended to "errors.txt" in the save
    // folder as "<local time>: <message>". A message repeated at once is folded into one line
    // that counts the repeats; past about 1 MB the log moves to "errors.txt.1".
    void ReportError(const std::string& message);
    // A repair the player must learn of (a damaged file kept aside, the names mended): logged
    // as ReportError logs, and shown as a notice over every screen, which no change of screen
    // clears, until the player's next click; one already shown and not yet clicked away is not
    // added again.
    void TellPlayer(const std::string& message);
    // The notices not yet clicked away, oldest first.
    const std::vector<std::string>& GetNotices() const { return m_notices; }

    // --- The day and night sky the game installs; only the running state uses it ---
    template <class Sky = DayNightSkyBase>
    RCPtr<Sky> GetSky() const
    {
        return RCPtr<Sky>(static_cast<Sky*>(m_sky.GetPtr()));
    }
    template <class Sky>
    void SetSky(const RCPtr<Sky>& sky)
    {
        m_sky = sky.GetPtr();
    }

private:
    template <class T> friend class Singleton;
    friend int GetMouseX();
    friend int GetMouseY();
    friend void SetMousePosition(int x, int y);
    friend bool IsLeftButtonDown();
    friend void SetLeftButtonDown(bool down);
    Engine();

    void WriteErrorLog(const std::string& line);
    // The console output and the error log of a report, repeats folded.
    void LogError(const std::string& line);
    // The notices from below the console lines, which end at row linesEnd.
    void DrawNotices(float linesEnd);
    void FlushFoldedErrors();

    ProgressCallback m_progressCallback;
    // The name of the state LoadNextState loaded last (empty before the first).
    std::string m_lastLoadedState;
    bool m_statesLoadStarted = false;
    double m_time = 0.0;
    float m_deltaTime = 0.0f;
    float m_maxDeltaTime = 0.04f;
    std::unique_ptr<TextWriter> m_textWriter;
    std::map<std::string, RCPtr<EngineState>> m_states;
    RCPtr<EngineState> m_currentState;
    RCPtr<EngineState> m_pendingState;
    RCPtr<SoundPlayer> m_soundPlayer;
    std::string m_lastSong;
    int m_fadeMode = STEADY;
    float m_fadeValue = 0.0f;
    std::unique_ptr<ConfigFile> m_settings;
    std::string m_settingsFileName;
    float m_clearColour[3] = {1.0f, 1.0f, 1.0f};
    std::unique_ptr<GameState> m_gameState;

    struct Place {
        int levelId;
        int roomId;
    };
    GameObjectMap m_gameObjects;
    std::map<int, Place> m_places;
    std::map<std::pair<int, int>, GameObjectMap> m_gameObjectsByRoom;
    unsigned long long m_roomChanges = 0;

    MessageQueue m_messages;
    int m_viewportWidth = 0;
    int m_viewportHeight = 1;
    float m_letterbox = 0.0f;
    Colour m_fadeColour{1.0f, 1.0f, 1.0f, 1.0f};
    RCPtr<Shareable> m_sky;

    bool m_joystickEnabled = false;
    float m_joystickZeroZone = 0.0f;
    bool m_previousLeft = false;
    bool m_previousRight = false;
    // Unset until the first call that reaches the state, so that call always does.
    std::optional<bool> m_previousUp;
    std::optional<bool> m_previousDown;
    // The mouse as the window last reported it (GetMouseX, IsLeftButtonDown).
    int m_mouseX = -1;
    int m_mouseY = -1;
    bool m_leftButtonDown = false;
    bool m_mouseButtonSeen = false;
    double m_lastLeftPress = 0.0;
    float m_doubleClickTime = 0.0f;

    std::deque<Colour> m_colourStack;
    bool m_paused = false;
    double m_pauseTime = 0.0;
    EarthQuake m_earthQuake;

    // The last line written to "errors.txt" and how often it came again since.
    std::string m_lastLoggedError;
    int m_foldedRepeats = 0;
    std::vector<std::string> m_notices;
    std::string m_errorLogPath;
};

// The mouse as the window last reported it, in window pixels; (-1, -1) before any move.
int GetMouseX();
int GetMouseY();
// The pointer as a button event found it, without a move for the state: a press is tested
// where it is made.
void SetMousePosition(int x, int y);
// The left button as the last button event (or a GUI element) left it.
bool IsLeftButtonDown();
void SetLeftButtonDown(bool down);

// True when id is at least 1 and no game object is registered under it.
bool IsIdFree(int id);
// The smallest free id from first to last inclusive; 0 when there is none.
int FindFreeId(int first, int last);

} // namespace Tovu
