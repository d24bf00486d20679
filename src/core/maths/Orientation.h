#pragma once

#include "core/maths/Matrix.h"
#include "core/maths/Vec3f.h"

#include <string>

namespace Tovu
{

class File;

// A position and rotations about the X, Y and Z axes in degrees. The angle setters keep
// each angle in (-360, 360) with its sign; the operators and Load store values as they are.
class Orientation
{
public:
    // Farther than any room reaches (they span a few hundred units): past it a place's
    // arithmetic, its squares and its grid cells, leaves what a float or an int holds.
    static constexpr float MAX_COORDINATE = 1.0e6f;

    Orientation() = default;
    // Angles go through the setters.
    Orientation(float x, float y, float z, float xRot, float yRot, float zRot);

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetXRot() const { return m_xRot; }
    float GetYRot() const { return m_yRot; }
    float GetZRot() const { return m_zRot; }
    void SetX(const float x) { m_x = x; }
    void SetY(const float y) { m_y = y; }
    void SetZ(const float z) { m_z = z; }
    void SetXRot(float degrees);
    void SetYRot(float degrees);
    void SetZRot(float degrees);

    Vec3f GetVertex() const { return Vec3f(m_x, m_y, m_z); }
    void SetVertex(const Vec3f& v);

    Orientation& operator+=(const Orientation& o);
    Orientation& operator-=(const Orientation& o);
    // Each of the six floats within 0.00005.
    bool operator==(const Orientation& o) const;
    bool operator!=(const Orientation& o) const { return !(*this == o); }

    // Translate, then rotate about X, Y and Z, applied to m (the renderer's own is applied by
    // render's DrawOrientation).
    void ApplyToMatrix(Matrix* m) const;

    // Position then rotations, six floats; false at the first value missing.
    bool Load(File* file);
    // Every value a finite number (a binary file can hold any bits, and a text float past a
    // float's reach reads as the largest one) within MAX_COORDINATE either way.
    bool IsUsable() const;
    // IsUsable, or false after reporting "Bad <what> orientation" on the file read from: a
    // thing whose place cannot be is refused by the one rule wherever it is read.
    bool CheckUsable(File* file, const std::string& what) const;
    bool Save(File* file) const;

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    float m_xRot = 0.0f;
    float m_yRot = 0.0f;
    float m_zRot = 0.0f;
};

Orientation operator-(const Orientation& a, const Orientation& b);

// a + t (b - a) per component, t not clamped; the angles are then wrapped (no shortest turn).
Orientation Interpolate(const Orientation& a, const Orientation& b, float t);

} // namespace Tovu
