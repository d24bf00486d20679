#pragma once

#include "core/maths/CollisionTri.h"
#include "core/maths/Vec3f.h"

namespace TovuTest
{

// The triangle a, b, c, its vertices ordered so that it faces the given way.
Tovu::CollisionTri Facing(const Tovu::Vec3f& a, const Tovu::Vec3f& b, const Tovu::Vec3f& c, const Tovu::Vec3f& facing);
// A large triangle round point in the plane spanned by u and v, facing the given way.
Tovu::CollisionTri PlaneTri(const Tovu::Vec3f& point, const Tovu::Vec3f& u, const Tovu::Vec3f& v,
                            const Tovu::Vec3f& facing);
// An up-facing floor at height y, reaching 10 units round (x, z).
Tovu::CollisionTri FloorAt(float y, float x = 0.0f, float z = 0.0f);
// An upright wall through point running along the horizontal direction, facing the given way.
Tovu::CollisionTri WallAt(const Tovu::Vec3f& point, const Tovu::Vec3f& along, const Tovu::Vec3f& facing);

} // namespace TovuTest
