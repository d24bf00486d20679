// tovu-online-server: the game's online service, its zoos, pictures and statistics kept in a
// database, and their web gallery. See ServerUsage for the command line.

#include "platform/Cores.h"
#include "server/GallerySummaries.h"
#include "server/HttpServer.h"
#include "server/ServerOptions.h"
#include "server/StoreOpening.h"
#include "server/GameReaders.h"
#include "server/ZooCheckers.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{

// The release and, between releases, the checkout it was built from (packaging/Version.cmake).
constexpr const char* kVersion = TOVU_VERSION;

int RunAdmin(Tovu::OnlineStore* store, const std::vector<std::string>& command)
{
    const std::string& name = command[0];
    if (name.rfind("list-", 0) == 0) {
        std::vector<std::string> lines;
        if (!store->ListForAdmin(name.substr(5), &lines)) {
            return 1;
        }
        for (const std::string& line : lines) {
            std::printf("%s\n", line.c_str());
        }
        return 0;
    }
    const long long id = std::atoll(command[1].c_str());
    if (command[1].find_first_not_of("0123456789") != std::string::npos || id < 1) {
        std::fprintf(stderr, "Not an id: %s\n", command[1].c_str());
        return 2;
    }
    Tovu::OnlineStore::Found found = Tovu::OnlineStore::NOT_FOUND;
    const bool ran = name == "remove-player" ? store->RemovePlayer(id, &found)
                     : name == "remove-zoo"  ? store->RemoveZoo(id, &found)
                                             : store->RemovePicture(id, &found);
    if (!ran) {
        return 1;
    }
    if (found != Tovu::OnlineStore::FOUND) {
        std::fprintf(stderr, "Nothing has the id %s\n", command[1].c_str());
        return 1;
    }
    std::printf("Removed %s\n", command[1].c_str());
    return 0;
}

std::string DefaultGameData(const char* argv0)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return ((error ? std::filesystem::absolute(argv0) : program).parent_path() / "data").string();
}

} // namespace

int main(int argc, char** argv)
{
    Tovu::ServerOptions options;
    std::string error;
    if (!Tovu::ParseServerOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "tovu-online-server: %s\n\n%s", error.c_str(), Tovu::ServerUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", Tovu::ServerUsage());
        return 0;
    }
    if (options.version) {
        std::printf("tovu-online-server %s\n", kVersion);
        return 0;
    }
    if (options.database == "sqlite:" && !Tovu::CheckSqliteData(options.dataDir, !options.admin)) {
        return 1;
    }
    std::unique_ptr<Tovu::OnlineStore> store = Tovu::OpenOnlineStore(options.database, options.dataDir, !options.admin);
    if (!store || !store->CreateSchema()) {
        return 1;
    }
    if (options.admin) {
        return RunAdmin(store.get(), options.command);
    }
    // The game's readers write their start-up lines and each reader line of a zoo they refuse
    // to standard output: the server's own lines are its log on standard error.
    std::fflush(stdout);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
    }

    // Uploaded zoos are read as the game reads them, against the game's own data files.
    const std::string gameData = options.gameData.empty() ? DefaultGameData(argv[0]) : options.gameData;
    if (!std::filesystem::is_directory(gameData)) {
        std::fprintf(stderr, "The game's data folder %s is missing (give it with --game-data)\n", gameData.c_str());
        return 1;
    }
    // The readers' error log goes to the server's folder, not to a player's.
    setenv("TOVU_SAVE_DIR", (options.dataDir + "/").c_str(), 1);
    if (!Tovu::PrepareGameReaders(gameData)) {
        return 1;
    }
    // Its connection closes before the checkers are forked.
    store.reset();
    // One a core the server may run on (its affinity, not the machine's count), at least two.
    const int threads = options.threads > 0 ? options.threads : std::max(2, Tovu::Os::UsableCores());
    // Before the first thread, and before the listening socket, which the checkers must not hold.
    if (!Tovu::StartZooCheckers(threads, Tovu::HttpServerLimits().requestSeconds)) {
        return 1;
    }

    // The signals wait for their own thread, which stops the serving threads.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Tovu::HttpServerLimits limits;
    limits.ratePerSecond = options.ratePerSecond;
    limits.trustedProxies = options.trustedProxies;
    limits.connectionsPerAddress = options.connectionsPerAddress;
    limits.storage.newPlayersPerHour = options.newPlayersPerHour;
    limits.storage.picturesPerHour = options.picturesPerHour;
    limits.storage.playerBytes = options.playerStorage;
    limits.storage.serviceBytes = options.maxStorage;
    const std::string database = options.database;
    const std::string dataDir = options.dataDir;
    // Each serving thread keeps a connection of its own.
    Tovu::HttpServer server(limits, [database, dataDir] { return Tovu::OpenOnlineStore(database, dataDir, false); });
    if (!server.Listen(options.listen)) {
        return 1;
    }
    std::fprintf(stderr, "tovu-online-server %s: listening on %s port %d, %d threads, database %s\n", kVersion,
                 options.listen.c_str(), server.GetPort(), threads, options.database == "sqlite:" ? "sqlite" : "postgresql");
    // A database kept before the gallery's summaries gets them while it is served, its pages
    // showing each as it is made, on a connection of its own opened after the checkers' fork.
    std::atomic<bool> stopping{false};
    std::thread summaries([&stopping, database, dataDir] {
        const std::unique_ptr<Tovu::OnlineStore> own = Tovu::OpenOnlineStore(database, dataDir, false);
        if (own) {
            Tovu::CompleteSummaries(own.get(), stopping);
        }
    });
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        std::fprintf(stderr, "tovu-online-server: stopping on signal %d\n", signal);
        server.Stop();
    });
    server.Run(threads);
    stopping = true;
    summaries.join();
    // A stop that did not come from a signal still ends the waiting thread.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
