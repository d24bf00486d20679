#include "platform/UserFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace Tovu::Os
{

bool GetUserDataFolder(std::string* path)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (dataHome && dataHome[0] == '/') {
        *path = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            return false;
        }
        *path = std::string(home) + "/.local/share";
    }
    while (path->size() > 1 && path->back() == '/') {
        path->pop_back();
    }
    return true;
}

bool MakeFolders(const std::string& path)
{
    // Each missing level is made in turn; only the folders made here get mode 0700.
    for (std::string::size_type slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace Tovu::Os
