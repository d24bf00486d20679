#pragma once

#include <string>
#include <vector>

// The fragments a frame shades, by the kind of thing drawn: each run of draws the renderer names
// one kind (TovuGL::SetDrawKind) is counted by the driver's pipeline statistics
// (GL_ARB_pipeline_statistics_query, fragment shader invocations), early depth rejects
// included, as Mesa's own count has them; and how many of them passed the alpha and depth tests
// then (occlusion queries, GL_SAMPLES_PASSED), which the picture may need. A kind groups the
// names of what draws it: the meshes', billboards' and characters' file names, and the
// renderer's own words.
namespace TovuTest::FragmentsByKind
{

struct Share
{
    std::string kind;
    // Fragments a frame, over the frames counted, and those of them that passed.
    double fragments = 0.0;
    double passed = 0.0;
};

// From here on each named run is counted; false (said on stderr) when the driver has no
// pipeline statistics. Needs the game's GL context current.
bool Start();
// At the end of a frame: its runs' counts are read and, when counted, added to the totals; the
// kind in force goes on into the next frame.
void EndFrame(bool counted);
int CountedFrames();
// Each kind's share, largest first.
std::vector<Share> Shares();
// The kind a drawn thing's name belongs to ("floor", "shadows", "pets and avatar", ...).
std::string KindOf(const std::string& name);

} // namespace TovuTest::FragmentsByKind
