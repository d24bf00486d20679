/*
 * Plays the key frames of a shared MD2 mesh. Update gathers frame time and moves the current frame
 * on, leaving the one before it in m_previousFrame; drawing blends the two by the time gathered
 * since. A change of animation only moves the current frame, so the old pose flows into the new
 * one. Load takes the mesh from the CharacterManager, whose meshes must be read by then, and the
 * subclasses choose the skin.
 */
#include "render/models/CharacterMd2.h"

#include "core/files/File.h"
#include "render/models/CharacterManager.h"
#include "render/gl/RenderContext.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

#include <algorithm>

namespace Tovu
{

namespace
{

constexpr float FRAME_PERIOD = 0.1f;

} // namespace

bool CharacterMd2::Load(File* file)
{
    std::string meshName;
    if (!file->GetDataLine(&meshName)) {
        file->ReportError("Expected MD2 mesh name.");
        return false;
    }
    m_mesh = CharacterManager::Instance()->GetMd2Mesh(meshName);
    if (!m_mesh) {
        file->ReportError("Bad mesh name for MD2 character.");
        return false;
    }
    return true;
}

void CharacterMd2::Draw() const
{
    BindSkin();
    if (m_mesh) {
        m_mesh->Draw(m_previousFrame, m_currentFrame, InterpolationTime());
    }
}

void CharacterMd2::BindSkin() const
{
    TovuGL::SetDrawKind(GetName());
    if (const Texture* skin = GetSkin()) {
        skin->Bind();
    }
}

bool CharacterMd2::AddTriangles(TovuGL::TriangleList* out) const
{
    return m_mesh && m_mesh->AddTriangles(m_previousFrame, m_currentFrame, InterpolationTime(), out);
}

// 0.04 s after a step gives 0.4, so the pose is 40% of the way to the current frame. The cap keeps
// it from running past that frame.
float CharacterMd2::InterpolationTime() const { return std::min(m_frameTime / FRAME_PERIOD, 1.0f); }

void CharacterMd2::DrawInOrder(const std::vector<RCPtr<Character>>& characters)
{
    // The run of characters waiting to be drawn: its skin, its triangles, and whether any of
    // them has frames (Draw sets the texture mode and draws only then).
    static TovuGL::TriangleList triangles;
    triangles.clear();
    const Texture* skin = nullptr;
    bool pending = false;
    bool framed = false;
    const auto drawRun = [&] {
        if (!pending) {
            return;
        }
        // A run is pending only after a character with a skin, so this is not null. It is bound
        // for each run, because a character drawn on its own in between may have bound another
        // texture.
        skin->Bind();
        if (framed) {
            TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
            TovuGL::DrawTriList(triangles);
        }
        triangles.clear();
        pending = false;
        framed = false;
    };
    for (const RCPtr<Character>& character : characters) {
        const CharacterMd2* md2 = character->AsMd2();
        const Texture* const own = md2 ? md2->GetSkin() : nullptr;
        // Whatever cannot join a run is drawn on its own, after the run before it, to keep the
        // drawing order.
        if (own == nullptr) {
            drawRun();
            TovuGL::SetDrawKind(character->GetName());
            character->Draw();
            continue;
        }
        // Only neighbours are joined: skins A, A, B, A make three runs.
        if (own != skin) {
            drawRun();
            TovuGL::SetDrawKind(character->GetName());
            skin = own;
        }
        pending = true;
        // The call stands before the || so that it still adds its triangles when framed is already
        // true.
        framed = md2->AddTriangles(&triangles) || framed;
    }
    // The last run has no change of skin after it to draw it.
    drawRun();
}

void CharacterMd2::Update()
{
    m_frameTime += RenderContext::Get()->GetDeltaTime();
    if (m_frameTime <= FRAME_PERIOD) {
        return;
    }
    // Time beyond the period is dropped and a call steps one frame at most: 0.35 s moves on one
    // frame, not three.
    m_frameTime = 0.0f;
    const int start = m_mesh ? m_mesh->GetAnimStartFrame(m_animationIndex) : -1;
    if (start < 0) {
        // No range to play (an animation the mesh lacks, or its table is off): stay put.
        m_previousFrame = m_currentFrame;
        return;
    }
    const int count = m_mesh->GetAnimFrameCount(m_animationIndex);
    m_previousFrame = m_currentFrame;
    ++m_currentFrame;
    // With start 40 and count 6 the frames are 40 to 45; reaching 46 gives 6, which is the end.
    if (m_currentFrame - start < count) {
        return;
    }
    if (IsAnimRepeating()) {
        // The previous frame is still the last one, so the loop blends from the end back to the
        // start.
        m_currentFrame = start;
    } else if (IsAnimFreezing()) {
        m_currentFrame = start + count - 1;
        m_previousFrame = m_currentFrame;
    } else {
        // Back inside the range first, since SetAnimation takes the current frame as the pose to
        // blend from. If "stand" itself has ended, SetAnimation does nothing and the last frame is
        // held.
        m_currentFrame = start + count - 1;
        SetAnimationNamed("stand");
    }
}

void CharacterMd2::SetAnimPain() { SetAnimationNamed("paina"); }

void CharacterMd2::SetAnimDeath() { SetAnimationNamed("deatha"); }

void CharacterMd2::SetAnimStand() { SetAnimationNamed("stand"); }

void CharacterMd2::SetAnimWalk() { SetAnimationNamed("walk"); }

void CharacterMd2::SetAnimRun()
{
    const int run = GetAnimationIndex("run");
    SetAnimation(run == 0 ? GetAnimationIndex("walk") : run);
}

void CharacterMd2::SetAnimJump() { SetAnimationNamed("jump"); }

void CharacterMd2::SetAnimTurn() { SetAnimationNamed("walk"); }

bool CharacterMd2::IsAnimRepeating() const { return m_mesh && m_mesh->IsRepeating(m_animationIndex); }

bool CharacterMd2::IsAnimFreezing() const { return m_mesh && m_mesh->IsFreezing(m_animationIndex); }

std::string CharacterMd2::GetAnimationName(const int index) const
{
    return m_mesh ? m_mesh->GetAnimationName(index) : "";
}

void CharacterMd2::SetAnimation(const int index)
{
    // Asking again for the running animation does not restart it, so it can be asked for on every
    // frame.
    if (index == m_animationIndex) {
        return;
    }
    m_previousFrame = m_currentFrame;
    Character::SetAnimation(index);
    if (m_mesh) {
        // This is -1 when the mesh has no range for the index; drawing clamps it to frame 0 and
        // Update stays there.
        m_currentFrame = m_mesh->GetAnimStartFrame(index);
        m_animationName = m_mesh->GetAnimationName(index);
    }
}

int CharacterMd2::GetAnimationIndex(const std::string& name) const
{
    return m_mesh ? m_mesh->GetAnimationIndex(name) : 0;
}

bool CharacterMd2MultiSkin::Load(File* file)
{
    if (!CharacterMd2::Load(file)) {
        return false;
    }
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected number of skins.");
        return false;
    }
    // The count is read from the file: nothing is reserved for it, the skins are read one by one.
    std::vector<Texture*> skins;
    for (int i = 0; i < count; ++i) {
        Texture* skin = SingleTextureServer::Instance()->GetTextureFromFile(file);
        if (skin == nullptr) {
            file->ReportError("Failed to load skin.");
            return false;
        }
        skins.push_back(skin);
    }
    // A negative count reads no skins and fails here too, as both kinds need at least one.
    if (skins.size() < GetSkinsNeeded()) {
        file->ReportError("Too few skins for the character type.");
        return false;
    }
    SetSkins(skins);
    return true;
}

void CharacterMd2MultiSkin::SetSkins(const std::vector<Texture*>& skins)
{
    m_skins = skins;
    // Comes after the assignment, because the upload goes through m_skins. Clones copy the list
    // directly and upload nothing.
    OnSkinsChanged();
}

void CharacterMd2MultiSkin::UploadSkins(const size_t count) const
{
    for (size_t i = 0; i < count && i < m_skins.size(); ++i) {
        if (m_skins[i] != nullptr) {
            m_skins[i]->Upload(false);
        }
    }
}

const Texture* CharacterMd2Regular::GetSkin() const { return m_skins.empty() ? nullptr : m_skins[0]; }

const Texture* CharacterMd2Chicken::GetSkin() const
{
    if (m_skins.size() < 2) {
        return nullptr;
    }
    // The frame being blended towards decides, so the skin changes at the very start of the blend
    // into frame 8.
    const bool blink = m_currentFrame == BLINK_FRAME_1 || m_currentFrame == BLINK_FRAME_2;
    return m_skins[blink ? 0 : 1];
}

} // namespace Tovu
