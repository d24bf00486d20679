#pragma once

#include "runtime/Engine.h"
#include "world/objects/GameObject.h"

#include <type_traits>

namespace Tovu
{

// The registered object with that id as a T (GameObject, or a class with a kind bit), null when
// none is registered or it is of another class. The per-frame passes look up what they hold by
// id through this: the kind bit answers where Engine::GetGameObjectAs walks the class tree.
template <class T>
T* FindGameObject(const int id)
{
    const Engine::GameObjectMap& objects = Engine::Instance()->GetGameObjects();
    const auto it = objects.find(id);
    GameObject* const object = it == objects.end() ? nullptr : AsGameObject(it->second.GetPtr());
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else {
        return KindCast<T>(object);
    }
}

} // namespace Tovu
