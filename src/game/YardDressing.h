#pragma once

namespace Tovu
{

class Level;

// Once for a level, since a level entered again comes from the level cache already dressed: the
// yard's (room 0's) see-through panes go into its sort scene and a sign with the game's name in
// coloured 3-D letters above its far wall into its scene. A level without a yard gets nothing.
void DressYard(Level* level);

} // namespace Tovu
