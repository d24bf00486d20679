#pragma once

namespace Tovu
{
class BasicShadow;
}

namespace TovuTest
{

// The area seen from above of a shadow's pieces: all of them, or those lying within 0.1 of a
// height.
double ShadowArea(const Tovu::BasicShadow& shadow);
double ShadowAreaAt(const Tovu::BasicShadow& shadow, float height);

} // namespace TovuTest
