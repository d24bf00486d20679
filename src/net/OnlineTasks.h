#pragma once

#include <string>

namespace Tovu
{

// The tasks of the online server's one script, each named in a request by its number: the
// game sends them and the server answers them, so both read them from here.
enum class OnlineTask
{
    NONE = 0, // a number the server runs nothing for
    ZOO_LIST = 1,
    PLAYER_ID = 2,
    UPLOAD_ZOO = 3,
    UPLOAD_PICTURE = 4,
    DOWNLOAD_ZOO = 5,
    // The upload of the kind waits until its copy task keeps it.
    COPY_UPLOADED_ZOO = 6,
    COPY_UPLOADED_PICTURE = 7,
    STATS = 10,
};

namespace OnlineProtocol
{
// The script's name, the last part of the path under the server base.
constexpr const char* SCRIPT = "vnx-online.pl";

// The request's parameters, in the query of a GET or the form of a POST.
constexpr const char* TASK = "task";
constexpr const char* PLAYER_NAME = "playername";
constexpr const char* PLAYER_ID = "playerid";
constexpr const char* KEY = "key";
constexpr const char* LEVEL = "level";
constexpr const char* IMAGE = "image";
constexpr const char* ZOO_ID = "id";
constexpr const char* STATS = "stats";

// The elements of an XML reply. A reply that took the request holds STATUS with OK first.
constexpr const char* REPLY = "reply";
constexpr const char* STATUS = "status";
constexpr const char* OK = "ok";
constexpr const char* ID = "id";
constexpr const char* PLAYER_KEY = "key";
constexpr const char* DATA = "data";
constexpr const char* COUNT = "count";
constexpr const char* ZOOS = "zoos";
constexpr const char* ZOO = "zoo";
constexpr const char* NAME = "name";
} // namespace OnlineProtocol

// The task's number in decimal, as its parameter carries it.
std::string OnlineTaskText(OnlineTask task);
// The task whose number the text is, written as OnlineTaskText writes it; NONE for any other.
OnlineTask OnlineTaskOf(const std::string& text);

// scriptUrl + "?task=<number>", the start of every request's address.
std::string OnlineTaskUrl(const std::string& scriptUrl, OnlineTask task);
// "&<name>=" and the value, which the caller has encoded.
std::string OnlineParameter(const char* name, const std::string& encodedValue);

} // namespace Tovu
