/*
 * Sets renderer flags for a subtree: Apply pushes the flags it is about to change, and Restore
 * pops them. The depth and light attributes share one implementation and differ only in the flag,
 * name and messages they pass to it.
 */
#include "scene/attribs/StateAttribs.h"

#include "core/files/File.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

void SwitchAttrib::Apply()
{
    // The push must come before the change, or Restore would bring back the changed flag.
    TovuGL::PushAttrib(m_kind.flag);
    if (m_on) {
        TovuGL::Enable(m_kind.flag);
    } else {
        TovuGL::Disable(m_kind.flag);
    }
}

void SwitchAttrib::Restore() { TovuGL::PopAttrib(); }

bool SwitchAttrib::Load(File* const file)
{
    int value = 0;
    if (!file->GetInteger(&value)) {
        file->ReportError(m_kind.missing);
        return false;
    }
    // Off is 2, so a 0 in the file is an error; m_on then keeps its value.
    if (value != 1 && value != 2) {
        file->ReportError(m_kind.bad);
        return false;
    }
    m_on = value == 1;
    return true;
}

DepthAttrib::DepthAttrib()
    : SwitchAttrib({TovuGL::DEPTH_TEST, "depth", "Expected depth buffer flag.", "Bad depth test flag."})
{
}

LightAttrib::LightAttrib()
    : SwitchAttrib({TovuGL::LIGHTING, "light", "Expected lighting flag.", "Bad lighting flag."})
{
}

void BlendAttrib::Apply()
{
    // Both flags go into one push, which the single pop in Restore matches.
    TovuGL::PushAttrib(TovuGL::LIGHTING | TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
}

void BlendAttrib::Restore()
{
    TovuGL::SetBlendFunc();
    TovuGL::PopAttrib();
}

} // namespace Tovu
