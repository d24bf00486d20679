#pragma once

namespace Tovu
{

class BoundingBox;
class SolidComponent;
class SolidComposite;
class SolidLeaf;

// Grows the box by a component's solid geometry in its own space: a leaf's vertices when it
// is solid, a composite's children in turn; other kinds add nothing.
void AddSolid(BoundingBox* box, const SolidComponent& solid);
void AddSolidLeaf(BoundingBox* box, const SolidLeaf& leaf);
void AddSolidComposite(BoundingBox* box, const SolidComposite& composite);

// The width along x of the component's collision geometry in its own space; 0 when it has
// none. Recomputes the component's sphere and collision volume under the identity.
float GetSolidWidth(SolidComponent* solid);

} // namespace Tovu
