#include "perf/FragmentsByKind.h"

#include "render/gl/TovuGL.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

namespace TovuTest::FragmentsByKind
{

namespace
{

// A query of the frame and the kind it counted.
struct Run
{
    GLuint query = 0;
    std::string kind;
};

// The runs waiting are read once there are this many: with a hundred and more queries in one
// frame's bins (the crowded yard) Mesa's llvmpipe was seen to spoil the heap.
constexpr size_t MOST_WAITING = 16;

std::vector<GLuint> g_free;
std::vector<Run> g_runs;
// The frame's counts read so far, and those of the frames counted.
std::map<std::string, double> g_frame;
std::map<std::string, double> g_totals;
std::string g_kind;
int g_frames = 0;

// The waiting runs' counts into the frame's.
void ReadRuns()
{
    for (const Run& run : g_runs) {
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(run.query, GL_QUERY_RESULT, &fragments);
        g_frame[run.kind] += static_cast<double>(fragments);
        g_free.push_back(run.query);
    }
    g_runs.clear();
}

void Begin(const std::string& kind)
{
    if (g_runs.size() >= MOST_WAITING) {
        ReadRuns();
    }
    if (g_free.empty()) {
        GLuint query = 0;
        glGenQueries(1, &query);
        g_free.push_back(query);
    }
    g_runs.push_back(Run{g_free.back(), KindOf(kind)});
    g_free.pop_back();
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, g_runs.back().query);
}

void OnKind(const std::string& kind)
{
    if (KindOf(kind) == KindOf(g_kind)) {
        g_kind = kind;
        return;
    }
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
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
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    ReadRuns();
    for (const auto& [kind, fragments] : g_frame) {
        g_totals[kind] += counted ? fragments : 0.0;
    }
    g_frame.clear();
    g_frames += counted ? 1 : 0;
    Begin(g_kind);
}

int CountedFrames() { return g_frames; }

std::vector<Share> Shares()
{
    std::vector<Share> shares;
    for (const auto& [kind, total] : g_totals) {
        shares.push_back(Share{kind, g_frames > 0 ? total / g_frames : 0.0});
    }
    std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) { return a.fragments > b.fragments; });
    return shares;
}

} // namespace TovuTest::FragmentsByKind
