#pragma once

#include "scene/attribs/Attrib.h"

namespace Tovu
{

// Turns one of the renderer's enable flags on or off for the subtree, saving the flags first
// and restoring them after. Its body: 1 on, 2 off.
class SwitchAttrib : public Attrib
{
public:
    void Apply() override;
    void Restore() override;
    bool Load(File* file) override;
    const char* GetTypeName() const override { return m_kind.typeName; }

protected:
    struct Kind
    {
        int flag;
        const char* typeName;
        // The messages of a missing and of a bad body.
        const char* missing;
        const char* bad;
    };
    explicit SwitchAttrib(const Kind& kind) : m_kind(kind) {}

private:
    Kind m_kind;
    bool m_on = true;
};

// "depth": the depth test.
class DepthAttrib : public SwitchAttrib
{
public:
    DepthAttrib();
    RCPtr<Attrib> Clone() const override { return new DepthAttrib(*this); }
};

// "light": lighting.
class LightAttrib : public SwitchAttrib
{
public:
    LightAttrib();
    RCPtr<Attrib> Clone() const override { return new LightAttrib(*this); }
};

// "blend": alpha blending on and lighting off for the subtree. No body.
class BlendAttrib : public Attrib
{
public:
    void Apply() override;
    // Sets the blend function (source alpha, one minus source alpha), then restores the flags.
    void Restore() override;
    bool Load(File*) override { return true; }
    RCPtr<Attrib> Clone() const override { return new BlendAttrib(*this); }
    const char* GetTypeName() const override { return "blend"; }
};

} // namespace Tovu
