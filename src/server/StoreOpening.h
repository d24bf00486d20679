#pragma once

#include "server/OnlineStore.h"

#include <memory>
#include <string>

namespace Tovu
{

// The store the URL names: "sqlite:" the file "online.sqlite" in the data folder (made, mode
// 0700, when missing), else a PostgreSQL server. Null, reported, when it cannot be opened.
std::unique_ptr<OnlineStore> OpenOnlineStore(const std::string& url, const std::string& dataDir);

} // namespace Tovu
