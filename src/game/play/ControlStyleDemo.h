#pragma once

#include "core/maths/Vec3f.h"
#include "world/characters/ControlStyle.h"

#include <vector>

namespace Tovu
{

class File;

// One step of a demo script: when it fires, where the avatar walks, which heads-up button it
// presses.
struct DemoKeyFrame
{
    // Seconds from the script's start (the file holds the time since the previous frame).
    float time = 0.0f;
    Vec3f destination;
    // -1 for none.
    int hudButton = -1;

    // The time since the previous frame, the destination and the button; false, reported, at
    // the first field that is missing.
    bool Load(File* file);
};

// The demo's scripted player: it ignores every input device and, as the script's time passes,
// walks the avatar to each key frame's point and presses its heads-up button, one frame an
// update, the script starting over after its last frame.
class ControlStyleDemo : public ControlStyle
{
public:
    // "demo-script<n>.txt", n the current room of the level server's current level, in place of
    // any script before; false when it does not open (no frames) or breaks off (the frames read
    // before the cut stay).
    bool LoadScript();
    // The script's frames from an open versioned file: a count, then the frames. Nothing is
    // reserved from the count; the reading stops, false, at the first frame missing.
    bool ReadScript(File* file);
    // The next frame once the script's time reaches it.
    void Update() override;

    const std::vector<DemoKeyFrame>& GetKeyFrames() const { return m_keyFrames; }
    float GetTime() const { return m_time; }
    int GetNext() const { return m_next; }

private:
    // No frames, the script's time at 0.
    void Clear();

    std::vector<DemoKeyFrame> m_keyFrames;
    float m_time = 0.0f;
    int m_next = 0;
};

} // namespace Tovu
