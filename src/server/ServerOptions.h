#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// The command line:
//   tovu-online-server --data DIR --listen HOST:PORT [--database URL] [--game-data DIR]
//                      [--threads N] [--rate-limit N] [--trusted-proxy ADDRESS]...
//                      [--connections-per-address N] [--new-players-per-hour N]
//                      [--pictures-per-hour N] [--player-storage SIZE] [--max-storage SIZE]
//   tovu-online-server admin --data DIR [--database URL] remove-player ID | remove-zoo ID |
//                      remove-picture ID | list-players | list-zoos | list-pictures
//   tovu-online-server --help | --version
struct ServerOptions
{
    bool help = false;
    bool version = false;
    bool admin = false;
    std::string dataDir;
    std::string listen = "127.0.0.1:8088";
    // "sqlite:" (the file "online.sqlite" in the data folder) or a libpq URI or key=value string.
    std::string database = "sqlite:";
    // The game's data folder, whose files the zoos name: "data" beside the program by default.
    std::string gameData;
    int threads = 0;
    double ratePerSecond = 50.0;
    // The fronts whose "X-Real-IP" is believed, each as the address it connects from.
    std::vector<std::string> trustedProxies;
    int connectionsPerAddress = 64;
    int newPlayersPerHour = 20;
    int picturesPerHour = 30;
    // Bytes; 0 for no limit.
    long long playerStorage = 8LL * 1024 * 1024;
    long long maxStorage = 0;
    // The admin's command and its argument.
    std::vector<std::string> command;
};

// False, with the reason in error, for a command line that is not one of the above.
bool ParseServerOptions(int argc, const char* const* argv, ServerOptions* options, std::string* error);

const char* ServerUsage();

} // namespace Tovu
