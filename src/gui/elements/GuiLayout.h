#pragma once

#include "core/base/RCPtr.h"
#include "gui/elements/GuiComposite.h"

#include <map>
#include <string>

namespace Tovu
{

// A composite whose children carry unique names, so that a screen loads a whole layout file and
// then finds its buttons by name to give them their actions.
//
// Layout file form: the number of children N (below 1: an empty layout); per child its type
// name line, its element name line and the child's own body. The layout is each child's
// parent.
class GuiLayout : public GuiComposite
{
public:
    // The layout file form; a name used twice fails the load, the first child of that name
    // staying.
    bool Load(File* file) override;

    // Null for a name not in the layout.
    RCPtr<GuiElement> GetElement(const std::string& name) const;
    // A screen's layout from its file, with the callback on the element of the name; null when
    // the file does not load or lacks that element (the file's own report says why).
    static RCPtr<GuiLayout> LoadWithAction(const std::string& fileName, const std::string& name, GuiCallback callback);

private:
    std::map<std::string, RCPtr<GuiElement>> m_named;
};

} // namespace Tovu
