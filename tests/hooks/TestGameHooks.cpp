// Stand-ins for the game's answers to the engine, for tests of the engine alone.
#include "hooks/TestGameHooks.h"

#include "runtime/GameHooks.h"

namespace TovuTest
{

namespace
{

class TestGameHooks : public Tovu::GameHooks
{
public:
    const char* GetMainMenuStateName() override { return "pet-main-menu"; }
    Tovu::PlayerInfo* CreatePlayerInfo(int, const std::string&, Tovu::PlayerFlags) override { return nullptr; }
    void OnProgramQuit() override {}
};

} // namespace

void InstallTestGameHooks()
{
    static TestGameHooks hooks;
    Tovu::InstallGameHooks(&hooks);
}

} // namespace TovuTest
