#pragma once

namespace TovuTest
{

// Installs stand-ins for the game's answers to the engine, for tests of the engine alone: the
// main-menu state is "pet-main-menu", no player record, nothing on quit.
void InstallTestGameHooks();

} // namespace TovuTest
