#pragma once

#include "core/base/Factory.h"
#include "core/base/RCPtr.h"
#include "gui/elements/GuiElement.h"

#include <string>

namespace Tovu
{

class File;

// GUI elements by type name, for the containers' file forms. Made with the engine's own types
// ("gui-text-button", "gui-text"); the game adds its own, and a later Add under a name replaces
// the earlier creator.
class SingleGuiFactory : public Factory<GuiElement, std::string>
{
public:
    // Created on first use, destroyed at exit.
    static SingleGuiFactory* Instance();

    // A fresh factory holding the engine's types; the program uses the one Instance.
    SingleGuiFactory();

    // Reads a type name line and makes an element of that type, its body still unread. Null,
    // after a report through the file, without a name line ("Expected GUI element name.") or
    // for a name that makes nothing ("Bad GUI type name: '<name>'").
    RCPtr<GuiElement> CreateFromFile(File* file);

private:
    void RegisterEngineGuiTypes();
};

} // namespace Tovu
