#pragma once

#include "scene/attribs/TextureMethod.h"

namespace Tovu
{

// Flag 1: texture coordinates from the file.
class TexMethodRegular : public TextureMethod
{
public:
    bool Load(File* file) override;
    void Use() const override;
    bool HasTexCoords() const override { return true; }
};

// Flag 5: stored apart from flag 1 so that a file keeps its flag; draws the same.
class TexMethodRegularClamp : public TexMethodRegular
{
};

// Flag 2: generated texture coordinates; from version 6 the file carries the s and t plane
// coefficients, which are kept.
class TexMethodAuto : public TextureMethod
{
public:
    bool Load(File* file) override;
    void Use() const override {}
    bool HasTexCoords() const override { return false; }

    const float* GetSPlane() const { return m_s; }
    const float* GetTPlane() const { return m_t; }

private:
    float m_s[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float m_t[4] = {0.0f, 1.0f, 0.0f, 0.0f};
};

// Flag 3: sphere-mapped environment texture.
class TexMethodEnv : public TextureMethod
{
public:
    bool Load(File* file) override;
    void Use() const override;
    bool HasTexCoords() const override { return false; }
};

// Flag 4: no texture.
class TexMethodNull : public TextureMethod
{
public:
    bool Load(File*) override { return true; }
    void Use() const override {}
    bool HasTexCoords() const override { return false; }
};

} // namespace Tovu
