#pragma once

namespace Tovu
{

// The open game saved on its own, through the same pair as "Save and quit", so that a crash or
// a kill costs at most a few minutes of play: every "autosave-minutes" of play (a player
// setting in "gs.cfg", 5 when absent or not a number, 0 for never), and whenever the player
// enters the shop or the pause menu. A game that is not open or lost saves nothing.

// The play state's frame: seconds of play since the last frame.
void AutosaveAfterPlay(float seconds);
// The shop or the pause menu was entered.
void AutosaveNow();
// Any save of the open game starts the count of play again.
void RestartAutosaveCount();
// Minutes of play between saves from the player settings; 0 when autosave is off.
float GetAutosaveMinutes();

} // namespace Tovu
