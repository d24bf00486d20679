/*
 * Turns a type name into a new attribute by searching a table of names and maker functions. The
 * attribute comes back with its default values; reading its body is left to a later call of Load.
 */
#include "scene/attribs/Attrib.h"

#include "scene/attribs/FadeAttrib.h"
#include "scene/attribs/ColourAttribs.h"
#include "scene/attribs/StateAttribs.h"
#include "scene/attribs/TextureAttribs.h"

namespace Tovu
{

namespace
{

// Gives the classes one function type, so that a single table can hold them.
template <class T>
Attrib* Make()
{
    return new T();
}

} // namespace

RCPtr<Attrib> CreateAttrib(const std::string& typeName)
{
    // A new attribute class needs a row here, under the name its GetTypeName returns.
    const struct {
        const char* name;
        Attrib* (*make)();
    } kinds[] = {{"depth", &Make<DepthAttrib>},
                 {"light", &Make<LightAttrib>},
                 {"colour", &Make<ColourAttrib>},
                 {"colour-interp", &Make<ColourInterpAttrib>},
                 {"blend", &Make<BlendAttrib>},
                 {"fade", &Make<FadeAttrib>},
                 {"texrotate", &Make<TextureRotateAttrib>},
                 {"texscroll", &Make<TextureScrollAttrib>},
                 {"texmethod", &Make<TextureMethodAttrib>},
                 {"texscale", &Make<TextureScaleAttrib>}};
    for (const auto& kind : kinds) {
        if (typeName == kind.name) {
            return kind.make();
        }
    }
    return nullptr;
}

} // namespace Tovu
