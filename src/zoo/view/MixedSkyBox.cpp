#include "zoo/view/MixedSkyBox.h"

#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"
#include "scene/attribs/TexMethods.h"
#include "scene/solids/LeafData.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeaf.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Tovu
{

namespace
{

// A box's one leaf and where its composite places it; null when the box is anything else.
const LeafData* OnlyLeaf(const SolidComponent& box, Orientation* placement)
{
    const SolidComponent* solid = &box;
    *placement = Orientation();
    if (const auto* composite = dynamic_cast<const SolidComposite*>(solid)) {
        if (composite->GetNumChildren() != 1 || !composite->GetChild(0)) {
            return nullptr;
        }
        solid = composite->GetChild(0).GetPtr();
        *placement = solid->GetOrientation();
    }
    const auto* leaf = dynamic_cast<const SolidLeaf*>(solid);
    const LeafData* mesh = leaf ? leaf->GetLeafData() : nullptr;
    if (!mesh || !mesh->IsVisible()) {
        return nullptr;
    }
    // The clamped method and the generated ones bind or map the texture otherwise.
    const TextureMethod* method = mesh->GetTextureMethod().GetPtr();
    if (!method || typeid(*method) != typeid(TexMethodRegular) || !method->GetTexture() ||
        !method->GetTexture()->GetAlphaFileName().empty()) {
        return nullptr;
    }
    return mesh;
}

bool SameTriangles(const TovuGL::TriangleList& a, const TovuGL::TriangleList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TovuGL::Triangle& s, const TovuGL::Triangle& t) {
        for (int i = 0; i < 3; ++i) {
            const TovuGL::Vertex& v = s.v[i];
            const TovuGL::Vertex& w = t.v[i];
            if (v.x != w.x || v.y != w.y || v.z != w.z || v.u != w.u || v.v != w.v) {
                return false;
            }
        }
        return true;
    });
}

// The picture as the texture server holds it, loaded again: the server lets go of its pixels
// once they are uploaded.
bool LoadPicture(const LeafData& mesh, Texture* picture)
{
    if (!picture->Load(mesh.GetTextureMethod()->GetTexture()->GetFileName())) {
        return false;
    }
    picture->SwapRedBlue();
    return picture->GetBitsPerPixel() == 24;
}

} // namespace

MixedSkyBox::~MixedSkyBox()
{
    if (m_textureId != 0) {
        TovuGL::DestroyTexture(&m_textureId);
    }
}

bool MixedSkyBox::Load(const RCPtr<SolidComponent>& dayBox, const RCPtr<SolidComponent>& nightBox)
{
    m_leaf = nullptr;
    if (!dayBox || !nightBox) {
        return false;
    }
    Orientation dayPlace;
    Orientation nightPlace;
    const LeafData* day = OnlyLeaf(*dayBox, &dayPlace);
    const LeafData* night = OnlyLeaf(*nightBox, &nightPlace);
    if (!day || !night || dayPlace != Orientation() || nightPlace != Orientation() ||
        !SameTriangles(day->GetTriangles(), night->GetTriangles())) {
        return false;
    }
    if (!LoadPicture(*day, &m_day) || !LoadPicture(*night, &m_night) || !m_day.SameSize(m_night) ||
        m_day.GetPixels().empty()) {
        return false;
    }
    m_leaf = day;
    m_mixed.assign(m_day.GetPixels().size(), 0);
    m_mixedShare = -1.0f;
    return true;
}

void MixedSkyBox::Mix(const float dayShare)
{
    const std::vector<unsigned char>& day = m_day.GetPixels();
    const std::vector<unsigned char>& night = m_night.GetPixels();
    // What blending the night's fragment at alpha 1 - share over the day's gives, per byte (a
    // share of two bytes is a byte); the rows' padding mixes to padding.
    const float nightShare = 1.0f - dayShare;
    for (size_t i = 0; i < m_mixed.size(); ++i) {
        const float value = dayShare * static_cast<float>(day[i]) + nightShare * static_cast<float>(night[i]);
        m_mixed[i] = static_cast<unsigned char>(std::lround(value));
    }
    if (m_textureId != 0) {
        TovuGL::DestroyTexture(&m_textureId);
    }
    TovuGL::CreateTexture(&m_textureId, {.flag = false, .alpha = false}, m_day.GetWidth(), m_day.GetHeight(),
                          m_mixed.data());
    m_mixedShare = dayShare;
}

void MixedSkyBox::Draw(const float dayShare)
{
    if (!m_leaf) {
        return;
    }
    if (dayShare != m_mixedShare) {
        Mix(dayShare);
    }
    TovuGL::SetDrawKind(m_leaf->GetName());
    TovuGL::UseTexture(m_textureId);
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    TovuGL::DrawTriList(m_leaf->GetTriangles());
}

} // namespace Tovu
