#pragma once

#include "scene/attribs/Attrib.h"
#include "scene/functions/Function.h"
#include "scene/attribs/TextureMethod.h"

namespace Tovu
{

// The attributes that move a texture through the texture matrix. Apply multiplies onto
// whatever the texture matrix holds; Restore sets it back to the identity.
class TextureMatrixAttrib : public Attrib
{
public:
    void Apply() override;
    void Restore() override;

protected:
    // Advances the clock and multiplies the texture matrix, which is current while this runs.
    virtual void ApplyToTextureMatrix() = 0;
};

// "texrotate": the texture turns about z at its angular velocity (degrees per second, its
// body), the angle kept within a turn.
class TextureRotateAttrib : public TextureMatrixAttrib
{
public:
    bool Load(File* file) override;
    RCPtr<Attrib> Clone() const override { return new TextureRotateAttrib(*this); }
    const char* GetTypeName() const override { return "texrotate"; }

    float GetAngle() const { return m_angle; }

protected:
    void ApplyToTextureMatrix() override;

private:
    float m_angle = 0.0f;
    float m_velocity = 0.0f;
};

// "texscroll": the texture slides at a velocity in texture units per second (x, y, z, its
// body). Textures repeat, so the offsets are kept modulo 1.
class TextureScrollAttrib : public TextureMatrixAttrib
{
public:
    TextureScrollAttrib() = default;
    TextureScrollAttrib(float vx, float vy, float vz);

    bool Load(File* file) override;
    RCPtr<Attrib> Clone() const override { return new TextureScrollAttrib(*this); }
    const char* GetTypeName() const override { return "texscroll"; }

protected:
    void ApplyToTextureMatrix() override;

private:
    float m_velocity[3] = {0.0f, 0.0f, 0.0f};
    float m_offset[3] = {0.0f, 0.0f, 0.0f};
};

// "texscale": the texture scaled per axis by a sine function (a "shm_move" body) from scale 1;
// an axis whose period is 0.00005 or less keeps scale 1. Clones share the function and its
// clock.
class TextureScaleAttrib : public TextureMatrixAttrib
{
public:
    bool Load(File* file) override;
    RCPtr<Attrib> Clone() const override { return new TextureScaleAttrib(*this); }
    const char* GetTypeName() const override { return "texscale"; }

protected:
    void ApplyToTextureMatrix() override;

private:
    RCPtr<Function> m_scale;
};

// "texmethod": the subtree textured by a texture method (a flag and body as in a leaf file).
// The texture mode it sets stays in force after Restore, until something sets another. A leaf's
// own method binds over it, so it shows on leaves with the null method. Clones share the method.
class TextureMethodAttrib : public Attrib
{
public:
    void Apply() override;
    void Restore() override {}
    bool Load(File* file) override;
    RCPtr<Attrib> Clone() const override { return new TextureMethodAttrib(*this); }
    const char* GetTypeName() const override { return "texmethod"; }

private:
    RCPtr<TextureMethod> m_method;
};

} // namespace Tovu
