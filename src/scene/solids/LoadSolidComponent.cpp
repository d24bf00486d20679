#include "scene/solids/LoadSolidComponent.h"

#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"

#include <algorithm>
#include <vector>

namespace Tovu
{

namespace
{

// The names of the component files being loaded, outermost first. A composite loads its
// children from inside its own load, so a name met again here is a file that names itself.
std::vector<std::string>& LoadingNames()
{
    static std::vector<std::string> names;
    return names;
}

// Keeps a name on the stack for the length of one load.
class LoadingName
{
public:
    explicit LoadingName(const std::string& name) { LoadingNames().push_back(name); }
    ~LoadingName() { LoadingNames().pop_back(); }
    LoadingName(const LoadingName&) = delete;
    LoadingName& operator=(const LoadingName&) = delete;
};

} // namespace

RCPtr<SolidComponent> LoadSolidComponent(const std::string& fileName)
{
    std::vector<std::string>& names = LoadingNames();
    if (std::find(names.begin(), names.end(), fileName) != names.end()) {
        Engine::Instance()->ReportError("Component file names itself: " + fileName);
        return nullptr;
    }
    if (static_cast<int>(names.size()) >= MAX_COMPONENT_DEPTH) {
        Engine::Instance()->ReportError("Component files nested too deeply: " + fileName);
        return nullptr;
    }
    RCPtr<SolidComponent> component = SingleCompositeFactory::Instance()->Create(fileName);
    if (!component) {
        Engine::Instance()->ReportError("Bad component type: " + fileName);
        return nullptr;
    }
    const LoadingName loading(fileName);
    if (!component->Load(fileName)) {
        Engine::Instance()->ReportError("Failed to load component: " + fileName);
        return nullptr;
    }
    return component;
}

} // namespace Tovu
