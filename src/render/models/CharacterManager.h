#pragma once

#include "core/base/RCPtr.h"
#include "render/models/Character.h"
#include "render/models/Md2Model.h"

#include <map>
#include <string>

namespace Tovu
{

class File;

// The animated models of the game: the MD2 meshes and the characters of the character list, by
// name. Stored characters are never used directly: GetCharacter hands out copies.
//
// Character list (text, versioned; version 3 on gives each skin reference an alpha flag): the
// mesh count; per mesh its file name and an extra-info flag, which when 1 is followed by a
// count of animation names to repeat, those names, a count of names to freeze and those names
// (the flags of all the mesh's animations are cleared first; a name the mesh lacks means
// animation 0); the character count; per character its id, its type ("md2", one skin, or
// "md2blinkeyes", two) and its body: the mesh file name, a skin count and the skin references.
class CharacterManager
{
public:
    static CharacterManager* Instance();

    // Clears, then reads the list; false at the first error (reported through the file).
    // Characters read before an error stay.
    bool Load(const std::string& fileName);
    // Empties both maps. Copies handed out keep their meshes.
    void Clear();
    // Null for a file name that is not in the list.
    RCPtr<Md2Model> GetMd2Mesh(const std::string& fileName) const;
    // A new, empty character of the type ("md2", "md2blinkeyes"); null for any other.
    RCPtr<Character> CreateCharacter(const std::string& type) const;
    // A new copy of the stored character; null for an id that is not in the list.
    RCPtr<Character> GetCharacter(const std::string& id) const;

    const std::map<std::string, RCPtr<Character>>& GetCharacters() const { return m_characters; }
    const std::map<std::string, RCPtr<Md2Model>>& GetMeshes() const { return m_meshes; }

private:
    bool LoadMeshes(File* file);
    bool LoadCharacters(File* file);

    std::map<std::string, RCPtr<Character>> m_characters;
    std::map<std::string, RCPtr<Md2Model>> m_meshes;
};

} // namespace Tovu
