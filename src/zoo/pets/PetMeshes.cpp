/*
 * Turns the mesh names of a pet entry into the characters it wears. BuildPetLook goes through the
 * stages and sends the names of a herbivore's stage through BodyPart, which splits and checks them
 * before MakeBodyPart fetches and dresses the character. A name that fails comes back as null, is
 * reported once by NamedOrReported and is skipped by AddIfThere.
 */
#include "zoo/pets/PetMeshes.h"

#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "render/models/CharacterManager.h"
#include "render/models/CharacterMd2.h"
#include "render/textures/SingleTextureServer.h"

namespace Tovu
{

namespace
{

// The skin number goes into a file name: digits only, so a zoo file cannot name a path.
bool IsSkinNumber(const std::string& skin)
{
    if (skin.empty()) {
        return false;
    }
    for (const char c : skin) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

RCPtr<Character> NamedOrReported(const RCPtr<Character>& mesh, const std::string& name)
{
    if (!mesh) {
        ReportError("Bad mesh name for pet: " + name);
    }
    return mesh;
}

RCPtr<Character> BodyPart(const std::string& name, std::string* species)
{
    // A name "cat-head-12" asks for the character "cat-head" in skin 12; pieces after the third
    // are ignored. The species is set once the name has this shape, even if no character is found
    // for it.
    const std::vector<std::string> pieces = Split(name, '-');
    if (pieces.size() < 3 || !IsSkinNumber(pieces[2])) {
        return nullptr;
    }
    *species = pieces[0];
    return MakeBodyPart(pieces[0], pieces[1], pieces[2]);
}

void AddIfThere(PetStage* stage, const RCPtr<Character>& mesh)
{
    if (mesh) {
        stage->AddMesh(mesh);
    }
}

} // namespace

RCPtr<Character> MakeBodyPart(const std::string& species, const std::string& part, const std::string& skin)
{
    const RCPtr<Character> character = CharacterManager::Instance()->GetCharacter(species + "-" + part);
    // The cast gives null for a missing character as well as for one of another kind, so one test
    // covers both.
    CharacterMd2MultiSkin* const multiSkin = dynamic_cast<CharacterMd2MultiSkin*>(character.GetPtr());
    if (multiSkin == nullptr) {
        return nullptr;
    }
    SingleTextureServer* const textures = SingleTextureServer::Instance();
    std::vector<Texture*> skins{textures->GetTexture("wq-pet" + skin + ".bmp", "")};
    // A character that is not of the regular one-skin kind needs its second texture too, in this
    // order after the first.
    if (dynamic_cast<CharacterMd2Regular*>(multiSkin) == nullptr) {
        skins.push_back(textures->GetTexture("wq-pet" + skin + "a.bmp", ""));
    }
    multiSkin->SetSkins(skins);
    return character;
}

PetLook BuildPetLook(const std::vector<std::vector<std::string>>& stageNames)
{
    PetLook look;
    CharacterManager* const characters = CharacterManager::Instance();
    for (size_t s = 0; s < stageNames.size(); ++s) {
        const std::vector<std::string>& names = stageNames[s];
        const RCPtr<PetStage> stage = new PetStage;
        if (s == 0 || names.size() == 1) {
            // The egg wears its first name only; a hatched stage of one name is a dinosaur.
            if (!names.empty()) {
                AddIfThere(stage.GetPtr(), NamedOrReported(characters->GetCharacter(names[0]), names[0]));
            }
            if (s > 0) {
                look.species = "dino";
            }
        } else {
            for (const std::string& name : names) {
                AddIfThere(stage.GetPtr(), NamedOrReported(BodyPart(name, &look.species), name));
            }
        }
        // Added even when no mesh was found, so that an index into stages matches the entry's
        // stage number.
        look.stages.push_back(stage);
    }
    // Each later stage may overwrite the species, so the last one to name it wins.
    return look;
}

} // namespace Tovu
