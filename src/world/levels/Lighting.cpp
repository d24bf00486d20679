/*
 * Reads a room's light values by position in the file, with the global ambient colour first and
 * the specular colour last, and passes them to the renderer on request.
 */
#include "world/levels/Lighting.h"

#include "core/files/File.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

namespace
{

bool ReadColour(File& file, Colour* colour, const char* message)
{
    if (!colour->Load(&file)) {
        file.ReportError(message);
        return false;
    }
    return true;
}

} // namespace

bool Lighting::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open lighting file.");
        return false;
    }
    if (!ReadColour(file, &m_globalAmbient, "Failed to get global ambient light.")) {
        return false;
    }
    // Read into a local array first, so a missing third number leaves the old position whole.
    float p[3];
    for (float& value : p) {
        if (!file.GetFloat(&value)) {
            file.ReportError("Failed to get light position.");
            return false;
        }
    }
    m_position = Vec3f(p[0], p[1], p[2]);
    // Stops at the first colour that fails: one message is reported and the colours after it keep
    // their earlier values.
    return ReadColour(file, &m_ambient, "Failed to get ambient light value.") &&
           ReadColour(file, &m_diffuse, "Failed to get diffuse light value.") &&
           ReadColour(file, &m_specular, "Failed to get specular light value.");
}

void Lighting::Apply() const
{
    // Alpha is set to 1 in a copy: (0.2, 0.3, 0.4, 0.5) is passed on as (0.2, 0.3, 0.4, 1).
    const auto opaque = [](const Colour& c) { return Colour(c.r, c.g, c.b, 1.0f); };
    TovuGL::SetLighting(opaque(m_globalAmbient), opaque(m_ambient), opaque(m_diffuse),
                        opaque(m_specular), m_position);
}

} // namespace Tovu
