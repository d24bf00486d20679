#pragma once

#include "core/base/RCPtr.h"
#include "world/objects/GameObject.h"
#include "world/levels/LevelWorker.h"

namespace Tovu
{


// "game_objects": one object of a registered game-object type, with its id, room and own body.
class LevelWorkerGameObjects : public LevelWorker
{
public:
    ~LevelWorkerGameObjects() override;

    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "game_objects"; }
    bool AddToLevel(Level* level, PlacementGrid* grid) override;
    // The object read its body and refused it, or its place cannot be.
    bool IsRefused() const override { return m_placeRefused || (m_object && m_object->IsLoadRefused()); }

    // For objects made during play and added with LevelFactorySimple::AddWorker.
    void SetGameObject(const RCPtr<GameObject>& object);
    RCPtr<GameObject> GetGameObject() const;

private:
    RCPtr<GameObject> m_object;
    bool m_placeRefused = false;
};

} // namespace Tovu
