#pragma once

namespace Tovu
{

// Puts the letters of a 3-D text on a curve instead of a straight line: a letter at a given
// advance lies that far from the origin, at an angle that grows with the advance.
class LetterPlacement
{
public:
    LetterPlacement(float startAngle, float anglePerUnit) : m_startAngle(startAngle), m_anglePerUnit(anglePerUnit) {}

    // The place (x, z) and the turn in degrees of the letter at the advance.
    void Place(float advance, float* x, float* z, float* turn) const;

private:
    float m_startAngle;
    float m_anglePerUnit;
};

} // namespace Tovu
