/*
 * Animates textures through the texture matrix and binds texture methods for a subtree.
 * TextureMatrixAttrib selects the matrix and calls ApplyToTextureMatrix, where the rotate, scroll
 * and scale attributes advance and multiply in their own change. TextureMethodAttrib leaves the
 * matrix alone.
 */
#include "scene/attribs/TextureAttribs.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/functions/SingleFunctionFactory.h"

#include <cmath>
#include <string>

namespace Tovu
{

void TextureMatrixAttrib::Apply()
{
    TovuGL::SetMatrixMode(TovuGL::TEXTURE);
    ApplyToTextureMatrix();
    // The modelview must be current again before the subtree is drawn, or its transforms would go
    // into the texture matrix.
    TovuGL::SetMatrixMode(TovuGL::MODELVIEW);
}

void TextureMatrixAttrib::Restore()
{
    TovuGL::SetMatrixMode(TovuGL::TEXTURE);
    TovuGL::SetIdentity();
    TovuGL::SetMatrixMode(TovuGL::MODELVIEW);
}

bool TextureRotateAttrib::Load(File* const file)
{
    if (!file->GetFloat(&m_velocity)) {
        file->ReportError("Expected texture rotate vel.");
        return false;
    }
    return true;
}

void TextureRotateAttrib::ApplyToTextureMatrix()
{
    // fmod keeps the angle within a turn whatever one frame adds; a growing angle would lose
    // its fraction.
    m_angle = std::fmod(m_angle + Engine::Instance()->GetDeltaTime() * m_velocity, 360.0f);
    TovuGL::RotateZ(m_angle);
}

TextureScrollAttrib::TextureScrollAttrib(const float vx, const float vy, const float vz) : m_velocity{vx, vy, vz} {}

bool TextureScrollAttrib::Load(File* const file)
{
    const char* const axes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        if (!file->GetFloat(&m_velocity[axis])) {
            file->ReportError(std::string("Expected ") + axes[axis] + " vel. for scrolling texture.");
            return false;
        }
    }
    return true;
}

void TextureScrollAttrib::ApplyToTextureMatrix()
{
    const float dt = Engine::Instance()->GetDeltaTime();
    for (int axis = 0; axis < 3; ++axis) {
        // fmod keeps the sign: 0.9 moved on by 0.2 becomes 0.1, and -0.9 moved by -0.2 becomes
        // -0.1, which looks the same on a repeating texture.
        m_offset[axis] = std::fmod(m_offset[axis] + dt * m_velocity[axis], 1.0f);
    }
    TovuGL::Translate(m_offset[0], m_offset[1], m_offset[2]);
}

bool TextureScaleAttrib::Load(File* const file)
{
    // The body has no function name of its own, so the kind is fixed here; a null from the factory
    // makes Load fail.
    m_scale = SingleFunctionFactory::Instance()->Create("shm_move");
    return m_scale && m_scale->Load(file);
}

void TextureScaleAttrib::ApplyToTextureMatrix()
{
    // The function gets a fresh scale of 1 on each draw, so one draw's result doesn't build on the
    // last. Without a function the texture keeps its size.
    Orientation scale(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    if (m_scale) {
        m_scale->Update(&scale);
    }
    TovuGL::Scale(scale.GetX(), scale.GetY(), scale.GetZ());
}

bool TextureMethodAttrib::Load(File* const file)
{
    m_method = CreateTextureMethod(file);
    return m_method && m_method->Load(file);
}

void TextureMethodAttrib::Apply()
{
    // The method is null until Load has created one, and Apply then changes nothing.
    if (m_method) {
        m_method->Bind();
        m_method->Use();
    }
}

} // namespace Tovu
