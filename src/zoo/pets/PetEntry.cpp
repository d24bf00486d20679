/*
 * Reads and writes the stored description of one pet and answers what is needed to make a pet from
 * it. Load and Save walk the same fields in the same order, so a field added to one has to be
 * added to the other at the same place. MakesPet comes before GetStartStage, which needs at least
 * one stage to choose from.
 */
#include "zoo/pets/PetEntry.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "runtime/Engine.h"
#include "zoo/items/ItemName.h"
#include "zoo/pets/PetSettings.h"

#include <iostream>

namespace Tovu
{

namespace
{

// Puts the report next to the read, so that Load can chain fields with || and stop at the first
// missing one with its own message.
bool ReadInteger(File* file, int* value, const char* error)
{
    if (!file->GetInteger(value)) {
        file->ReportError(error);
        return false;
    }
    return true;
}

} // namespace

// Meant for a fresh entry: stages are appended to stageNames, so a second Load into the same entry
// would add to the first one's stages.
bool PetEntry::Load(File* const file)
{
    int stageCount = 0;
    if (!ReadInteger(file, &roomId, "Expected room ID for Pet Levwl Worker") ||
        !ReadInteger(file, &stageCount, "Expected num stages")) {
        return false;
    }
    for (int s = 0; s < stageCount; ++s) {
        int meshCount = 0;
        if (!ReadInteger(file, &meshCount, "Expected num meshes for stage")) {
            return false;
        }
        // The stage is added before its names are read, so a stage with 0 meshes still takes its
        // place and later stages keep their numbers.
        stageNames.emplace_back();
        for (int m = 0; m < meshCount; ++m) {
            std::string meshName;
            if (!file->GetDataLine(&meshName)) {
                file->ReportError("Expected mesh name");
                return false;
            }
            stageNames.back().push_back(meshName);
        }
    }
    if (!ReadInteger(file, &currentStage, "Expected current stage") ||
        !ReadInteger(file, &carnivore, "Expected carnivore flag")) {
        return false;
    }
    if (!file->GetFloat(&size)) {
        file->ReportError("Expected size");
        return false;
    }
    if (!stats->Load(file)) {
        file->ReportError("Failed to load pet stats");
        return false;
    }
    if (!ReadInteger(file, &state, "Expected state") || !ReadInteger(file, &petId, "Expected Pet ID or -1") ||
        !ReadInteger(file, &hasOrientation, "Expected Pet has OR flag")) {
        return false;
    }
    // The orientation block is in the file only when the flag is not 0; reading it regardless
    // would consume the name field.
    if (hasOrientation != 0 && !orientation.Load(file)) {
        file->ReportError("Failed to load last OR for pet");
        return false;
    }
    if (!ReadNameField(*file, &name, "Expected display name flag for pet", "Expected pet name")) {
        return false;
    }
    // Taken from the name that was kept, not from the file's flag, so a refused name leaves the
    // entry unnamed here too.
    hasName = name.empty() ? 0 : 1;
    if (!taskList->Load(file)) {
        file->ReportError("Failed to load task list for pet");
        return false;
    }
    return true;
}

bool PetEntry::Save(File* const file, const bool fromPet) const
{
    bool written = file->WriteComment("// Room ID") && file->WriteInteger(roomId);
    // The write stands before "&& written", so it is tried even after an earlier failure, while
    // one false still carries through to the result. The stats and task list blocks end the save
    // at once instead.
    written = file->WriteComment("// num stages") && file->WriteInteger(static_cast<int>(stageNames.size())) && written;
    for (const std::vector<std::string>& names : stageNames) {
        written = file->WriteComment("// num meshes this stage") && written;
        written = file->WriteInteger(static_cast<int>(names.size())) && written;
        written = file->WriteComment("// meshes follow") && written;
        for (const std::string& meshName : names) {
            written = file->WriteString(meshName) && written;
        }
    }
    written = file->WriteComment("// current stage") && file->WriteInteger(currentStage) && written;
    written = file->WriteComment("// carnivore") && file->WriteInteger(carnivore) && written;
    written = file->WriteComment("// size") && file->WriteFloat(size) && written;
    if (!stats->Save(file)) {
        file->ReportError(fromPet ? "Failed to save stats for pet" : "Failed to save (static) pet stats");
        return false;
    }
    written = file->WriteInteger(state) && file->WriteInteger(petId) && written;
    if (hasOrientation != 0) {
        written = file->WriteInteger(1) && orientation.Save(file) && written;
    } else {
        std::cout << "NO ORIENTATION FOR PET!!\n";
        written = file->WriteInteger(0) && written;
    }
    written = WriteNameField(*file, hasName != 0 ? name : std::string()) && written;
    if (!taskList->Save(file)) {
        file->ReportError(fromPet ? "Failed to save task list (1)" : "Failed to save task list (2)");
        return false;
    }
    return written;
}

bool PetEntry::MakesPet() const
{
    // Tested before the stages, so an entry for a pet that is gone is passed over without a
    // report.
    if (state == 2 || state == 9) {
        return false;
    }
    if (stageNames.empty()) {
        ReportError("Pet entry has no stages");
        return false;
    }
    return true;
}

int PetEntry::GetStartStage() const
{
    // With 3 stages last is 2: a stored stage 5 gives 2, a stored -1 gives 0, and 0 to 2 are
    // returned unchanged without a report. With no stages last would be -1, which is no valid
    // index.
    const int last = static_cast<int>(stageNames.size()) - 1;
    if (currentStage >= 0 && currentStage <= last) {
        return currentStage;
    }
    const int stage = currentStage < 0 ? 0 : last;
    ReportError("Pet entry stage " + ToString(currentStage) + " is not one of its " + ToString(last + 1) +
                " stages: using " + ToString(stage));
    return stage;
}

int PetEntry::ChooseId() const
{
    if (petId != -1) {
        return petId;
    }
    const PetSettings& settings = GetPetSettings();
    // FindFreeId answers 0 for a full range, so 0 is passed on as "no id" and the caller has to
    // check for it.
    const int id = FindFreeId(settings.lowerId, settings.upperId);
    if (id == 0) {
        ReportError("No free id for pet");
    }
    return id;
}

} // namespace Tovu
