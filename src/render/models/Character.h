#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class CharacterMd2;
class File;

// One animated model as the world draws it: a mesh with its skins, the current animation chosen
// by name and a position within it. Game objects never share one: the CharacterManager hands
// out copies (Clone), which share only the mesh and the skins.
class Character : public Shareable
{
public:
    // The animation name of a copy until its first SetAnimation.
    static constexpr const char* NEVER_SET = "<never set?>";

    ~Character() override = default;

    // A new copy: same name, mesh and skins, at the start of animation 0.
    virtual RCPtr<Character> Clone() const = 0;
    // Reads the character body of the character list; false, reported through the file.
    virtual bool Load(File* file) = 0;
    // Draws at the renderer's current transform.
    virtual void Draw() const = 0;
    // This character as an MD2 one, without walking the class tree each frame; null for others.
    virtual const CharacterMd2* AsMd2() const { return nullptr; }
    // Steps the animation by the Engine's frame time.
    virtual void Update();
    // The named animations: "paina", "deatha", "stand", "walk", "run" ("walk" where the mesh has
    // no "run"), "jump" and, for turning, "walk".
    virtual void SetAnimPain();
    virtual void SetAnimDeath();
    virtual void SetAnimStand();
    virtual void SetAnimWalk();
    virtual void SetAnimRun();
    virtual void SetAnimJump();
    virtual void SetAnimTurn();
    // Whether the current animation loops, or holds its last frame, when it ends.
    virtual bool IsAnimRepeating() const = 0;
    virtual bool IsAnimFreezing() const = 0;
    virtual std::string GetAnimationName(int index) const = 0;
    // Makes the animation of that index current (the base only stores the index).
    virtual void SetAnimation(int index);
    // The index of the named animation; 0 when there is none of that name.
    virtual int GetAnimationIndex(const std::string& name) const = 0;

    int GetCurrentAnimation() const { return m_animationIndex; }
    const std::string& GetCurrentAnimationName() const { return m_animationName; }
    // The id the CharacterManager holds the character under.
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

protected:
    Character() = default;

    // SetAnimation of the named animation.
    void SetAnimationNamed(const std::string& name) { SetAnimation(GetAnimationIndex(name)); }

    int m_animationIndex = 0;
    std::string m_animationName = NEVER_SET;
    std::string m_name;
};

} // namespace Tovu
