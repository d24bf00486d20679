#pragma once

#include "world/objects/GameObject.h"

namespace Tovu
{

// The zoo's kind bits (GameObject::IsKind, KindCast): one for each class that the per-frame
// passes ask an object about. Each class names its bit as its KIND and sets it when made.
namespace ZooKind
{
constexpr unsigned PET_TAKEABLE = GameObject::KIND_FIRST_GAME << 0;
constexpr unsigned PET = GameObject::KIND_FIRST_GAME << 1;
constexpr unsigned VEG = GameObject::KIND_FIRST_GAME << 2;
constexpr unsigned DINO = GameObject::KIND_FIRST_GAME << 3;
constexpr unsigned PET_PLAYER = GameObject::KIND_FIRST_GAME << 4;
constexpr unsigned PET_BLOCK = GameObject::KIND_FIRST_GAME << 5;
constexpr unsigned PET_FOOD = GameObject::KIND_FIRST_GAME << 6;
constexpr unsigned PET_TREE = GameObject::KIND_FIRST_GAME << 7;
constexpr unsigned PET_HOUSE = GameObject::KIND_FIRST_GAME << 8;
constexpr unsigned TASK = GameObject::KIND_FIRST_GAME << 9;
constexpr unsigned PET_CAMERA = GameObject::KIND_FIRST_GAME << 10;
} // namespace ZooKind

} // namespace Tovu
