#pragma once

#include "server/ZooCheckers.h"

#include <string>
#include <vector>

namespace Tovu
{

// Uploaded zoos read with the game's own readers, which need no window and no renderer: a zoo
// the server keeps is one the game loads. The readers' factories are shared, so a process reads
// one zoo at a time; the zoo checkers (ZooCheckers.h) read uploads side by side.

// Makes the game's data folder the file root and loads what the readers look up as they read a
// zoo (settings, strings, fonts, the zoo's types). False, reported, when the folder lacks them.
bool PrepareGameReaders(const std::string& gameData);

// The zoo as the game reads a downloaded one, once PrepareGameReaders has run, by a zoo checker
// (never in this process, whose threads share the readers).
ZooVerdict IsZooTheGameLoads(const std::string& level);

// A pet of a zoo as the gallery lists it: its name (empty when the zoo gives it none) and its
// kind, the first word of the first mesh of its grown stage ("rabbit", "dino"), or "egg" for
// one not hatched.
struct ZooPet
{
    std::string name;
    std::string kind;
};
// The pets of a zoo the game loads, in the zoo's order, without the dead and eaten; none for one
// it does not.
std::vector<ZooPet> ReadZooPets(const std::string& level);

} // namespace Tovu
