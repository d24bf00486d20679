#pragma once

namespace Tovu
{

class Pet;
class Task;

// The task a pet sets the player: the next file of its task list, or with an empty list the
// next of the four default pet task files (none for a dinosaur); waiting in the pet's room with
// the first free id of "lower-pet-task".."upper-pet-task" (a full range first gives up the
// range's done and ended tasks). The first one a player meets shows a hint; each sounds.
// Null, after a line, when there is none.
Task* CreatePetTask(Pet* pet);
// "pet-task-pet1.txt" to "pet-task-pet4.txt" in turn, from the first at each game's start.
const char* NextPetTaskFile();

} // namespace Tovu
