/*
 * Keeps one pointer to the context in force and falls back to a static object while it is null, so
 * a caller can use what Get returns unchecked.
 */
#include "render/gl/RenderContext.h"

#include "render/gl/TovuGL.h"

#include <cstdlib>

namespace Tovu
{

namespace
{

class StandInContext final : public RenderContext
{
public:
    float GetDeltaTime() const override { return 0.0f; }
    std::string GetConfigValue(const std::string&) override { return ""; }
    void PushColour(const float r, const float g, const float b, const float a) override { TovuGL::SetColour(r, g, b, a); }
    // No stack is kept here: after two pushes, one pop gives white, not the first colour.
    void PopColour() override { TovuGL::SetColour(1.0f, 1.0f, 1.0f, 1.0f); }
    TextWriter* GetTextWriter() override { return nullptr; }
};

// Both are trivially destroyed, so render may still ask during the program's exit.
StandInContext s_standIn;
RenderContext* s_installed = nullptr;

} // namespace

RenderContext* RenderContext::Get()
{
    return s_installed ? s_installed : &s_standIn;
}

void RenderContext::Install(RenderContext* context)
{
    s_installed = context;
}

float RenderContext::GetConfigFloat(const std::string& key)
{
    // atof reads a leading number and gives 0 for text without one.
    return static_cast<float>(std::atof(GetConfigValue(key).c_str()));
}

} // namespace Tovu
