#pragma once

#include "core/maths/Colour.h"
#include "render/gl/TovuGLVertex.h"

#include <vector>

namespace Tovu
{

class Texture;

// The shadows of a pass drawn together. While gathering, the shadows' triangles are kept and
// each run of them that can share a draw reaches the renderer as one: the triangles keep their
// order and their state, so every blended pixel comes out as a draw for each shadow gives it.
// A run shares the texture and the lighting; lit, its shadows' colours go with the vertices
// (colour material gives a lit vertex's colour the pixels the current colour gives it), while
// unlit, where an interpolated colour may differ from a current one in the last bit, a run
// shares one colour. Outside gathering a shadow is drawn at once.
class ShadowBatch
{
public:
    static ShadowBatch* Instance();

    // From here on shadows are kept until End or Flush.
    void Begin();
    // Draws what was kept; shadows are drawn at once again.
    void End();
    // Draws what was kept so far. Whoever changes the renderer's state between two shadows (a
    // texture matrix) calls it first, so that the shadows before are not drawn under it.
    void Flush();
    // The triangles under the texture, blended, without writing depth, in the regular texture
    // mode, in the colour; those kept are drawn first when they cannot share a draw with them.
    void Add(const Texture& texture, const Colour& colour, const TovuGL::TriangleList& triangles);

    bool IsGathering() const { return m_gathering; }

private:
    // The texture of what is kept; null while nothing is.
    const Texture* m_texture = nullptr;
    bool m_lit = false;
    // Whether every triangle kept has the first one's colour.
    bool m_oneColour = true;
    // Kept between frames, so that a frame allocates nothing; a colour for each vertex.
    TovuGL::TriangleList m_triangles;
    std::vector<Colour> m_colours;
    bool m_gathering = false;
};

} // namespace Tovu
