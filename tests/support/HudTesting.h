#pragma once

// What the tests of the heads-up display share: its files, a command that counts its runs, and
// where the recorded 2-D prints began.

#include "support/RecordingGL.h"
#include "support/TempDir.h"

#include "zoo/view/PetCommand.h"

#include <string>
#include <utility>
#include <vector>

namespace TovuTest
{

// The heads-up row's files (four items "A" to "D" of a 7 x 1.5 button) and the hint box's close
// button, on small plain pictures, in the font face "face".
void WriteHudFiles(const TempDir& folder);

// What the play state's load reads besides the heads-up files: the flowers' leaf and the
// floaters' billboard, named in the settings.
void WritePlayDecorationFiles(const TempDir& folder);

// The captions of the heads-up row's shown buttons, in order.
std::vector<std::string> ShownHudLabels();

// A heads-up command that counts its runs.
class CountingCommand : public Tovu::PetCommand
{
public:
    bool Do() override
    {
        ++runs;
        return PetCommand::Do();
    }
    int runs = 0;
};

// Where each Print began, in screen cells (column, row): the cell of its first move onto the
// flat screen. A picture's move onto it has no column part.
inline std::vector<std::pair<float, float>> PrintCells(const RecordingGL& gl)
{
    std::vector<std::pair<float, float>> cells;
    for (const RecordingGL::Call& call : gl.Named("Translate")) {
        if (call.args.size() == 3 && call.args[2] == -5.0f && call.args[0] != 0.0f) {
            cells.push_back({(call.args[0] + 3.1f) / 0.25f, (1.8f - call.args[1]) / 0.25f});
        }
    }
    return cells;
}

} // namespace TovuTest
