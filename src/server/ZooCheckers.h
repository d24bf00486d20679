#pragma once

#include <string>

namespace Tovu
{

// Processes that read uploaded zoos with the game's reader side by side: the reader's
// factories are shared by a process and not made for threads, so the server forks a few copies
// of itself with the readers loaded, each reading one zoo at a time.

// Forks a spawner once the game's readers are prepared and before any thread starts (a child is
// then a whole copy of the one thread), and has it fork that many checkers: one that dies later
// is replaced by the spawner, never by the server, whose threads may hold locks a child would
// find held for ever. They end when the server does, a kill included. A checker that has not
// answered within answerSeconds is taken as one that died, so that a zoo which holds the reader
// up cannot hold a serving thread for ever. False, reported, when not all could be made.
bool StartZooCheckers(int count, int answerSeconds);

enum ZooVerdict { ZOO_LOADS, ZOO_REFUSED, ZOO_UNCHECKED };
// The answer of a free checker (waiting for one). ZOO_UNCHECKED when the checker died on the
// zoo or did not answer in time (it is then replaced), or no checker is left: the server's
// fault, not the zoo's.
ZooVerdict CheckInZooChecker(const std::string& level);

} // namespace Tovu
