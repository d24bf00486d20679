/*
 * Turns the command line into ServerOptions, or into one error message for main to print above the
 * usage text. A single pass over the arguments stores each value after checking its form with
 * IsCount, ParseSize or the address parser. The checks that need the whole line, such as a missing
 * folder or an incomplete admin command, follow once the pass is done. A failure returns at once,
 * leaving in the options what was read before it.
 */
#include "server/ServerOptions.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cstdlib>

namespace Tovu
{

namespace
{

// Digits only, so a sign, a space or an empty text is refused, while 0 passes. The limit of six
// digits is tested before atoi, which therefore cannot overflow. With most at 256, "256" passes
// and "300" does not.
bool IsCount(const std::string& text, const int most)
{
    return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos &&
           std::atoi(text.c_str()) <= most;
}

// "500M", "20G", "4096": bytes, with K, M, G or T for their powers of 1024; -1 for no size.
long long ParseSize(const std::string& text)
{
    // Without any other character the search gives npos, the largest value, and min turns it into
    // the text's length: "4096" has digits 4 and no unit.
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    const std::string units = "KMGT";
    const std::size_t unit = digits < text.size() ? units.find(text[digits]) : std::string::npos;
    // Refuses a text without leading digits, with more than 12 of them, with more than one
    // character after them or with an unknown letter: "M", "8MB" and "8m" all fail.
    if (digits == 0 || digits > 12 || text.size() > digits + 1 || (digits < text.size() && unit == std::string::npos)) {
        return -1;
    }
    long long bytes = std::atoll(text.substr(0, digits).c_str());
    // The letter's place in "KMGT" sets how often to multiply: for "20G" unit is 2, so three
    // rounds give 20 * 1024 * 1024 * 1024 = 21474836480. Without a letter the loop does not run.
    for (std::size_t i = 0; unit != std::string::npos && i <= unit; ++i) {
        // Up to 2^52 the product is at most 2^62 and fits a long long. "999999999999T" passes two
        // rounds and is refused at the third, at about 1.05e18.
        if (bytes > (1LL << 52)) {
            return -1;
        }
        bytes *= 1024;
    }
    return bytes;
}

} // namespace

// This text is written apart from the parser, so an option or a default changed elsewhere has to
// be changed here by hand.
const char* ServerUsage()
{
    return "Usage: tovu-online-server --data DIR --listen HOST:PORT [--database URL] [--game-data DIR]\n"
           "                          [--threads N] [--rate-limit N] [--trusted-proxy ADDRESS]...\n"
           "                          [--connections-per-address N] [--new-players-per-hour N]\n"
           "                          [--pictures-per-hour N] [--player-storage SIZE]\n"
           "                          [--max-storage SIZE]\n"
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
           "  --trusted-proxy A a front (nginx) connecting from address A whose X-Real-IP names the\n"
           "                    client; give it once for each front (default: none)\n"
           "  --connections-per-address N   open connections from one address (default 64)\n"
           "  --new-players-per-hour N      new players from one address in an hour, 0 for no limit\n"
           "                    (default 20)\n"
           "  --pictures-per-hour N         pictures one player may upload in an hour, 0 for no limit\n"
           "                    (default 30)\n"
           "  --player-storage SIZE  what one player's zoo and pictures may take, 0 for no limit\n"
           "                    (default 8M; K, M, G or T after the number)\n"
           "  --max-storage SIZE     what the whole database may take before uploads are refused,\n"
           "                    0 for no limit (default 0)\n"
           "Admin commands: remove-player ID, remove-zoo ID, remove-picture ID,\n"
           "                list-players, list-zoos, list-pictures\n";
}

bool ParseServerOptions(const int argc, const char* const* argv, ServerOptions* options, std::string* error)
{
    int i = 1;
    // The word counts only as the first argument; later on a serving command line it is refused as
    // an unknown option.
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
                   arg == "--threads" || arg == "--rate-limit" || arg == "--trusted-proxy" ||
                   arg == "--connections-per-address" || arg == "--new-players-per-hour" ||
                   arg == "--pictures-per-hour" || arg == "--player-storage" || arg == "--max-storage") {
            if (!hasValue) {
                *error = arg + " needs a value";
                return false;
            }
            // Steps over the value, which the loop would otherwise read as an option of its own.
            ++i;
            if (arg == "--data") {
                options->dataDir = value;
            } else if (arg == "--database") {
                options->database = value;
            } else if (arg == "--listen") {
                options->listen = value;
            } else if (arg == "--game-data") {
                options->gameData = value;
            } else if (arg == "--trusted-proxy") {
                boost::system::error_code bad;
                const boost::asio::ip::address address = boost::asio::ip::make_address(value, bad);
                if (bad) {
                    *error = "--trusted-proxy needs an address such as 127.0.0.1, not " + value;
                    return false;
                }
                // Kept as the library writes it, so different spellings of one address become the
                // same text: "0:0:0:0:0:0:0:1" is kept as "::1". Each use of the option adds
                // another address.
                options->trustedProxies.push_back(address.to_string());
            } else if (arg == "--player-storage" || arg == "--max-storage") {
                const long long bytes = ParseSize(value);
                if (bytes < 0) {
                    *error = arg + " needs a size such as 8M or 20G";
                    return false;
                }
                (arg == "--player-storage" ? options->playerStorage : options->maxStorage) = bytes;
            } else if (!IsCount(value, arg == "--threads" ? 256 : 1000000)) {
                *error = arg + " needs a whole number";
                return false;
            } else if (arg == "--threads") {
                // From here on IsCount has passed the value, so atoi sees digits only. A 0 is
                // kept, and main then chooses the number of threads itself.
                options->threads = std::atoi(value.c_str());
            } else if (arg == "--connections-per-address") {
                options->connectionsPerAddress = std::atoi(value.c_str());
                // IsCount lets 0 through, but here it does not stand for "no limit" as it does for
                // the hourly counts.
                if (options->connectionsPerAddress < 1) {
                    *error = "--connections-per-address needs 1 or more";
                    return false;
                }
            } else if (arg == "--new-players-per-hour") {
                options->newPlayersPerHour = std::atoi(value.c_str());
            } else if (arg == "--pictures-per-hour") {
                options->picturesPerHour = std::atoi(value.c_str());
            } else {
                // Only --rate-limit is left here. An option added to the list above without a
                // branch of its own would set the rate.
                options->ratePerSecond = std::atoi(value.c_str());
            }
        } else if (options->admin && arg.rfind("--", 0) != 0) {
            // Command words are gathered in order and may stand before, between or after the
            // options; their number and names are checked after the loop.
            options->command.push_back(arg);
        } else {
            *error = "unknown option " + arg;
            return false;
        }
    }
    // Asking for help or the version needs no folder or database, so the checks below are skipped;
    // an error met during the pass has already returned.
    if (options->help || options->version) {
        return true;
    }
    if (options->dataDir.empty()) {
        *error = "--data DIR is needed";
        return false;
    }
    // An equals sign is taken as the mark of a key=value conninfo, so "host=db dbname=zoo" passes;
    // whether it is well formed is left to libpq.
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
        // RunAdmin relies on this check: it reads command[1] for a removal without looking at the
        // count, and treats any name other than the first two removals as remove-picture. That the
        // ID is a number is checked there, not here.
        if (!(removal && count == 2) && !(listing && count == 1)) {
            *error = "admin needs one command: remove-player ID, remove-zoo ID, remove-picture ID, list-players, "
                     "list-zoos or list-pictures";
            return false;
        }
    }
    return true;
}

} // namespace Tovu
