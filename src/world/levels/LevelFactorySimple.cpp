/*
 * Reads workers from a file one per call, then runs them one per call against a single level.
 * Progress is held in counters on the factory, so one factory serves one file, and LoadStep has to
 * report done before CreateLevel starts. The order of the list is both the running order and the
 * saving order. Running workers fill the object map through their owner pointer, and RemoveWorker
 * uses that map to find the worker behind an object.
 */
#include "world/levels/LevelFactorySimple.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"

#include <climits>
#include <algorithm>
#include <string>

namespace Tovu
{

namespace
{

struct LevelSettings {
    int playAreaSize;
    float gridSpacing;
};

// Read once per process, as every level of a run shares one play area.
const LevelSettings& GetLevelSettings()
{
    // Set up on the first call, so the Engine's configuration has to be in place by then; a later
    // change to it is not seen.
    static const LevelSettings settings = [] {
        Engine* engine = Engine::Instance();
        // The cast drops the fraction: a configured 100.7 becomes 100, and the grid is filled with
        // that same whole number.
        return LevelSettings{static_cast<int>(engine->GetConfigFloat("play_area_size")),
                             engine->GetConfigFloat("level_grid_spacing")};
    }();
    return settings;
}

} // namespace

LevelFactorySimple::~LevelFactorySimple() = default;

int LevelFactorySimple::LoadStep(File* file)
{
    if (!m_countRead) {
        if (!file->GetInteger(&m_declaredCount, 0, INT_MAX)) {
            file->ReportError("Expected number of workers.");
            return STEP_FAILED;
        }
        m_countRead = true;
        m_fileVersion = file->GetVersion();
    }
    // With 3 declared workers, the first three calls each read one and return STEP_MORE; the
    // fourth reads nothing, checks the rooms and returns STEP_DONE.
    if (m_readCount >= m_declaredCount) {
        // LevelServer calls LoadStep again before every creation step. Without the flag the check
        // would run again while m_doneCount is already an index into the list.
        if (!m_roomsChecked) {
            DropWorkersOutsideTheRooms();
            m_roomsChecked = true;
        }
        return STEP_DONE;
    }
    // Counts entries read, not workers kept, so a refused entry still uses up one of the declared
    // number.
    ++m_readCount;
    std::string name;
    if (!file->GetDataLine(&name)) {
        file->ReportError("Expected worker name.");
        return STEP_FAILED;
    }
    RCPtr<LevelWorker> worker = SingleLevelWorkerFactory::Instance()->Create(name);
    if (!worker) {
        file->ReportError("Bad worker name: " + name);
        return STEP_FAILED;
    }
    if (!worker->Load(file)) {
        file->ReportError("Failed loading worker.");
        return STEP_FAILED;
    }
    // A refused worker has read its whole body, so the file stands at the next entry and loading
    // can go on.
    if (worker->IsRefused()) {
        ++m_refusedCount;
        return STEP_MORE;
    }
    worker->SetOwner(this);
    m_workers.push_back(worker);
    return STEP_MORE;
}

void LevelFactorySimple::DropWorkersOutsideTheRooms()
{
    // Summed over the whole list before any worker is judged, so an entry may stand in the file
    // ahead of the worker that adds its room. With 2 rooms, ids 0 and 1 pass while 2 and -1 are
    // dropped.
    int rooms = 0;
    for (const RCPtr<LevelWorker>& worker : m_workers) {
        rooms += worker->GetRoomsAdded();
    }
    // A level that adds no rooms of its own files its objects with the Engine by room number
    // alone: there is no room to hold them to.
    const auto outside = [&](const RCPtr<LevelWorker>& worker) {
        if (rooms == 0 || !worker->HasRoom() || (worker->GetRoomId() >= 0 && worker->GetRoomId() < rooms)) {
            return false;
        }
        ReportError(std::string("Left out the ") + worker->GetTypeName() + " entry in room " +
                    std::to_string(worker->GetRoomId()) + ": the level has " + std::to_string(rooms) + " rooms.");
        ++m_refusedCount;
        return true;
    };
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(), outside), m_workers.end());
}

int LevelFactorySimple::CreateLevel(int levelId)
{
    if (!m_level) {
        const LevelSettings& settings = GetLevelSettings();
        m_level = new Level;
        m_level->SetId(levelId);
        m_level->SetPlayAreaSize(settings.playAreaSize);
        m_grid.Fill(static_cast<float>(settings.playAreaSize), settings.gridSpacing);
        m_doneCount = 0;
    }
    // Only the workers that were read can run, whatever the file declared.
    const int count = static_cast<int>(m_workers.size());
    // Also covers an empty list, which is done on the first call with the level made but nothing
    // in it.
    if (m_doneCount >= count) {
        return STEP_DONE;
    }
    // A worker that fails is not counted as done, so m_doneCount still points at it.
    if (!m_workers[m_doneCount]->AddToLevel(m_level.GetPtr(), &m_grid)) {
        return STEP_FAILED;
    }
    ++m_doneCount;
    return m_doneCount >= count ? STEP_DONE : STEP_MORE;
}

bool LevelFactorySimple::Save(File* file)
{
    // The size of the list is written, not m_declaredCount, so the number matches the entries that
    // follow after workers were refused, removed or added.
    file->WriteInteger(static_cast<int>(m_workers.size()));
    for (const RCPtr<LevelWorker>& worker : m_workers) {
        file->WriteString(worker->GetTypeName());
        if (!worker->Save(file)) {
            file->ReportError("Couldn't save level factory worker.");
            return false;
        }
    }
    return !file->HasError();
}

void LevelFactorySimple::RemoveWorker(int gameObjectId)
{
    const auto entry = m_objectMap.find(gameObjectId);
    if (entry == m_objectMap.end()) {
        return;
    }
    // Held here: erasing the entry may drop the last reference elsewhere.
    const RCPtr<LevelWorker> worker = entry->second;
    const auto it = std::find(m_workers.begin(), m_workers.end(), worker);
    if (it != m_workers.end()) {
        m_workers.erase(it);
    }
    m_objectMap.erase(entry);
}

void LevelFactorySimple::DropWorker(const LevelWorker* worker)
{
    // Compares addresses, as the caller has a plain pointer. The object map is left alone, so a
    // worker filed there lives on after leaving the list.
    const auto it = std::find_if(m_workers.begin(), m_workers.end(),
                                 [worker](const RCPtr<LevelWorker>& w) { return w.GetPtr() == worker; });
    if (it != m_workers.end()) {
        m_workers.erase(it);
    }
}

bool LevelFactorySimple::AddWorker(const RCPtr<LevelWorker>& worker, bool addNow, const size_t index)
{
    if (!worker) {
        return false;
    }
    // Has to come before AddToLevel: a worker without an owner adds its objects without filing
    // them in the object map.
    worker->SetOwner(this);
    // The index is cut to the list size: with 3 workers, the default SIZE_MAX becomes 3, which
    // inserts at the end.
    m_workers.insert(m_workers.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_workers.size())), worker);
    if (!addNow) {
        return true;
    }
    if (!m_level) {
        ReportError("Level factory: no level to add the worker to.");
        return false;
    }
    return worker->AddToLevel(m_level.GetPtr(), &m_grid);
}

} // namespace Tovu
