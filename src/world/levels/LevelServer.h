#pragma once

#include "core/base/RCPtr.h"

#include <map>
#include <string>

namespace Tovu
{

class File;
class Level;
class LevelFactory;

// Loads level files step by step (one call a frame, so a loading screen can draw between the
// steps), caches finished levels by file name and saves the current level back. One load is
// under way at a time: the open file and the current file name identify it.
class LevelServer
{
public:
    // The version the zoos are saved with (12: every takeable keeps its name; 13: fruit too).
    static constexpr int FILE_VERSION = 13;

    static LevelServer* Instance();
    ~LevelServer();
    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

    // 0 failed, 1 done, 2 call again. A cached name becomes current at once (its objects
    // filed with the Engine again). Another name than the one under way opens its file anew:
    // a user-defined name exactly as given (text); otherwise the bare name under the data root,
    // first with "b" appended in binary, then as it is in text.
    int LoadLevel(const std::string& name, bool userDefined, int levelId, bool noCreate);
    // One step on an open file; a finished level becomes current and is cached under cacheName.
    int LoadStep(File* file, const std::string& cacheName, int levelId, bool noCreate);
    // Writes the factory's workers to a plain disk file in text form, replacing the old file
    // only once the whole file is written. Zoos are saved in text form only: the binary form is
    // read, never written.
    bool SaveLevel(const std::string& name);
    // Writes the worker list into an open file.
    bool SaveFactory(File* file);

    RCPtr<Level> GetCurrentLevel() const;
    RCPtr<LevelFactory> GetLevelFactory() const;
    // Empties the cache and forgets the file name; the current level and the factory stay.
    void ClearCache();
    // A new empty factory, and the Engine's game-object maps cleared.
    void ResetFactory();

private:
    template <class T> friend class Singleton;
    LevelServer();

    RCPtr<Level> m_currentLevel;
    RCPtr<LevelFactory> m_factory;
    std::map<std::string, RCPtr<Level>> m_cache;
    std::string m_currentFileName;
    RCPtr<File> m_file;
};

} // namespace Tovu
