// Profile change record fuzz target: the input is a "playernames-change.cfg", found by the
// load of the player-name list as a kill during a rename or a delete leaves it, beside a list
// of "ann" and "bob" whose profiles both have files. A change may reach the profiles' files
// only when the input carries its checksum; the record never outlives the load, and every
// name listed is valid.
// Seeds: tests/fixtures/fuzz/change-record/*
#include "core/base/RCPtr.h"
#include "core/files/SaveDir.h"
#include "runtime/GameSpecificEditDelete.h"
#include "runtime/PlayerNames.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

class CheckingHook : public Tovu::GameSpecificEditDelete
{
public:
    std::string input;
    void OnRename(const std::string& oldName, const std::string& newName) override
    {
        Expect(oldName, newName, "rename");
    }
    void OnDelete(const std::string& name) override { Expect(name, "", "delete"); }
    // Nothing is moved aside here: there is nothing to remove or put back.
    void RemoveDeleted() override {}
    void RestoreDeleted() override {}
    bool HasFiles(const std::string& name) override { return name == "ann" || name == "bob"; }
    std::vector<std::string> FindProfiles() override { return {"ann", "bob"}; }

private:
    void Expect(const std::string& name, const std::string& newName, const char* kind) const
    {
        if (!Tovu::IsValidPlayerName(name) || (!newName.empty() && !Tovu::IsValidPlayerName(newName)) ||
            input.find(Tovu::ChangeRecordChecksum(kind, name, newName)) == std::string::npos) {
            std::abort();
        }
    }
};

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const Tovu::RCPtr<CheckingHook> hook = [] {
        const Tovu::RCPtr<CheckingHook> made(new CheckingHook);
        Tovu::PlayerNames::Instance()->SetEditDeleteHook(made.GetPtr());
        return made;
    }();
    hook->input.assign(reinterpret_cast<const char*>(data), size);
    const std::string folder = Tovu::GetSaveDir();
    Write(folder + "playernames.cfg", "// File version\n11\n\n2\nann\nbob\n-1\n-1\n");
    Write(folder + "playernames-change.cfg", hook->input);
    Tovu::PlayerNames* names = Tovu::PlayerNames::Instance();
    names->Load();
    if (Tovu::PathExists(folder + "playernames-change.cfg")) {
        std::abort();
    }
    for (int i = 0; i < names->GetNumNames(); ++i) {
        if (!Tovu::IsValidPlayerName(names->GetName(i))) {
            std::abort();
        }
    }
    return 0;
}
