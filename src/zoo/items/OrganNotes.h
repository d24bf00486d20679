#pragma once

namespace Tovu
{

// The organ's keys and the notes sounding through the sound player's MIDI stream.
//
// Key indices below "organ-black-key" (read once) are white keys, the rest black: white key i
// plays semitone W[i mod 7] + 12 (i div 7) with W = 0 2 4 5 7 9 11, black key i (counted from
// the first black) K[i mod 5] + 12 (i div 5) with K = 1 3 6 8 10. Semitone 0 is MIDI key 60.
// The computer keyboard reaches keys 0 to 23 through "zxcvbnmqwertyusdghj23567".

// The semitone of a key with black keys from firstBlackKey on.
int SemitoneOfKey(int keyIndex, int firstBlackKey);
// With the split of "organ-black-key".
int KeyToSemitone(int keyIndex);
bool IsBlackKey(int keyIndex);
// The key index of a typed key (either case); -1 for a key not on the map.
int KeyIndexOfChar(int keyCode);

// The note starts unless it sounds already. The sound player's first note loads the sound font
// "pinkullo.sf2" from the data folder (the system's General MIDI font); one that fails is not tried
// again, and the error log says once that the organ stays silent.
void OrganNoteOn(int semitone);
// The note stops if it sounds.
void OrganNoteOff(int semitone);
// Every sounding note stops.
void AllOrganNotesOff();
bool IsOrganNoteOn(int semitone);

} // namespace Tovu
