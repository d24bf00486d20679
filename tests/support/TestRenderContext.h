#pragma once

#include "render/gl/RenderContext.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"

#include <map>
#include <string>

namespace TovuTest
{

// A context render can draw with and no engine behind it: the time and the settings are what
// the test sets, colours are set as given while the stack's depth is counted, and it holds
// the console's writer.
class TestRenderContext final : public Tovu::RenderContext
{
public:
    float GetDeltaTime() const override { return deltaTime; }
    std::string GetConfigValue(const std::string& key) override
    {
        const auto found = settings.find(key);
        return found == settings.end() ? "" : found->second;
    }
    void PushColour(const float r, const float g, const float b, const float a) override
    {
        ++colourDepth;
        Tovu::TovuGL::SetColour(r, g, b, a);
    }
    void PopColour() override
    {
        --colourDepth;
        Tovu::TovuGL::SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
    Tovu::TextWriter* GetTextWriter() override { return &writer; }

    float deltaTime = 0.0f;
    std::map<std::string, std::string> settings;
    int colourDepth = 0;
    Tovu::TextWriter writer;
};

// Installs a context (null: render's stand-in) for its lifetime, then puts back the one before.
class ScopedRenderContext
{
public:
    explicit ScopedRenderContext(Tovu::RenderContext* context) : m_previous(Tovu::RenderContext::Get())
    {
        Tovu::RenderContext::Install(context);
    }
    ~ScopedRenderContext() { Tovu::RenderContext::Install(m_previous); }
    ScopedRenderContext(const ScopedRenderContext&) = delete;
    ScopedRenderContext& operator=(const ScopedRenderContext&) = delete;

private:
    Tovu::RenderContext* m_previous;
};

} // namespace TovuTest
