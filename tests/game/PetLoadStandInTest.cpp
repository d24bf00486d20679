// The loading stand-in reads the character list before the first zoo, and stops at a list that
// fails.
#include "game/EsPetLoadStandIn.h"
#include "render/CharacterManager.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "support/Md2Builder.h"
#include "support/TestBitmap.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Both tests judge the load from outside, by the console text that a set number of updates leaves
// and by what the character manager then holds.
class PetLoadStandInTest : public EngineTest
{
protected:
    void TearDown() override
    {
        // The manager is one shared instance, so a character read by one test would otherwise
        // still be found by the next.
        CharacterManager::Instance()->Clear();
        EngineTest::TearDown();
    }

    // Updates of the stand-in; the console lines they wrote.
    std::string Updates(EsPetLoadStandIn* loading, const int count)
    {
        // Capture begins here, so whatever construction and SetActive print stays out of the
        // returned text.
        testing::internal::CaptureStdout();
        for (int i = 0; i < count; ++i) {
            loading->Update();
        }
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(PetLoadStandInTest, AListThatFailsStopsTheLoadBeforeTheZoo)
{
    LoadSettings("characters no-such-list.txt\n");
    const RCPtr<EsPetLoadStandIn> loading = new EsPetLoadStandIn;
    loading->SetActive(true);
    // Five updates rather than one, so that a load which tried again or went on to the zoo would
    // show in the text.
    const std::string console = Updates(loading.GetPtr(), 5);
    EXPECT_NE(console.find("Couldn't open character list file."), std::string::npos) << console;
    const size_t failed = console.find("Failed to load characters.\n");
    // Checked first because the search below starts at failed + 1, just past the start of this
    // match, and so finds only a second report.
    ASSERT_NE(failed, std::string::npos) << console;
    EXPECT_EQ(console.find("Failed to load characters.", failed + 1), std::string::npos) << "reported once";
    EXPECT_EQ(console.find("zoo"), std::string::npos) << "the zoo is not loaded: " << console;
}

TEST_F(PetLoadStandInTest, TheListIsReadInTheFirstFrame)
{
    Folder().Write("standin.md2", Md2Builder::Animated({{"stand", 2}}).Bytes());
    Folder().Write("standin.bmp", MakeBmp(4, 4, Rgb{1, 2, 3}));
    Folder().Write("standin-list.txt",
                   "// File version\n3\n1\nstandin.md2\n0\n1\nwalker\nmd2\nstandin.md2\n1\nstandin.bmp\n0\n");
    LoadSettings("characters standin-list.txt\n");
    const RCPtr<EsPetLoadStandIn> loading = new EsPetLoadStandIn;
    loading->SetActive(true);
    // A single update must both read the list and stay silent, since a complaint about either
    // standin file would land in this text.
    const std::string console = Updates(loading.GetPtr(), 1);
    EXPECT_EQ(console, "");
    EXPECT_TRUE(CharacterManager::Instance()->GetCharacter("walker"));
}

} // namespace
