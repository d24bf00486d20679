/*
 * Reads the character list in one pass over one open file: first the meshes with their flags, then
 * the characters. The order matters, because a character's Load looks its mesh up by name in the
 * map that the first step filled. What is stored serves as a pattern: GetCharacter clones it,
 * while the meshes are shared through counted pointers.
 */
#include "render/models/CharacterManager.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/Singleton.h"
#include "render/models/CharacterMd2.h"

namespace Tovu
{

namespace
{

// A count, then that many animation names whose flag is set.
bool ReadFlaggedNames(File* file, Md2Model* mesh, void (Md2Model::*setFlag)(int, bool),
                      const char* countMessage, const char* nameMessage)
{
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError(countMessage);
        return false;
    }
    // A count of zero or less reads no names and succeeds.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError(nameMessage);
            return false;
        }
        (mesh->*setFlag)(mesh->GetAnimationIndex(name), true);
    }
    return true;
}

// The extra-info flag and, when it is 1, the repeating and freezing animations.
bool ReadFlags(File* file, Md2Model* mesh)
{
    int extraInfo = 0;
    if (!file->GetInteger(&extraInfo)) {
        file->ReportError("Expected extra info flag.");
        return false;
    }
    // Without the block the mesh keeps the flags its constructor set: nothing repeats, and indices
    // 17 to 19 freeze.
    if (extraInfo != 1) {
        return true;
    }
    mesh->ClearFlags();
    // The repeat names stand before the freeze names in the file, and && reads them in that order,
    // stopping at the first error.
    return ReadFlaggedNames(file, mesh, &Md2Model::SetRepeating, "Expected number of repeat flags.",
                            "Expected animation name for repeat flag.") &&
           ReadFlaggedNames(file, mesh, &Md2Model::SetFreezing, "Expected number of freeze flags.",
                            "Expected animation name for freeze flag.");
}

} // namespace

CharacterManager* CharacterManager::Instance() { return Singleton<CharacterManager>::Instance(); }

bool CharacterManager::Load(const std::string& fileName)
{
    Clear();
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open character list file.");
        return false;
    }
    if (!LoadMeshes(&file)) {
        ReportError("Failed to load character meshes.");
        return false;
    }
    return LoadCharacters(&file);
}

bool CharacterManager::LoadMeshes(File* file)
{
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected number of MD2 meshes.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected MD2 mesh filename.");
            return false;
        }
        const RCPtr<Md2Model> mesh = new Md2Model();
        if (!mesh->Load(name)) {
            file->ReportError("Failed to load MD2 mesh.");
            return false;
        }
        // A file name listed twice replaces the earlier mesh, whereas a repeated character id is
        // an error. The mesh is stored before its flags are read, so it stays in the map even when
        // they fail.
        m_meshes[name] = mesh;
        if (!ReadFlags(file, mesh.GetPtr())) {
            return false;
        }
    }
    return true;
}

bool CharacterManager::LoadCharacters(File* file)
{
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected number of characters.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string id;
        if (!file->GetDataLine(&id)) {
            file->ReportError("Expected character ID.");
            return false;
        }
        // Tested before the type and body are read, so the first character of that id stays as it
        // was.
        if (m_characters.count(id) != 0) {
            file->ReportError("Non-unique character ID " + id);
            return false;
        }
        std::string type;
        if (!file->GetDataLine(&type)) {
            file->ReportError("Expected character type.");
            return false;
        }
        const RCPtr<Character> character = CreateCharacter(type);
        if (!character) {
            file->ReportError("Bad character type.");
            return false;
        }
        // The MD2 kinds look their mesh up through Instance(), not through this object, so the
        // list has to be loaded into the singleton.
        if (!character->Load(file)) {
            file->ReportError("Failed to load character " + id);
            return false;
        }
        // Named and stored only once the body has loaded, so the map holds no half-read character.
        // Clones copy this name.
        character->SetName(id);
        m_characters[id] = character;
    }
    return true;
}

void CharacterManager::Clear()
{
    m_characters.clear();
    m_meshes.clear();
}

// The mesh itself is handed out, not a copy: a flag set on it changes the animation of every
// character that uses it.
RCPtr<Md2Model> CharacterManager::GetMd2Mesh(const std::string& fileName) const
{
    const auto found = m_meshes.find(fileName);
    return found == m_meshes.end() ? nullptr : found->second;
}

RCPtr<Character> CharacterManager::CreateCharacter(const std::string& type) const
{
    if (type == "md2") {
        return new CharacterMd2Regular();
    }
    if (type == "md2blinkeyes") {
        return new CharacterMd2Chicken();
    }
    return nullptr;
}

RCPtr<Character> CharacterManager::GetCharacter(const std::string& id) const
{
    const auto found = m_characters.find(id);
    return found == m_characters.end() ? nullptr : found->second->Clone();
}

} // namespace Tovu
