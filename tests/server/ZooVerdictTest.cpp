// The zoos a stranger could upload, each taken by the real server (kept or refused) and by the
// game's own download (played or refused) against the same data folder: the two must agree, so
// that a zoo on the list is one the game plays and a refused zoo one it would refuse.
#include "core/state/GameState.h"
#include "game/online/ZooDownload.h"
#include "net/HttpClient.h"
#include "net/UrlEncode.h"
#include "net/XmlReader.h"
#include "runtime/Engine.h"
#include "server/GameReaders.h"
#include "support/ServerOnEachDatabase.h"
#include "support/OnlineGalleryTesting.h"
#include "support/TempDir.h"
#include "world/levels/LevelServer.h"

#include <gtest/gtest.h>


using namespace Tovu;
using namespace TovuTest;

namespace
{

// The value written after the first comment line "comment" of a pet entry.
std::string PetValue(const std::string& comment, const std::string& value)
{
    std::string zoo = ShippedZooText();
    const std::size_t pet = zoo.find("\nadd-pet\n");
    const std::size_t line = zoo.find(comment + "\n", pet);
    EXPECT_NE(line, std::string::npos) << comment;
    const std::size_t start = line + comment.size() + 1;
    return zoo.replace(start, zoo.find('\n', start) - start, value);
}

struct HostileZoo
{
    const char* what;
    std::string level;
    bool played;
};

std::vector<HostileZoo> HostileZoos()
{
    return {
        {"the shipped zoo", ShippedZooText(), true},
        {"a room above the data folder", ShippedZooChanged("room1.room", "../../../../etc/passwd"), false},
        {"an absolute room name", ShippedZooChanged("room1.room", "/etc/passwd"), false},
        {"a room file the data lacks", ShippedZooChanged("room1.room", "nowhere.room"), false},
        {"a data file that is no room", ShippedZooChanged("room1.room", "game.cfg"), false},
        {"a pet name of bytes that are no UTF-8", ShippedZooChanged("$$$90", "Bun\xff\xfe"), false},
        {"a pet name cut inside a character", ShippedZooChanged("$$$90", "Bun\xc3"), false},
        {"an overlong slash", ShippedZooChanged("$$$90", "Bun\xc0\xaf"), false},
        {"a surrogate half", ShippedZooChanged("$$$90", "Bun\xed\xa0\x80"), false},
        {"a control byte", ShippedZooChanged("$$$90", "Bun\x01"), false},
        {"a pet name in UTF-8", ShippedZooChanged("$$$90", "Zo\xc3\xab"), true},
        {"a file version from a later game", ShippedZooChanged("// File version\n11", "// File version\n99"), false},
        {"a file version of none", ShippedZooChanged("// File version\n11", "// File version\n0"), false},
        {"a pet past its last stage", PetValue("// current stage", "7"), false},
        {"a pet before its egg", PetValue("// current stage", "-1"), false},
        {"a pet larger than any grows", PetValue("// size", "1000000"), false},
        {"a pet of no size", PetValue("// size", "0"), false},
        {"a pet of a size that is no number", PetValue("// size", "nan"), false},
        {"a pet at a place that is no number", PetValue("// Translation x, y, z", "nan"), false},
        {"a pet in a room the zoo lacks", PetValue("// Room ID", "7"), false},
    };
}

class ZooVerdictTest : public ServerOnEachDatabase
{
protected:
    static void SetUpTestSuite()
    {
        // The game's side: the readers and characters over the build's data, as the game loads
        // them at its start.
        ASSERT_TRUE(PrepareGameReaders(TOVU_BUILD_DATA_DIR));
        ASSERT_TRUE(Engine::Instance()->LoadCharacters("charlist.txt"));
    }

    void SetUp() override
    {
        ServerOnEachDatabase::SetUp();
        if (IsSkipped()) {
            return;
        }
        player = NewOnlinePlayer(*server, "ann");
        ASSERT_GT(player.id, 0);
    }

    std::string Script() const { return server->BaseUrl() + "/cgi-bin/vnx-online.pl"; }

    // The server's verdict: the upload answered ok, or refused as a zoo the game does not load.
    bool Kept(const std::string& level) const
    {
        const HttpResult result = PostToServer(*server, "task=3&" + player.Form() + "&level=" + UrlEncodeValue(level));
        EXPECT_TRUE(result.GetSuccess() || result.GetErrorText().find("422") != std::string::npos)
            << result.GetErrorText();
        return result.GetSuccess();
    }

    // The game's verdict: the zoo as a download's reply would carry it, every byte of it, played
    // or refused.
    static bool Played(const std::string& level)
    {
        std::string escaped;
        for (const char c : level) {
            escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        }
        const XmlNode reply =
            ParseXml("<?xml version=\"1.0\"?>\n<reply><status>ok</status><data>" + escaped + "</data></reply>\n");
        const std::string* text = reply.GetChild(0).GetChild(1).GetText(0);
        const bool played = text && PlayDownloadedZoo(*text);
        Engine::Instance()->ClearGameObjects();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        LevelServer::Instance()->ClearCache();
        return played;
    }

    OnlinePlayerProof player;
};

TEST_P(ZooVerdictTest, TheServerKeepsExactlyTheZoosTheGamePlays)
{
    for (const HostileZoo& zoo : HostileZoos()) {
        SCOPED_TRACE(zoo.what);
        EXPECT_EQ(Played(zoo.level), zoo.played);
        EXPECT_EQ(Kept(zoo.level), zoo.played);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ZooVerdictTest, DATABASES, DatabaseName);

} // namespace
