#pragma once

namespace Tovu
{

// Which registrations the program runs, and in which order: the layers below know only their own.

// Registers every state the program enters by name: the engine's screens, then the game's. The
// engine's running state is not among them: the game's play state runs its levels.
void RegisterProgramStates();

// Registers the factories' types: the scene's components, then the game's workers and objects.
void RegisterProgramTypes();

// Connects the game to the engine and the zoo, and makes the shell's start-up run the two
// registrations above; before RunGame or StartServices.
void WireProgram();

} // namespace Tovu
