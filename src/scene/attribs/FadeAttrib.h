#pragma once

#include "scene/attribs/Attrib.h"

namespace Tovu
{

// How far see-through scenery has faded: while fading, its alpha falls one unit a second to
// its minimum; while not, it rises back to 1.
class Fade
{
public:
    // dt seconds on.
    void Step(float dt);
    void SetFading(bool fading) { m_fading = fading; }
    bool IsFading() const { return m_fading; }
    float GetAlpha() const { return m_alpha; }
    void SetMinAlpha(float alpha) { m_minAlpha = alpha; }

private:
    bool m_fading = false;
    float m_alpha = 1.0f;
    float m_minAlpha = 0.1f;
};

// "fade": scenery of a room's scene that the player sees through while it stands between the
// camera and the avatar; the game says when it fades. While not wholly opaque the subtree is
// blended at the fade's alpha and writes no depth, so that what stands behind it, drawn after
// the room, shows. No body.
class FadeAttrib : public Attrib
{
public:
    // Steps the fade by the frame time, then blends while it is see-through.
    void Apply() override;
    void Restore() override;
    bool Load(File*) override { return true; }
    RCPtr<Attrib> Clone() const override { return new FadeAttrib(*this); }
    const char* GetTypeName() const override { return "fade"; }

    Fade& GetFade() { return m_fade; }

private:
    Fade m_fade;
    // Whether the last Apply blended, for Restore to undo.
    bool m_blended = false;
};

} // namespace Tovu
