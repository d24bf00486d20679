/*
 * Turns a type name read from a file into a new element through creator functions, which the
 * constructor registers for the engine's types.
 */
#include "gui/elements/SingleGuiFactory.h"

#include "core/files/File.h"
#include "core/base/Singleton.h"
#include "gui/elements/GuiFileForm.h"
#include "gui/elements/GuiText.h"
#include "gui/elements/GuiTextButton.h"

namespace Tovu
{

namespace
{

// Each instantiation is a plain function whose address can serve as the creator for one type.
template <class T>
GuiElement* Make()
{
    return new T;
}

} // namespace

SingleGuiFactory* SingleGuiFactory::Instance()
{
    return Singleton<SingleGuiFactory>::Instance();
}

SingleGuiFactory::SingleGuiFactory()
{
    RegisterEngineGuiTypes();
}

void SingleGuiFactory::RegisterEngineGuiTypes()
{
    Add("gui-text-button", &Make<GuiTextButton>);
    Add("gui-text", &Make<GuiText>);
}

RCPtr<GuiElement> SingleGuiFactory::CreateFromFile(File* file)
{
    std::string name;
    if (!ExpectLine(file, &name, "Expected GUI element name.")) {
        return nullptr;
    }
    // Has first: a name from a file must not leave an empty entry behind.
    RCPtr<GuiElement> element = Has(name) ? Create(name) : nullptr;
    // Null here means an unknown name or a creator that made nothing; a missing name line has
    // already returned above, so it does not get this report too.
    if (!element) {
        file->ReportError("Bad GUI type name: '" + name + "'");
    }
    return element;
}

} // namespace Tovu
