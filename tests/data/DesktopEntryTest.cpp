// The installed desktop entry against the program it starts: a desktop groups a window under the
// entry whose StartupWMClass is the window's WM_CLASS, which SDL takes from the program's file
// name (the launcher the entry runs starts the installed program under its own name).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace
{

// The keys of the "[Desktop Entry]" group.
std::map<std::string, std::string> EntryKeys(const std::string& path)
{
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const std::string::size_type equals = line.find('=');
        if (inEntry && equals != std::string::npos) {
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

TEST(DesktopEntry, StartupWMClassIsTheWindowClassOfTheProgram)
{
    const std::map<std::string, std::string> keys = EntryKeys(TOVU_DESKTOP_ENTRY);
    ASSERT_EQ(keys.count("Exec"), 1u) << TOVU_DESKTOP_ENTRY << " has no desktop entry";
    ASSERT_EQ(keys.count("StartupWMClass"), 1u);
    EXPECT_EQ(keys.at("StartupWMClass"), TOVU_PROGRAM_NAME);
}

} // namespace
