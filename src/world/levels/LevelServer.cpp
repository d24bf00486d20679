/*
 * Drives a level from file to finished object over repeated calls. A call to LoadLevel takes a
 * level from the cache, or opens a file and starts a fresh factory, or carries on with the file
 * already open. The factory first reads all its workers and then runs them, and the finished level
 * becomes current and enters the cache. Saving writes the factory's worker list, not the level
 * itself.
 */
#include "world/levels/LevelServer.h"

#include "core/files/File.h"
#include "core/base/Singleton.h"
#include "core/base/StringUtils.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"

namespace Tovu
{

LevelServer* LevelServer::Instance()
{
    return Singleton<LevelServer>::Instance();
}

// A factory exists from the start, so LoadStep and SaveFactory can use it before any level was
// loaded.
LevelServer::LevelServer() : m_factory(new LevelFactorySimple) {}

LevelServer::~LevelServer() = default;

int LevelServer::LoadLevel(const std::string& name, bool userDefined, int levelId, bool noCreate)
{
    const auto cached = m_cache.find(name);
    if (cached != m_cache.end()) {
        m_currentLevel = cached->second;
        m_currentLevel->ReRegisterObjects();
        return LevelFactory::STEP_DONE;
    }
    // Both parts are needed: a failed open leaves no file to go on with, and ClearCache empties
    // the name, so a level asked for again after it is opened from the beginning.
    const bool sameName = name == m_currentFileName && m_file;
    m_currentFileName = name;
    if (!sameName) {
        if (userDefined) {
            m_file = new File(true, File::IMPL_STD);
            if (!m_file->OpenRead(name, {.useRoot = false})) {
                m_file->ReportError("Couldn't open user-defined level factory file.");
                m_file = nullptr;
                m_currentFileName.clear();
                return LevelFactory::STEP_FAILED;
            }
        } else {
            const std::string bare = StripPath(name);
            const bool endsInB = !bare.empty() && bare.back() == 'b';
            // "zoo.txt" is looked for as "zoo.txtb", while a name that already ends in "b" is used
            // unchanged.
            const std::string binary = endsInB ? bare : bare + "b";
            m_file = new File(true, File::IMPL_DATA);
            // A level shipped in text alone is no error: its binary form is tried only where it is.
            if (!File::DataFileExists(binary) || !m_file->OpenRead(binary, {.binary = true})) {
                // The text attempt gets a new File, so nothing of a failed binary open carries
                // over.
                m_file = new File(true, File::IMPL_DATA);
                if (!m_file->OpenRead(bare)) {
                    m_file->ReportError("Couldn't open level factory file.");
                    m_file = nullptr;
                    m_currentFileName.clear();
                    return LevelFactory::STEP_FAILED;
                }
            }
        }
        // Done only for a newly opened file; on a continuing load it would throw away the workers
        // read so far.
        ResetFactory();
    }
    return LoadStep(m_file.GetPtr(), name, levelId, noCreate);
}

int LevelServer::LoadStep(File* file, const std::string& cacheName, int levelId, bool noCreate)
{
    // Once all workers are read this returns STEP_DONE each time, which lets later calls through
    // to creation. With two workers, both kept, calls 1 and 2 read, call 3 runs the first and call
    // 4 runs the second and caches the level.
    const int read = m_factory->LoadStep(file);
    if (read != LevelFactory::STEP_DONE || noCreate) {
        return read;
    }
    const int created = m_factory->CreateLevel(levelId);
    if (created != LevelFactory::STEP_DONE) {
        return created;
    }
    m_currentLevel = m_factory->GetLevel();
    m_cache[cacheName] = m_currentLevel;
    return LevelFactory::STEP_DONE;
}

bool LevelServer::SaveLevel(const std::string& name)
{
    File file(true, File::IMPL_STD);
    if (!file.OpenWrite(name, FILE_VERSION, {.useRoot = false})) {
        file.ReportError("Couldn't open level factory file for saving.");
        return false;
    }
    if (!SaveFactory(&file)) {
        file.ReportError("Level save: failed to save factory (NON binary)");
        return false;
    }
    return file.Close();
}

bool LevelServer::SaveFactory(File* file)
{
    return m_factory->Save(file);
}

RCPtr<Level> LevelServer::GetCurrentLevel() const
{
    return m_currentLevel;
}

RCPtr<LevelFactory> LevelServer::GetLevelFactory() const
{
    return m_factory;
}

void LevelServer::ClearCache()
{
    m_cache.clear();
    m_currentFileName.clear();
}

void LevelServer::ResetFactory()
{
    m_factory = new LevelFactorySimple;
    Engine::Instance()->ClearGameObjects();
}

} // namespace Tovu
