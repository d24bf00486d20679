#pragma once

#include "core/maths/Colour.h"
#include "core/maths/Vec3f.h"

#include <string>

namespace Tovu
{

// The global ambient light and one directional light of a room.
class Lighting
{
public:
    // Values read before a failure stay.
    bool Load(const std::string& fileName);
    // Passes the colours (without alphas) and the direction to the renderer.
    void Apply() const;

    const Vec3f& GetPosition() const { return m_position; }

private:
    Colour m_globalAmbient{0.9f, 0.6f, 0.6f, 1.0f};
    // The fourth component is always 0: the light is directional.
    Vec3f m_position{1.0f, 1.0f, 1.0f};
    Colour m_ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Colour m_diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Colour m_specular{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Tovu
