/*
 * Builds 4x4 transforms, chains them and applies them to points. Each setter starts from the
 * identity, so it replaces what the matrix held; transforms are combined through MultiplyMatrices.
 */
#include "core/maths/Matrix.h"

#include <cmath>

namespace Tovu
{

Matrix::Matrix() : m_e{} {}

Matrix Matrix::Identity()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

void Matrix::SetIdentity()
{
    for (int i = 0; i < 16; ++i) {
        // The diagonal is elements 0, 5, 10 and 15, the multiples of 5.
        m_e[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void Matrix::SetTranslate(const float x, const float y, const float z)
{
    SetIdentity();
    m_e[12] = x;
    m_e[13] = y;
    m_e[14] = z;
}

void Matrix::SetRotateX(const float radians)
{
    SetIdentity();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A quarter turn takes (0, 1, 0) to (0, 0, 1).
    m_e[5] = c;
    m_e[6] = s;
    m_e[9] = -s;
    m_e[10] = c;
}

void Matrix::SetRotateY(const float radians)
{
    SetIdentity();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m_e[0] = c;
    // The minus sign sits on the other side from X and Z: a quarter turn takes (0, 0, 1) to (1, 0,
    // 0).
    m_e[2] = -s;
    m_e[8] = s;
    m_e[10] = c;
}

void Matrix::SetRotateZ(const float radians)
{
    SetIdentity();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m_e[0] = c;
    m_e[1] = s;
    m_e[4] = -s;
    m_e[5] = c;
}

Matrix MultiplyMatrices(const Matrix& a, const Matrix& b)
{
    // Summing into a separate matrix lets a caller assign the product back to one of the
    // arguments.
    Matrix result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Column i of the result is b applied to column i of a.
                sum += a[4 * i + k] * b[4 * k + j];
            }
            result[4 * i + j] = sum;
        }
    }
    return result;
}

Vec3f TransformPoint(const Vec3f& p, const Matrix& m)
{
    return Vec3f(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                 p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

} // namespace Tovu
