#pragma once

#include "scene/solids/SolidComponent.h"

namespace Tovu
{

class File;

// A line of 2-D text in a scene, printed by the Engine's text writer at a screen cell. The
// text-entry screens hold one and set its text; no component file makes one.
//
// Text file (text, versioned; the name is read with the setting "language" and "-" before it):
// x and y in screen cells, then the text as one line.
class TextLeaf : public SolidComponent
{
public:
    TextLeaf() = default;

    RCPtr<SolidComponent> Clone() const override;
    // In the text writer's default font.
    void Draw() const override;
    // Never culled: draws and answers 0.
    int DrawIfVisible(const Frustum& frustum) const override;
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override { return 0; }

    // The text body of an opened file.
    bool LoadFromFile(File* file);

    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    std::string m_text;
};

} // namespace Tovu
