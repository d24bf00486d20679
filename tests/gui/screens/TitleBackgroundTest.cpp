// The title's background picture that does not load. A program of its own: the texture server
// keeps every picture that once loaded for the whole process, so no test before this one may
// have loaded "wh8.bmp".
#include "support/GuiTesting.h"

#include "gui/screens/EngineStateTitle.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class TitleBackgroundTest : public GuiTest
{
};

TEST_F(TitleBackgroundTest, APictureThatDoesNotLoadFailsTheTitleBeforeItsButtons)
{
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
    };
    const Case cases[] = {{"missing", nullptr}, {"not a picture", "plain text, not a bitmap\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTitleFiles();
        std::filesystem::remove(Folder().Path() / "wh8.bmp");
        if (c.contents) {
            Folder().Write("wh8.bmp", c.contents);
        }
        const RCPtr<EngineStateTitle> title = new EngineStateTitle;
        EXPECT_FALSE(LoadState(*title));
        EXPECT_NE(console.find("Failed to load title bg."), std::string::npos) << console;
        EXPECT_EQ(console.find("button"), std::string::npos) << console;
    }
}

} // namespace
