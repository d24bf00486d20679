#include "core/RCPtr.h"
#include "runtime/GameHooks.h"
#include "world/SingleGameObjectFactory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Tovu;

// Level files name game objects by type: every type the game's registrar enters must be there,
// or a level naming it fails to load.
TEST(TypeRegistry, EveryGameObjectTypeTheGameRegistersIsThere)
{
    RegisterGameTypes();
    std::set<std::string> names;
    SingleGameObjectFactory::Instance()->ForEachKey([&names](const std::string& name) { names.insert(name); });
    for (const char* name : {"portal", "portaldest"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
        const RCPtr<GameObject> object = SingleGameObjectFactory::Instance()->Create(name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(std::string(object->GetTypeName()), name);
    }
}
