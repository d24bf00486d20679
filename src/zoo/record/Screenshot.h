#pragma once

#include <vector>

namespace Tovu
{

class PetPlayerInfo;

// Pictures of the play view, written as "<player>-img-<n>.png" in the save folder.
//
// A picture is asked for at any moment (a click, a key) and read inside the next frame, after
// its 3-D pass and before its 2-D layer: after a swap the back buffer holds nothing to rely on,
// and neither the shutter nor the heads-up display belong in the picture.

// "vnx-screenshot-scale", read at each picture and truncated; below 1, or no number, is 1.
int GetScreenshotScale();
// The frame (height rows of width RGB pixels) shrunk by scale: each pixel the truncated mean,
// channel by channel, of a scale x scale block. Columns and rows past the last whole block are
// left out. Empty when no whole block fits.
std::vector<unsigned char> ShrinkPicture(const unsigned char* rgb, int width, int height, int scale);
// The record's next picture number: the first from its picture count up whose file is not on
// disk, so that a picture left behind by an unsaved game is never written over.
int GetFreePictureNumber(const PetPlayerInfo& record);
// Reads the frame of the viewport, shrinks it and writes it as the record's next picture. Only
// a written picture is listed in the record and, with upload, handed to OnPictureTaken. A
// record that is never saved takes no pictures (silently); a name that cannot name a file, a
// scale that leaves no pixel and a failed write are reported. True when a picture was written.
bool TakeScreenshot(PetPlayerInfo* record, bool upload);

// Player 0's picture with its upload, taken by TakePendingScreenshot in the next frame.
void RequestScreenshot();
bool IsScreenshotPending();
// The play state's frame, between its 3-D pass and its 2-D layer: the picture asked for, if any.
void TakePendingScreenshot();

// A picture was written as the record's picture n: the game's answer to it (the upload), through
// its ZooHooks; nothing without them.
void OnPictureTaken(PetPlayerInfo* record, int n);

} // namespace Tovu
