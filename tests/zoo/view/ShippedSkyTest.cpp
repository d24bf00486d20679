// The zoo's sky loads from the shipped data set, silently.
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/RecordingGL.h"
#include "support/ShippedData.h"
#include "zoo/view/PetDayNightSky.h"

#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

TEST(ShippedSky, LoadsEveryFileWithoutAConsoleLine)
{
    const RCPtr<RecordingGL> gl = RecordingGL::Install();
    // There is no fixture here, so the settings and component types are registered by hand before
    // the load.
    RegisterDefaultSettings();
    RegisterSceneComponentTypes();
    PetDayNightSky sky;
    std::string console;
    EXPECT_TRUE(LoadShipped([&] { return sky.Load(); }, &console)) << console;
    EXPECT_EQ(console, "");
    // The renderer is global to the process; it is unset here so that no later test draws on this
    // one's recording.
    TovuGL::SetImpl(nullptr);
}

} // namespace
