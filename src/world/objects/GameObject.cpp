/*
 * Supplies neutral defaults for the virtual hooks: they do nothing, loading succeeds without
 * reading, and there is no orientation. GetPosition and Intersects rest on the virtual getters, so
 * a subclass that returns an orientation or a sphere gets them working without overriding them.
 */
#include "world/objects/GameObject.h"

#include "core/maths/BoundingSphere.h"
#include "core/maths/Orientation.h"

namespace Tovu
{

GameObject::GameObject() { SetState(STATE_INITIAL); }

bool GameObject::Load(File&) { return true; }

bool GameObject::IsGameObject() const { return true; }

void GameObject::Update() {}

bool GameObject::IsVisible() const { return false; }

void GameObject::OnAddToLevel(GameObjectLevel*) {}

void GameObject::OnPlayerCollision(CharacterGameObject*) {}

void GameObject::OnCollision(GameObject*) {}

void GameObject::SetOrientation(const Orientation&) {}

Orientation* GameObject::GetOrientation() { return nullptr; }

Vec3f GameObject::GetPosition()
{
    const Orientation* o = GetOrientation();
    return o ? o->GetVertex() : Vec3f();
}

void GameObject::OnEnterRoom() {}

bool GameObject::Intersects(GameObject* other)
{
    // An object without a sphere meets nothing.
    const BoundingSphere* mine = GetBoundingSphere();
    const BoundingSphere* theirs = other ? other->GetBoundingSphere() : nullptr;
    return mine && theirs && mine->Intersects(*theirs);
}

} // namespace Tovu
