/*
 * Loads a container whose children can be found by name. In the file each name line stands between
 * the child's type line and its body. A child enters the list and the name map only once its body
 * has loaded.
 */
#include "gui/elements/GuiLayout.h"

#include "core/files/File.h"
#include "gui/elements/GuiFileForm.h"

namespace Tovu
{

bool GuiLayout::Load(File* file)
{
    return LoadChildren(file, [&](const RCPtr<GuiElement>& child) {
        std::string name;
        if (!ExpectLine(file, &name, "Expected GUI element name in Layout")) {
            return false;
        }
        if (m_named.count(name) != 0) {
            file->ReportError("Non-unique name for GUI element in Layout: " + name);
            return false;
        }
        if (!child->Load(file)) {
            file->ReportError("Failed to load GUI child in Layout.");
            return false;
        }
        // Unlike the composite's own Load, this makes the layout the parent, so clicks and
        // disabling reach the child's chain.
        AddChild(child);
        m_named[name] = child;
        return true;
    });
}

RCPtr<GuiElement> GuiLayout::GetElement(const std::string& name) const
{
    const auto found = m_named.find(name);
    return found == m_named.end() ? nullptr : found->second;
}

RCPtr<GuiLayout> GuiLayout::LoadWithAction(const std::string& fileName, const std::string& name,
                                           const GuiCallback callback)
{
    const RCPtr<GuiLayout> layout = new GuiLayout;
    // A failed load and an unknown name both end in null, and the layout is then released on
    // return.
    const RCPtr<GuiElement> element = layout->OpenAndLoad(fileName) ? layout->GetElement(name) : RCPtr<GuiElement>();
    if (!element) {
        return RCPtr<GuiLayout>();
    }
    element->SetCallback(callback);
    return layout;
}

} // namespace Tovu
