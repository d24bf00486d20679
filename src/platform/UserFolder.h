#pragma once

#include <string>

namespace Tovu::Os
{

// The user's data folder without a trailing "/": $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share. False when neither is there.
bool GetUserDataFolder(std::string* path);
// Creates path and any missing parents with mode 0700; true when it is a folder afterwards.
bool MakeFolders(const std::string& path);

} // namespace Tovu::Os
