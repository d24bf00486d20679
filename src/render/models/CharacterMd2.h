#pragma once

#include "render/models/Character.h"
#include "render/models/Md2Model.h"

#include <vector>

namespace Tovu
{

class Texture;

// A character that plays the key frames of an MD2 mesh at 10 frames a second and draws
// between the frame of the last step and the current one.
class CharacterMd2 : public Character
{
public:
    // The mesh name, one of the character list's meshes.
    bool Load(File* file) override;
    // The skin of the frame, then the mesh between the two frames.
    void Draw() const override;
    // One frame on after more than 0.1 s; at the end of the animation it loops, holds its last
    // frame or returns to "stand", as the mesh's flags say.
    void Update() override;
    void SetAnimPain() override;
    void SetAnimDeath() override;
    void SetAnimStand() override;
    void SetAnimWalk() override;
    void SetAnimRun() override;
    void SetAnimJump() override;
    void SetAnimTurn() override;
    bool IsAnimRepeating() const override;
    bool IsAnimFreezing() const override;
    std::string GetAnimationName(int index) const override;
    // Nothing for the current index; otherwise the animation starts at its first frame, drawn
    // from the pose shown until now.
    void SetAnimation(int index) override;
    int GetAnimationIndex(const std::string& name) const override;
    const CharacterMd2* AsMd2() const override { return this; }
    // The skin that the current frame shows; null when there is none to bind.
    virtual const Texture* GetSkin() const = 0;
    // Binds the skin, when there is one.
    void BindSkin() const;
    // The triangles Draw draws after binding the skin, appended to out; false when it draws none.
    bool AddTriangles(TovuGL::TriangleList* out) const;
    // Draws the characters in order at the current transform, as each one's Draw does, except
    // that the triangles of MD2 characters in a row that show one skin go to the renderer as one
    // list: a pet's body parts then cost a draw per skin rather than one each.
    // The run's triangle list is kept between calls (main thread only): a frame allocates nothing.
    static void DrawInOrder(const std::vector<RCPtr<Character>>& characters);

    const RCPtr<Md2Model>& GetMesh() const { return m_mesh; }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetPreviousFrame() const { return m_previousFrame; }
    float GetFrameTime() const { return m_frameTime; }

protected:
    CharacterMd2() = default;

    // From the last frame step's pose (0) to the current frame's (1).
    float InterpolationTime() const;

    // Counted, so that a copy keeps its mesh while the manager reloads its list.
    RCPtr<Md2Model> m_mesh;
    // Absolute frame numbers of the mesh.
    int m_currentFrame = 0;
    float m_frameTime = 0.0f;
    int m_previousFrame = 0;
};

// An MD2 character drawn with skins from the texture server.
class CharacterMd2MultiSkin : public CharacterMd2
{
public:
    // The mesh name, a skin count and that many texture references; fewer skins than the kind
    // draws with fail.
    bool Load(File* file) override;
    // Replaces the skins and hands them to the renderer.
    void SetSkins(const std::vector<Texture*>& skins);
    const std::vector<Texture*>& GetSkins() const { return m_skins; }

protected:
    CharacterMd2MultiSkin() = default;

    // Uploads the skins the kind draws with.
    virtual void OnSkinsChanged() = 0;
    // The number of skins the kind draws with.
    virtual size_t GetSkinsNeeded() const = 0;

    // A new copy of the kind T with this one's name, mesh and skins.
    template <class T>
    RCPtr<Character> CloneAs() const
    {
        RCPtr<T> copy = new T();
        copy->m_name = m_name;
        copy->m_mesh = m_mesh;
        copy->m_skins = m_skins;
        return copy;
    }
    // Uploads the first count skins that are there.
    void UploadSkins(size_t count) const;

    // Owned by the texture server.
    std::vector<Texture*> m_skins;
};

// Type "md2": one skin.
class CharacterMd2Regular : public CharacterMd2MultiSkin
{
public:
    RCPtr<Character> Clone() const override { return CloneAs<CharacterMd2Regular>(); }
    // Skin 0; null without it.
    const Texture* GetSkin() const override;

protected:
    void OnSkinsChanged() override { UploadSkins(1); }
    size_t GetSkinsNeeded() const override { return 1; }
};

// Type "md2blinkeyes": two skins, the first shown only on frames 8 and 15 of the mesh, which
// closes the eyes for a moment.
class CharacterMd2Chicken : public CharacterMd2MultiSkin
{
public:
    static constexpr int BLINK_FRAME_1 = 8;
    static constexpr int BLINK_FRAME_2 = 15;

    RCPtr<Character> Clone() const override { return CloneAs<CharacterMd2Chicken>(); }
    // Skin 0 on the blink frames, skin 1 on all others; null with fewer than two.
    const Texture* GetSkin() const override;

protected:
    void OnSkinsChanged() override { UploadSkins(2); }
    size_t GetSkinsNeeded() const override { return 2; }
};

} // namespace Tovu
