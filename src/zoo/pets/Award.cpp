/*
 * Turns a kind name from a task file into an award, reads or writes the body that follows the
 * name, and carries out the effect when the task is done. CreateAward gives a blank object, so
 * Load has to fill it before Save or Give has anything to work with. Load and Save report trouble
 * through the file and return false, while Give returns nothing.
 */
#include "zoo/pets/Award.h"

#include "core/files/File.h"
#include "runtime/Engine.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/record/PetPlayerInfo.h"

#include <iostream>

namespace Tovu
{

Award* CreateAward(const std::string& typeName)
{
    if (typeName == "hearts") {
        return new AwardHearts;
    }
    if (typeName == "award-set-activated") {
        return new AwardSetActivated;
    }
    if (typeName == "award-lw") {
        return new AwardGiveLevelWorker;
    }
    if (typeName == "message") {
        return new AwardSendMessage;
    }
    return nullptr;
}

bool AwardHearts::Load(File* file)
{
    if (!file->GetInteger(&m_hearts, 0, PetPlayerInfo::MAX_HEARTS)) {
        file->ReportError("Expected num hearts");
        return false;
    }
    return true;
}

bool AwardHearts::Save(File* file) const
{
    file->WriteComment("// Num hearts");
    file->WriteInteger(m_hearts);
    return !file->HasError();
}

void AwardHearts::Give()
{
    // Player 0 may have no record, and then the hearts are not given.
    if (PetPlayerInfo* const info = GetPetPlayerInfo(0)) {
        info->AddPendingHearts(m_hearts);
    }
}

bool AwardSetActivated::Load(File* file)
{
    if (!file->GetDataLine(&m_typeName)) {
        file->ReportError("Expected object type name");
        return false;
    }
    return true;
}

bool AwardSetActivated::Save(File* file) const
{
    // Tested before the first write, so a refused award leaves nothing of its body in the file.
    if (m_typeName.empty()) {
        file->ReportError("Bad object type name to activate");
        return false;
    }
    file->WriteComment("// Award: set this object type to activated");
    file->WriteString(m_typeName);
    return !file->HasError();
}

void AwardSetActivated::Give() { SetTypeActivated(m_typeName); }

bool AwardGiveLevelWorker::Load(File* file)
{
    std::string name;
    if (!file->GetDataLine(&name)) {
        file->ReportError("Expected worker name.");
        return false;
    }
    m_worker = SingleLevelWorkerFactory::Instance()->Create(name);
    if (!m_worker) {
        file->ReportError("Bad worker name: " + name);
        return false;
    }
    if (!m_worker->Load(file)) {
        file->ReportError("Failed loading worker.");
        // A half-read worker is let go, so that Give and Save find none.
        m_worker = nullptr;
        return false;
    }
    return true;
}

bool AwardGiveLevelWorker::Save(File* file) const
{
    file->WriteComment("// level worker type");
    file->WriteString(m_worker ? m_worker->GetTypeName() : "");
    // The null test comes first: an award without a worker fails the save instead of calling
    // through null.
    if (!m_worker || !m_worker->Save(file)) {
        file->ReportError("Failed to save award level worker");
        return false;
    }
    return !file->HasError();
}

void AwardGiveLevelWorker::Give()
{
    LevelFactorySimple* const factory =
        dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    // The cast gives null when the current level comes from another sort of factory; the award
    // then does nothing.
    if (!factory || !m_worker) {
        return;
    }
    // The factory gets the award's own worker, not a copy. m_worker still holds it after
    // DropWorker, so the message can name it.
    if (!factory->AddWorker(m_worker, true)) {
        // Saved, it would fail the zoo's next load.
        factory->DropWorker(m_worker.GetPtr());
        std::cout << "Award: the " << m_worker->GetTypeName() << " worker added nothing\n";
    }
}

bool AwardSendMessage::Load(File* file) { return m_message.Load(*file); }

bool AwardSendMessage::Save(File* file) const { return m_message.Save(*file); }

void AwardSendMessage::Give() { Engine::Instance()->SendGameMessage(RCPtr<Message>(m_message.Clone())); }

} // namespace Tovu
