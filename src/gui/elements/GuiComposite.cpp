/*
 * Passes drawing, input and moves on from a container to its children, and builds children from a
 * file through the factory. Drawing and input walk a copy of the list, while queries and placement
 * walk the list itself. Each child keeps a local position, from which its screen position is
 * worked out again whenever the composite moves.
 */
#include "gui/elements/GuiComposite.h"

#include "core/files/File.h"
#include "gui/elements/GuiFileForm.h"
#include "gui/elements/SingleGuiFactory.h"

namespace Tovu
{

GuiComposite::~GuiComposite()
{
    // A listed child may have another parent, or none when it came from Load, so only pointers to
    // this composite are cleared.
    for (const RCPtr<GuiElement>& child : m_children) {
        if (child->GetParent() == this) {
            child->SetParent(nullptr);
        }
    }
}

void GuiComposite::Draw()
{
    for (const RCPtr<GuiElement>& child : Children()) {
        child->DrawAndUpdate();
    }
}

bool GuiComposite::Load(File* file)
{
    return LoadChildren(file, [&](const RCPtr<GuiElement>& child) {
        if (!child->Load(file)) {
            file->ReportError("Failed to load GUI child.");
            return false;
        }
        // Listed without becoming the parent.
        m_children.push_back(child);
        return true;
    });
}

void GuiComposite::OnMouseMove(const int x, const int y)
{
    for (const RCPtr<GuiElement>& child : Children()) {
        child->OnMouseMove(x, y);
    }
}

void GuiComposite::OnMouseButton(const bool down, const MouseModifiers modifiers)
{
    if (!IsVisible()) {
        return;
    }
    for (const RCPtr<GuiElement>& child : Children()) {
        child->OnMouseButton(down, modifiers);
    }
}

void GuiComposite::OnKey(const char key)
{
    for (const RCPtr<GuiElement>& child : Children()) {
        child->OnKey(key);
    }
}

bool GuiComposite::IsPressed() const
{
    for (const RCPtr<GuiElement>& child : m_children) {
        if (child->IsPressed()) {
            return true;
        }
    }
    return false;
}

void GuiComposite::SetPos(const float top, const float left)
{
    // The base ends in the virtual SetAbsolutePos, which already places the children; the second
    // placing starts from the same local positions and gives the same result.
    GuiElement::SetPos(top, left);
    PlaceChildren();
}

void GuiComposite::SetAbsolutePos(const float top, const float left)
{
    GuiElement::SetAbsolutePos(top, left);
    PlaceChildren();
}

bool GuiComposite::IsMouseOver() const
{
    // The composite's own rectangle plays no part: the gaps between children do not count as the
    // composite.
    for (const RCPtr<GuiElement>& child : m_children) {
        if (child->IsVisible() && child->IsMouseOver()) {
            return true;
        }
    }
    return false;
}

void GuiComposite::AddChild(const RCPtr<GuiElement>& child)
{
    if (!child) {
        return;
    }
    // The child is not moved here: it keeps its screen position until it or the composite is
    // positioned again.
    m_children.push_back(child);
    child->SetParent(this);
}

RCPtr<GuiElement> GuiComposite::GetChild(const int index) const
{
    if (index < 0 || index >= GetNumChildren()) {
        return nullptr;
    }
    return m_children[static_cast<size_t>(index)];
}

bool GuiComposite::LoadChildCount(File* file, int* count)
{
    return ExpectInteger(file, count, "Expected number of GUI children.");
}

RCPtr<GuiElement> GuiComposite::CreateChild(File* file)
{
    RCPtr<GuiElement> child = SingleGuiFactory::Instance()->CreateFromFile(file);
    if (!child) {
        file->ReportError("Failed to create GUI object.");
    }
    return child;
}

void GuiComposite::PlaceChildren()
{
    float top = 0.0f;
    float left = 0.0f;
    GetAbsolutePos(top, left);
    for (const RCPtr<GuiElement>& child : m_children) {
        float childTop = 0.0f;
        float childLeft = 0.0f;
        child->GetPos(childTop, childLeft);
        // A child at local (1, 2) in a composite at (5, 3) goes to (6, 5). The local position
        // stays as it was, so repeated moves do not add up.
        child->SetAbsolutePos(childTop + top, childLeft + left);
    }
}

} // namespace Tovu
