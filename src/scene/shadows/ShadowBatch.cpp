/*
 * Collects shadow triangles and hands them to the renderer in runs that share one state. Add
 * appends to the kept run, flushing it first when the new shadow does not fit; Begin and End
 * bracket a pass, and both flush. The drawing itself happens in Flush, which leaves the batch
 * empty and ready for another texture.
 */
#include "scene/shadows/ShadowBatch.h"

#include "core/base/Singleton.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

bool SameColour(const Colour& a, const Colour& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

ShadowBatch* ShadowBatch::Instance() { return Singleton<ShadowBatch>::Instance(); }

void ShadowBatch::Begin()
{
    Flush();
    m_gathering = true;
}

void ShadowBatch::End()
{
    Flush();
    m_gathering = false;
}

void ShadowBatch::Flush()
{
    if (m_triangles.empty()) {
        return;
    }
    TovuGL::SetDrawKind("shadows");
    m_texture->Bind();
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetBlendFunc();
    TovuGL::SetDepthMask(false);
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    if (m_oneColour) {
        const Colour& c = m_colours.front();
        TovuGL::SetColour(c.r, c.g, c.b, c.a);
        TovuGL::DrawTriList(m_triangles);
        // The run's colour replaced the current one, so the engine's is put back for what is drawn
        // next.
        const Colour top = Engine::Instance()->GetColour();
        TovuGL::SetColour(top.r, top.g, top.b, top.a);
    } else {
        TovuGL::DrawColouredTriList(m_triangles, m_colours);
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
    m_triangles.clear();
    m_colours.clear();
    m_texture = nullptr;
    m_oneColour = true;
}

void ShadowBatch::Add(const Texture& texture, const Colour& colour, const TovuGL::TriangleList& triangles)
{
    if (triangles.empty()) {
        return;
    }
    const bool lit = (TovuGL::GetFlags() & TovuGL::LIGHTING) != 0;
    // A set texture means that something is kept, so m_colours has a first element to compare
    // with.
    if (m_texture) {
        const bool sameColour = SameColour(colour, m_colours.front());
        if (&texture != m_texture || lit != m_lit || (!lit && !sameColour)) {
            Flush();
        } else if (!sameColour) {
            m_oneColour = false;
        }
    }
    m_texture = &texture;
    m_lit = lit;
    m_triangles.insert(m_triangles.end(), triangles.begin(), triangles.end());
    // One colour a vertex, in step with m_triangles: 2 triangles append 6 colours.
    m_colours.insert(m_colours.end(), 3 * triangles.size(), colour);
    if (!m_gathering) {
        Flush();
    }
}

} // namespace Tovu
