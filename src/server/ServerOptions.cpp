#include "server/ServerOptions.h"

#include <cstdlib>

namespace Tovu
{

namespace
{

bool IsCount(const std::string& text, const int most)
{
    return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos &&
           std::atoi(text.c_str()) <= most;
}

} // namespace

const char* ServerUsage()
{
    return "Usage: tovu-online-server --data DIR --listen HOST:PORT [--database URL] [--game-data DIR]\n"
           "                          [--threads N] [--rate-limit N]\n"
           "       tovu-online-server admin --data DIR [--database URL] COMMAND\n"
           "       tovu-online-server --help | --version\n"
           "\n"
           "Serves the game's online zoos and their web gallery.\n"
           "  --data DIR        the server's folder (its SQLite database lives here)\n"
           "  --listen H:P      the address to listen on (default 127.0.0.1:8088)\n"
           "  --database URL    sqlite: (default) or postgresql://user@host/db (libpq URI or conninfo)\n"
           "  --game-data DIR   the game's data folder, whose files uploaded zoos name\n"
           "                    (default: \"data\" beside the program)\n"
           "  --threads N       serving threads (default: one a core it may run on, at least 2)\n"
           "  --rate-limit N    requests a second for each client address, 0 for none (default 50)\n"
           "Admin commands: remove-player ID, remove-zoo ID, remove-picture ID,\n"
           "                list-players, list-zoos, list-pictures\n";
}

bool ParseServerOptions(const int argc, const char* const* argv, ServerOptions* options, std::string* error)
{
    int i = 1;
    if (argc > 1 && std::string(argv[1]) == "admin") {
        options->admin = true;
        i = 2;
    }
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--version") {
            options->version = true;
        } else if (arg == "--data" || arg == "--database" || arg == "--listen" || arg == "--game-data" ||
                   arg == "--threads" || arg == "--rate-limit") {
            if (!hasValue) {
                *error = arg + " needs a value";
                return false;
            }
            ++i;
            if (arg == "--data") {
                options->dataDir = value;
            } else if (arg == "--database") {
                options->database = value;
            } else if (arg == "--listen") {
                options->listen = value;
            } else if (arg == "--game-data") {
                options->gameData = value;
            } else if (!IsCount(value, arg == "--threads" ? 256 : 1000000)) {
                *error = arg + " needs a whole number";
                return false;
            } else if (arg == "--threads") {
                options->threads = std::atoi(value.c_str());
            } else {
                options->ratePerSecond = std::atoi(value.c_str());
            }
        } else if (options->admin && arg.rfind("--", 0) != 0) {
            options->command.push_back(arg);
        } else {
            *error = "unknown option " + arg;
            return false;
        }
    }
    if (options->help || options->version) {
        return true;
    }
    if (options->dataDir.empty()) {
        *error = "--data DIR is needed";
        return false;
    }
    if (options->database != "sqlite:" && options->database.rfind("postgresql://", 0) != 0 &&
        options->database.rfind("postgres://", 0) != 0 && options->database.find('=') == std::string::npos) {
        *error = "--database takes sqlite: or a PostgreSQL URL";
        return false;
    }
    if (options->admin) {
        const std::size_t count = options->command.size();
        const std::string name = count > 0 ? options->command[0] : "";
        const bool removal = name == "remove-player" || name == "remove-zoo" || name == "remove-picture";
        const bool listing = name == "list-players" || name == "list-zoos" || name == "list-pictures";
        if (!(removal && count == 2) && !(listing && count == 1)) {
            *error = "admin needs one command: remove-player ID, remove-zoo ID, remove-picture ID, list-players, "
                     "list-zoos or list-pictures";
            return false;
        }
    }
    return true;
}

} // namespace Tovu
