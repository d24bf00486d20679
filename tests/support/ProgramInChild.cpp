/*
 * Prepares a folder for one run of the program, forks a child that runs it there, and turns the
 * child's end into a number. The folder must be made first, because the child changes into it and
 * saves below it. The child leaves by _exit instead of returning, so the test's own code does not
 * go on in two processes.
 */
#include "support/ProgramInChild.h"

#include "runtime/Shell.h"
#include "support/UnpacedFrames.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace TovuTest
{

namespace
{

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void MakeProgramFolder(const TempDir& folder, const std::string& builtData, const std::vector<std::string>& missing,
                       const std::string& settings)
{
    const fs::path built = builtData;
    fs::create_directories(folder.Path() / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        // game.cfg is not linked, because the folder gets a changed copy of its own below.
        bool left = name == "game.cfg";
        for (const std::string& m : missing) {
            left = left || name == m;
        }
        if (!left) {
            fs::create_symlink(entry.path(), folder.Path() / "data" / name);
        }
    }
    // The line break keeps the first setting on a line of its own when the built file ends without
    // one.
    folder.Write("data/game.cfg", ReadWhole(built / "game.cfg") + "\n" + settings);
    fs::create_directories(folder.Path() / "save");
}

pid_t StartProgramInChild(const TempDir& folder, const ProgramStart& start)
{
    // Text still buffered here would be copied by the fork and could be written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    const int out = open(folder.File(start.output).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(folder.Path().c_str()) != 0) {
        _exit(125);
    }
    setenv("TOVU_SAVE_DIR", (folder.File("save") + "/").c_str(), 1);
    // Applied after TOVU_SAVE_DIR, so an entry of that name replaces the folder's own.
    for (const auto& [name, value] : start.environment) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    Tovu::SetAfterFrameHook(start.afterFrame);
    // Declared outside the if so that it still exists while RunGame runs.
    std::optional<UnpacedFrames> unpaced;
    if (start.unpaced) {
        unpaced.emplace();
    }
    const int status = Tovu::RunGame();
    // _exit does not flush stdio, so buffered output has to go out here.
    std::fflush(nullptr);
    _exit(status);
}

int WaitForProgram(const pid_t child)
{
    int status = 0;
    // A negative id is caught first, since waitpid(-1) would wait for any child. An end by a
    // signal also gives -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace TovuTest
