#pragma once

namespace Tovu
{

// The start-up loading, one step a frame under the loading screen's bar. Its steps load the
// scene's and the world's settings and data, so they live here, above both, and drive the
// Engine's own loading of its states. The program loads once, so the step reached is this
// file's own.
//
// Calls the Engine's progress callback, then does the next step: volumes, gravity and the 3-D
// letters; the character list; every registered state's Load, one a call, in name order; the
// shadow settings and textures; the movement settings; one step of the demo level. True on every
// call once all are done. A failing step is reported and ends the loading: false on every later
// call, without the callback.
bool LoadStep();

// The sequence starts again at its first step (tests run several in one process).
void RestartLoading();

} // namespace Tovu
