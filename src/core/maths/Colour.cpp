/*
 * Reads colours from a file and blends two of them linearly.
 */
#include "core/maths/Colour.h"

#include "core/files/File.h"

namespace Tovu
{

bool Colour::Load(File* const file)
{
    // The && stops at the first failed read, so the components before it have already been
    // overwritten.
    return file->GetFloat(&r) && file->GetFloat(&g) && file->GetFloat(&b) && file->GetFloat(&a);
}

Colour Interpolate(const Colour& from, const Colour& to, const float t)
{
    return Colour(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                  from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t);
}

} // namespace Tovu
