#pragma once

// What the tests of the real online server share: the shipped zoo and a game picture to upload,
// the game's tasks as the game sends them, and headless Chromium on the server's pages.
#include "net/HttpResult.h"
#include "support/OnlineServerProcess.h"

#include <string>

namespace TovuTest
{

// The build's shipped zoo ("level0.tovu2"), as the game uploads one.
std::string ShippedZooText();
// The shipped zoo with its first "from" replaced by "to" (a failure of the test when it has none).
std::string ShippedZooChanged(const std::string& from, const std::string& to);
// The file's bytes; "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// A PNG as the game writes its pictures: 8-bit RGB rows, each pixel of colour(x, y) = 0xRRGGBB.
std::string GamePicturePng(int width, int height, unsigned (*colour)(int x, int y));

// A player as task 2 hands one out: its id (-1 when none came) and the key that proves it.
struct OnlinePlayerProof
{
    int id = -1;
    std::string key;
    // The form fields that prove the player to a task that changes its data.
    std::string Form() const { return "playerid=" + std::to_string(id) + "&key=" + key; }
};
// The game's task 2 on the server.
OnlinePlayerProof NewOnlinePlayer(const OnlineServerProcess& server, const std::string& name);
// A task posted as the game posts one, its fields in the body.
Tovu::HttpResult PostToServer(const OnlineServerProcess& server, const std::string& form);
// An upload (task 3 or 4 with its field) and its keep (task 6 or 7): true when both were answered ok.
bool UploadToServer(const OnlineServerProcess& server, const OnlinePlayerProof& player, const char* task,
                    const char* field, const std::string& data, const char* keep);

// A GET of the path as a browser sends it, the reply whole whatever its status and bytes.
struct RawReply
{
    int status = 0;
    std::string contentType;
    std::string body;
};
RawReply FetchFromServer(const OnlineServerProcess& server, const std::string& path);

// Headless Chromium on the server's page at path, in a window of that size: the DOM, or with
// shot given a screenshot written there. profile: a folder of the test's own for the browser.
std::string BrowseServerPage(const OnlineServerProcess& server, const std::string& path, const std::string& profile,
                             int width, int height, const std::string& shot = "");

} // namespace TovuTest
