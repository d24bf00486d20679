#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

namespace Tovu
{

class File;
class GameObject;
class Level;
class LevelFactory;
class PlacementGrid;

// One entry of a level file: a type name and the worker's own body. Loading a level reads every
// worker, then runs each one's AddToLevel to put its rooms and objects into the level; saving
// writes each worker's body back.
class LevelWorker : public Shareable
{
public:
    ~LevelWorker() override = default;

    // Reads the worker's body.
    virtual bool Load(File* file) = 0;
    // Writes the body so that Load reads it back.
    virtual bool Save(File* file) = 0;
    // The name under which the worker is registered and written.
    virtual const char* GetTypeName() const = 0;
    // Puts the worker's things into the level.
    virtual bool AddToLevel(Level* level, PlacementGrid* grid) = 0;
    // After a Load that read the whole body: it was refused (and reported), so the level goes
    // on without it and keeps nothing of it. The base refuses nothing.
    virtual bool IsRefused() const { return false; }
    // How many rooms AddToLevel adds to the level; the base adds none.
    virtual int GetRoomsAdded() const { return 0; }

    // Seeds the engine's shared random numbers: with one seed the grid fill and the workers'
    // random choices come out the same.
    static void SetRandomSeed(int seed);

    void SetOwner(LevelFactory* factory) { m_owner = factory; }
    void SetRoomId(int roomId)
    {
        m_roomId = roomId;
        m_hasRoom = true;
    }
    int GetRoomId() const { return m_roomId; }
    // Whether the worker's things go into a room of their own (one was set), not the level's.
    bool HasRoom() const { return m_hasRoom; }

protected:
    // Reports "Expected Room ID for Level Worker <type>" when missing.
    bool LoadRoomId(File* file);
    bool SaveRoomId(File* file) const;
    // True when the next data line is "end".
    bool ExpectEnd(File* file) const;
    // Files this worker as the object's maker with the owning factory, then adds the object.
    void AddGameObject(Level* level, const RCPtr<GameObject>& object);

private:
    // Not owned: the factory whose list holds the worker.
    LevelFactory* m_owner = nullptr;
    int m_roomId = -1;
    bool m_hasRoom = false;
};

} // namespace Tovu
