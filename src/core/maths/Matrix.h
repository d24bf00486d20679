#pragma once

#include "core/maths/Vec3f.h"

namespace Tovu
{

// 4x4 float matrix in OpenGL element order: element 4c + r is row r of column c, so the
// translation lies in elements 12, 13 and 14.
class Matrix
{
public:
    // All sixteen elements 0, not the identity.
    Matrix();

    void SetIdentity();
    // A new identity matrix.
    static Matrix Identity();
    void SetTranslate(float x, float y, float z);
    // Right-handed rotations about an axis, as the renderer's own rotations.
    void SetRotateX(float radians);
    void SetRotateY(float radians);
    void SetRotateZ(float radians);

    float& operator[](const int i) { return m_e[i]; }
    float operator[](const int i) const { return m_e[i]; }
    float* GetElements() { return m_e; }
    const float* GetElements() const { return m_e; }

private:
    float m_e[16];
};

// The transform that applies a first, then b (in OpenGL terms, b times a).
Matrix MultiplyMatrices(const Matrix& a, const Matrix& b);

// m applied to the point (w taken as 1, no division by w).
Vec3f TransformPoint(const Vec3f& p, const Matrix& m);

} // namespace Tovu
