/*
 * Plays a script in place of a player: LoadScript picks the file by the level's current room,
 * ReadScript turns it into timed key frames, and Update fires them in order. The current room must
 * therefore be set before LoadScript runs.
 */
#include "game/play/ControlStyleDemo.h"

#include "core/files/File.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/PetPlayer.h"

#include <string>

namespace Tovu
{

bool DemoKeyFrame::Load(File* file)
{
    if (!file->GetFloat(&time)) {
        file->ReportError("Expected demo keyframe relative time");
        return false;
    }
    if (!file->GetFloat(&destination.x) || !file->GetFloat(&destination.y) || !file->GetFloat(&destination.z)) {
        file->ReportError("Failed to load demo keyframe relative pos");
        return false;
    }
    if (!file->GetInteger(&hudButton)) {
        file->ReportError("Expected demo keyframe hud button");
        return false;
    }
    return true;
}

void ControlStyleDemo::Clear()
{
    m_keyFrames.clear();
    m_time = 0.0f;
    m_next = 0;
}

bool ControlStyleDemo::LoadScript()
{
    // Cleared before the open, so a file that does not open leaves no frames and Update does
    // nothing.
    Clear();
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    const int room = level ? level->GetCurrentRoomId() : 0;
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead("demo-script" + std::to_string(room) + ".txt")) {
        return false;
    }
    return ReadScript(&file);
}

bool ControlStyleDemo::ReadScript(File* file)
{
    Clear();
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected num key frames");
        return false;
    }
    // Gaps of 2, 3 and 1.5 seconds in the file are stored as 2, 5 and 6.5. A count of zero or less
    // gives no frames and still succeeds.
    float t = 0.0f;
    for (int i = 0; i < count; ++i) {
        DemoKeyFrame frame;
        if (!frame.Load(file)) {
            return false;
        }
        t += frame.time;
        frame.time = t;
        m_keyFrames.push_back(frame);
    }
    return true;
}

void ControlStyleDemo::Update()
{
    if (m_keyFrames.empty()) {
        return;
    }
    // The script wraps on the update after its last frame fired, and that update's delta already
    // counts towards the new round.
    if (m_next == static_cast<int>(m_keyFrames.size())) {
        m_time = 0.0f;
        m_next = 0;
    }
    m_time += Engine::Instance()->GetDeltaTime();
    const DemoKeyFrame& frame = m_keyFrames[static_cast<size_t>(m_next)];
    if (m_time < frame.time) {
        return;
    }
    // m_time runs on between frames, so after a long update the overdue ones fire one per update.
    ++m_next;
    if (auto* avatar = dynamic_cast<PetPlayer*>(GetPlayer().GetPtr())) {
        avatar->SetDestination(frame.destination);
    }
    if (frame.hudButton >= 0) {
        HudMenu::Instance()->PressButton(frame.hudButton);
    }
}

} // namespace Tovu
