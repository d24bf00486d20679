#pragma once

#include "core/base/RCPtr.h"
#include "gui/elements/GuiElement.h"

#include <vector>

namespace Tovu
{

// A GUI element made of child elements, drawn in list order and fed with every input it gets;
// only hiding the composite stops mouse buttons from reaching them.
//
// Composite file form: the number of children N; per child its type name line (a name of the
// SingleGuiFactory) and the child's own body. A child loaded from the file is listed but not
// given the composite as its parent: it follows the composite's position, not its clicks or its
// enabling. AddChild does make the composite the parent.
class GuiComposite : public GuiElement
{
public:
    GuiComposite() = default;
    // Children that live on elsewhere lose their pointer to this parent.
    ~GuiComposite() override;

    // DrawAndUpdate of each child.
    void Draw() override;
    // The composite file form; children loaded before a failure stay.
    bool Load(File* file) override;
    // Passed to every child.
    void OnMouseMove(int x, int y) override;
    // Passed to every child, unless the composite is hidden.
    void OnMouseButton(bool down, MouseModifiers modifiers) override;
    // Passed to every child, hidden or not.
    void OnKey(char key) override;
    // True when any child is pressed.
    bool IsPressed() const override;
    // Moves the composite, then puts every child at its local position from the composite's.
    void SetPos(float top, float left) override;
    // Moves the composite on the screen, and every child with it.
    void SetAbsolutePos(float top, float left) override;
    // True when any visible child is under the mouse.
    bool IsMouseOver() const override;

    // Appends the child and makes this composite its parent; null is ignored.
    void AddChild(const RCPtr<GuiElement>& child);
    // Null for an index outside the list.
    RCPtr<GuiElement> GetChild(int index) const;
    int GetNumChildren() const { return static_cast<int>(m_children.size()); }

protected:
    // Reads the number of children ("Expected number of GUI children." when missing), then for
    // each its type line, makes it ("Failed to create GUI object." when that fails) and hands it
    // to readChild(child), which reads the rest of the child and answers false to stop.
    template <class ReadChild>
    bool LoadChildren(File* file, ReadChild readChild)
    {
        int count = 0;
        if (!LoadChildCount(file, &count)) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const RCPtr<GuiElement> child = CreateChild(file);
            if (!child || !readChild(child)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool LoadChildCount(File* file, int* count);
    static RCPtr<GuiElement> CreateChild(File* file);
    // A child's action may rebuild the list while input is passed on: the copy keeps the walk
    // valid.
    std::vector<RCPtr<GuiElement>> Children() const { return m_children; }
    void PlaceChildren();

    std::vector<RCPtr<GuiElement>> m_children;
};

} // namespace Tovu
