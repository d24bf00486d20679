#include "app/Wiring.h"
#include "runtime/Shell.h"

#include <cstdio>
#include <cstring>

namespace
{

// A shell, a package check or a desktop asking about the program gets its answer without a
// window; the game itself takes no argument.
bool AnswerCommandLine(const int argc, const char* const* const argv, int& exitCode)
{
    if (argc < 2) {
        return false;
    }
    const char* const unknown = std::strcmp(argv[1], "--version") != 0 ? argv[1] : argc > 2 ? argv[2] : nullptr;
    if (unknown) {
        std::fprintf(stderr, "tovu-critterden: unknown argument \"%s\" (the one option is --version)\n", unknown);
        exitCode = 2;
    } else {
        std::printf("tovu-critterden %s\n", TOVU_VERSION);
        exitCode = 0;
    }
    return true;
}

} // namespace

int main(const int argc, char** const argv)
{
    int exitCode = 0;
    if (AnswerCommandLine(argc, argv, exitCode)) {
        return exitCode;
    }
    Tovu::WireProgram();
    return Tovu::RunGame();
}
