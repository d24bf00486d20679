#pragma once

#include <string>

namespace Tovu
{

// Processes that read uploaded zoos with the game's reader side by side: the reader's
// factories are shared by a process and not made for threads, so the server forks a few copies
// of itself with the readers loaded, each reading one zoo at a time.

// Forks that many checkers, once the game's readers are prepared and before any thread starts
// (a child is then a whole copy of the one thread). They end when the server does, a kill
// included. A checker that has not answered within answerSeconds is taken as one that died,
// so that a zoo which holds the reader up cannot hold a serving thread for ever. False,
// reported, when none could be made.
bool StartZooCheckers(int count, int answerSeconds);

// The answer of a free checker (waiting for one): true with *loads set, and *loads false for a
// zoo the checker died on or did not answer in time, which is then gone. False when no checker is left or none started.
bool CheckInZooChecker(const std::string& level, bool* loads);

} // namespace Tovu
