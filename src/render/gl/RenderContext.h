#pragma once

#include <string>

namespace Tovu
{

class TextWriter;

// What drawing reads from the program that runs it: the frame's time, the settings, the
// colour stack every drawing colour goes through, and the console's text writer. runtime's
// Engine installs itself for as long as it lives; before that (render on its own, as in its
// tests) a stand-in answers: no time passes, no setting is set, colours are set as given and
// there is no text writer.
class RenderContext
{
public:
    // The installed context, or the stand-in; never null.
    static RenderContext* Get();
    // Null puts the stand-in back.
    static void Install(RenderContext* context);

    virtual float GetDeltaTime() const = 0;
    // "" when the setting is not set.
    virtual std::string GetConfigValue(const std::string& key) = 0;
    // The decimal value of GetConfigValue (0 when not set).
    float GetConfigFloat(const std::string& key);
    // The top of the stack times the given colour becomes the drawing colour and is pushed.
    virtual void PushColour(float r, float g, float b, float a) = 0;
    // The new top, or white, becomes the drawing colour.
    virtual void PopColour() = 0;
    // Null when there is none.
    virtual TextWriter* GetTextWriter() = 0;

protected:
    RenderContext() = default;
    RenderContext(const RenderContext&) = default;
    RenderContext& operator=(const RenderContext&) = default;
    // Not deleted through this type: whoever installs a context owns it.
    ~RenderContext() = default;
};

} // namespace Tovu
