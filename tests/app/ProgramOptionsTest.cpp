// The program's command line as a shell or a package check meets it: the answers come on the
// standard streams, without a display, and no window is opened for them.
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

namespace
{

struct Answer {
    // Stays -1 when the fork fails or a signal ends the child, so no such run can match an
    // expected code.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built program with the arguments, in a folder of its own with no data and no display.
Answer RunProgram(const TovuTest::TempDir& folder, const std::vector<std::string>& arguments)
{
    const std::string out = folder.File("out.txt");
    const std::string err = folder.File("err.txt");
    const pid_t child = fork();
    if (child == 0) {
        // The child leaves with _exit, not exit, so it neither runs the test program's exit
        // handlers nor flushes its copied stream buffers. 126 and 127 differ from the 0 and 2 the
        // cases expect.
        if (chdir(folder.Path().c_str()) != 0) {
            _exit(126);
        }
        // Descriptors 1 and 2 survive execv, so whatever the program prints lands in the two
        // files.
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("TOVU_SAVE_DIR", folder.File("save").c_str(), 1);
        std::vector<std::string> words{TOVU_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers go into the strings of words, so words must be complete before this loop:
        // growing it later could move them.
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed, since a successful call does not return.
        _exit(127);
    }
    Answer answer;
    int status = 0;
    // Waiting comes before reading the files, which are complete only once the child has ended.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        answer.exitCode = WEXITSTATUS(status);
    }
    answer.out = folder.Read("out.txt");
    answer.err = folder.Read("err.txt");
    return answer;
}

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
};

// GoogleTest finds this by argument lookup and shows the case's name in place of the struct's raw
// bytes.
void PrintTo(const OptionCase& c, std::ostream* const os)
{
    *os << c.name;
}

class ProgramOptions : public testing::TestWithParam<OptionCase>
{
};

TEST_P(ProgramOptions, AnswersWithoutAWindow)
{
    const OptionCase& c = GetParam();
    const TovuTest::TempDir folder;
    const Answer answer = RunProgram(folder, c.arguments);
    EXPECT_EQ(answer.exitCode, c.exitCode);
    EXPECT_EQ(answer.out, c.out);
    EXPECT_EQ(answer.err, c.err);
}

// In the last case the standard output stays empty: a valid --version prints nothing when an
// unknown argument follows it.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramOptions,
    testing::Values(
        OptionCase{"Version", {"--version"}, 0, "tovu-critterden " TOVU_VERSION "\n", ""},
        OptionCase{"UnknownOption",
                   {"--fullscreen"},
                   2,
                   "",
                   "tovu-critterden: unknown argument \"--fullscreen\" (the one option is --version)\n"},
        OptionCase{"VersionWithMore",
                   {"--version", "now"},
                   2,
                   "",
                   "tovu-critterden: unknown argument \"now\" (the one option is --version)\n"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

} // namespace
