#pragma once

namespace Tovu
{

class LevelFactorySimple;

// A zoo saved before YARD_PANES_FILE_VERSION holds no entry for the yard's glass panes: the
// program put them into room 0 at every start. Once such a zoo is built, a room 0 without a
// "sortscene" entry gets the one the first zoo has (id "sortscene-id", the panes as its one
// solid), placed before the zoo's first tree, as the first zoo places it, so that the trees'
// leaves join it on the next load; a save keeps it from then on. Newer zoos stay as they are.
// A room 0 whose scene id is held by another kind of object gets no panes, as before (reported
// by SortScene::GetOrCreate).
void AddPanesToOldYard(LevelFactorySimple* factory);

} // namespace Tovu
