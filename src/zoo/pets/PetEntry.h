#pragma once

#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "zoo/pets/PetStats.h"
#include "zoo/pets/TaskList.h"

#include <string>
#include <vector>

namespace Tovu
{

class File;

// The stored description of one pet, the body of an "add-pet" entry of a zoo file, in the
// order read and written: room id, stages (each a count and its mesh names), current stage,
// carnivore flag, size, the stats block, state, pet id (-1: a free one when the pet is made),
// orientation flag and orientation, name flag and name, the task list block.
struct PetEntry
{
    int roomId = -1;
    // Per stage the mesh names; stage 0 is the egg.
    std::vector<std::vector<std::string>> stageNames;
    int currentStage = 0;
    int carnivore = 0;
    float size = 1.0f;
    RCPtr<PetStats> stats = new PetStats;
    int state = 0;
    int petId = -1;
    int hasOrientation = 0;
    Orientation orientation;
    int hasName = 0;
    std::string name;
    RCPtr<TaskList> taskList = new TaskList;

    // Stops at the first field that cannot be read, reports it through the file and answers
    // false, keeping what was read. A name "$$$<n>" is read as its localised text; a name that
    // breaks the name rules is reported and refused, the entry unnamed. A count from
    // the file never reads past the data.
    bool Load(File* file);
    // fromPet: the values are the live pet's, which names the failed block in the report. Without
    // an orientation the console gets "NO ORIENTATION FOR PET!!" and flag 0 is written; an empty
    // name is written as flag 0. False, after reporting, when a write failed.
    bool Save(File* file, bool fromPet) const;

    // Whether the entry makes a pet: not for states 2 and 9 (eaten pets stay gone), nor, with
    // the line "Pet entry has no stages", for an entry without stages.
    bool MakesPet() const;
    // The current stage brought into the stages' range, with a line when it was outside.
    int GetStartStage() const;
    // The stored id, or the first free one of the pets' range; 0, with the line "No free id for
    // pet", when the range is full.
    int ChooseId() const;
};

} // namespace Tovu
