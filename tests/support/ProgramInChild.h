#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace TovuTest
{

// Whole-program tests that start the program as a player would, in a child process of its own,
// on a folder of their own: "data" (the built data linked entry by entry) and "save".

// The built data folder (TOVU_BUILD_DATA_DIR) linked into folder/data without the missing
// files, "game.cfg" with the settings laid over it (a later line wins), and an empty
// folder/save.
void MakeProgramFolder(const TempDir& folder, const std::string& builtData,
                       const std::vector<std::string>& missing = {}, const std::string& settings = "");

// What a child starts with besides the folder.
struct ProgramStart {
    // Called after each of its frames (RunGame's after-frame hook).
    void (*afterFrame)() = nullptr;
    // Environment of the start; a null value clears the variable.
    std::vector<std::pair<const char*, const char*>> environment;
    // Frames at the machine's speed rather than the frame rate's.
    bool unpaced = false;
    // Its standard output and error, in the folder.
    std::string output = "output.txt";
};

// Forks a child that works in the folder with folder/save as its save folder and runs the
// program; returns its process id at once (-1 when it could not be made).
pid_t StartProgramInChild(const TempDir& folder, const ProgramStart& start);
// Waits for the child: its exit status, or -1 when it did not exit.
int WaitForProgram(pid_t child);

} // namespace TovuTest
