#pragma once

#include "zoo/items/PetTakeable.h"

namespace Tovu
{

// The takeable shown by its character meshes; its level-file body is its orientation.
class PetTakeableMesh : public PetTakeable
{
public:
    // The orientation, applied.
    bool Load(File& file) override;
    bool Save(File& file) const override;
};

} // namespace Tovu
