// Online server request fuzz target: the input is a request as the HTTP layer hands it to the
// server's answer: its method and target on the first line, its body after. Whatever comes, the
// answer is a reply with a status; the store (SQLite in memory) and the game's readers behind it
// must not fault.
// Seeds: tests/fixtures/online-requests/*
#include "FuzzLinkedData.h"

#include "server/OnlineService.h"
#include "server/SqliteDatabase.h"
#include "server/GameReaders.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

Tovu::OnlineStore* g_store = nullptr;
Tovu::ListCache* g_lists = nullptr;
Tovu::ZooPetReadings* g_readings = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    const std::string folder = TovuFuzz::LinkedDataFolder((*argv)[0]);
    auto database = std::make_unique<Tovu::SqliteDatabase>();
    if (!Tovu::PrepareGameReaders(folder) || !database->Open(":memory:", true)) {
        std::abort();
    }
    g_store = new Tovu::OnlineStore(std::move(database));
    g_lists = new Tovu::ListCache;
    g_readings = new Tovu::ZooPetReadings;
    if (!g_store->CreateSchema()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string line = input.substr(0, lineEnd);
    const std::size_t blank = line.find(' ');
    Tovu::WebRequest request;
    request.method = line.substr(0, blank);
    request.target = blank == std::string::npos ? "/" : line.substr(blank + 1);
    request.body = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
    static Tovu::ServiceGuards guards{Tovu::StorageLimits()};
    request.address = "192.0.2.1";
    Tovu::OnlineService service(g_store, g_lists, g_readings, &guards);
    const Tovu::WebReply reply = service.Answer(request);
    if (reply.status < 200 || reply.status > 599) {
        std::abort();
    }
    return 0;
}
