#include "perf/FragmentsByKind.h"

#include "render/gl/TovuGL.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

namespace TovuTest::FragmentsByKind
{

namespace
{

// The queries of a run of the frame, and the kind they counted.
struct Run
{
    GLuint fragments = 0;
    GLuint passed = 0;
    std::string kind;
};

struct Counts
{
    double fragments = 0.0;
    double passed = 0.0;
};

// The runs waiting are read once there are this many: with a hundred and more queries in one
// frame's bins (the crowded yard) Mesa's llvmpipe was seen to spoil the heap.
constexpr size_t MOST_WAITING = 16;

// Queries free to use again, each a fragment count's and a passed samples' pair.
std::vector<std::pair<GLuint, GLuint>> g_free;
std::vector<Run> g_runs;
// The frame's counts read so far, and those of the frames counted.
std::map<std::string, Counts> g_frame;
std::map<std::string, Counts> g_totals;
std::string g_kind;
int g_frames = 0;

// The waiting runs' counts into the frame's.
void ReadRuns()
{
    for (const Run& run : g_runs) {
        GLuint64 fragments = 0;
        GLuint64 passed = 0;
        glGetQueryObjectui64v(run.fragments, GL_QUERY_RESULT, &fragments);
        glGetQueryObjectui64v(run.passed, GL_QUERY_RESULT, &passed);
        Counts& counts = g_frame[run.kind];
        counts.fragments += static_cast<double>(fragments);
        counts.passed += static_cast<double>(passed);
        g_free.emplace_back(run.fragments, run.passed);
    }
    g_runs.clear();
}

void Begin(const std::string& kind)
{
    if (g_runs.size() >= MOST_WAITING) {
        ReadRuns();
    }
    if (g_free.empty()) {
        GLuint queries[2] = {0, 0};
        glGenQueries(2, queries);
        g_free.emplace_back(queries[0], queries[1]);
    }
    g_runs.push_back(Run{g_free.back().first, g_free.back().second, KindOf(kind)});
    g_free.pop_back();
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, g_runs.back().fragments);
    glBeginQuery(GL_SAMPLES_PASSED, g_runs.back().passed);
}

void End()
{
    glEndQuery(GL_SAMPLES_PASSED);
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
}

void OnKind(const std::string& kind)
{
    if (KindOf(kind) == KindOf(g_kind)) {
        g_kind = kind;
        return;
    }
    End();
    g_kind = kind;
    Begin(kind);
}

// Name parts and the kind of what they draw, first match winning. The rest: a mesh or a
// billboard is one of the yard's items, a character a pet or the avatar.
struct KindRule
{
    const char* part;
    const char* kind;
};

constexpr KindRule KIND_RULES[] = {
    {"backdrop", "sky and land"},  {"box.leaf", "sky and land"}, {"sun", "sky and land"},
    {"moon", "sky and land"},      {"shstar", "sky and land"},   {"floor", "floor (grass)"},
    {"wall", "walls"},             {"flower", "flowers"},        {"wq-", "trees"},
    {"fruit", "trees"},            {"shadows", "shadows"},       {"floater", "bubbles"},
    {"speech-bubble", "bubbles"},  {"pond", "pond"},             {"2-D overlay", "HUD"},
    {"3-D view", "unnamed 3-D"},   {".leaf", "wood and items"},  {".bill", "wood and items"},
};

} // namespace

std::string KindOf(const std::string& name)
{
    for (const KindRule& rule : KIND_RULES) {
        if (name.find(rule.part) != std::string::npos) {
            return rule.kind;
        }
    }
    return "pets and avatar";
}

bool Start()
{
    if (!GLEW_ARB_pipeline_statistics_query) {
        std::fputs("frame_cost: the driver has no pipeline statistics (GL_ARB_pipeline_statistics_query)\n", stderr);
        return false;
    }
    Tovu::TovuGL::SetDrawKindWatcher(&OnKind);
    g_kind = "3-D view";
    Begin(g_kind);
    return true;
}

void EndFrame(const bool counted)
{
    End();
    ReadRuns();
    for (const auto& [kind, counts] : g_frame) {
        Counts& totals = g_totals[kind];
        totals.fragments += counted ? counts.fragments : 0.0;
        totals.passed += counted ? counts.passed : 0.0;
    }
    g_frame.clear();
    g_frames += counted ? 1 : 0;
    Begin(g_kind);
}

int CountedFrames() { return g_frames; }

std::vector<Share> Shares()
{
    std::vector<Share> shares;
    for (const auto& [kind, totals] : g_totals) {
        // No frame counted adds nothing to the totals.
        const double frames = std::max(g_frames, 1);
        shares.push_back(Share{kind, totals.fragments / frames, totals.passed / frames});
    }
    std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) { return a.fragments > b.fragments; });
    return shares;
}

} // namespace TovuTest::FragmentsByKind
