#pragma once

#include "server/OnlineStore.h"

#include <memory>
#include <string>

namespace Tovu
{

// The store the URL names: "sqlite:" the file "online.sqlite" in the data folder, else a
// PostgreSQL server. create: the file is made when missing (else its absence fails). Null,
// reported, when it cannot be opened.
std::unique_ptr<OnlineStore> OpenOnlineStore(const std::string& url, const std::string& dataDir, bool create = true);

// Before the first store of a run over "sqlite:": the data folder and the database file in it
// are ones to serve from. serving: the server's start, which makes a missing folder (its parent
// must be there; mode 0700) but never changes an existing one; else the admin commands, which
// make nothing. A file that is empty, is not a database or fails a quick check of its pages
// refuses the start, with its path and what to do. False, reported, when any check fails.
bool CheckSqliteData(const std::string& dataDir, bool serving);

} // namespace Tovu
