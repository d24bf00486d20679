#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "render/models/Character.h"

#include <vector>

namespace Tovu
{

// The meshes a pet wears in one growth stage, drawn and animated together in the order they
// were added: one for an egg or a dinosaur, one per body part for a hatched herbivore.
class PetStage : public Shareable
{
public:
    void AddMesh(const RCPtr<Character>& mesh) { m_meshes.push_back(mesh); }
    // Callers stay below GetNumMeshes.
    Character* GetMesh(int index) const { return m_meshes[static_cast<size_t>(index)].GetPtr(); }
    int GetNumMeshes() const { return static_cast<int>(m_meshes.size()); }
    const std::vector<RCPtr<Character>>& GetMeshes() const { return m_meshes; }

private:
    std::vector<RCPtr<Character>> m_meshes;
};

} // namespace Tovu
