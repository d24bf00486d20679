#pragma once

#include <string>

namespace Tovu
{

// A player's key proves the player: handed out once with the id, kept by the game, sent with
// each change to the player's data. The server keeps only its hash.

// 128 bits from the system's random source, written as the game keeps it (IsOnlineKeyText).
std::string NewPlayerKey();
// The SHA-256 of the bytes, as the 32 bytes the database keeps.
std::string Sha256Of(const std::string& bytes);
// The key's hash, the one the database keeps of it.
inline std::string HashOfPlayerKey(const std::string& key) { return Sha256Of(key); }
// The two hashes are the same, compared in a time that does not depend on where they differ.
bool SameKeyHash(const std::string& a, const std::string& b);

} // namespace Tovu
