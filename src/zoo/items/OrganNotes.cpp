/*
 * Maps organ keys to semitones and starts and stops their notes. The set of sounding notes in the
 * zoo session is the shared state: it suppresses repeated starts and stray stops, and it is kept
 * even without a synthesiser, so keys can still show as sounding.
 */
#include "zoo/items/OrganNotes.h"

#include "core/files/File.h"
#include "core/base/StringUtils.h"
#include "runtime/BassSoundPlayer.h"
#include "runtime/Engine.h"
#include "zoo/record/ZooSession.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace Tovu
{

namespace
{

constexpr int WHITE[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int BLACK[5] = {1, 3, 6, 8, 10};
constexpr const char* KEY_MAP = "zxcvbnmqwertyusdghj23567";

int FirstBlackKey()
{
    static const int first = ToInt(Engine::Instance()->GetConfigValue("organ-black-key"));
    return first;
}

// Floor division and its remainder, so that keys below the split count downward too.
int FloorDiv(const int a, const int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// For -1 and 7 the quotient is -1 and the remainder 6, where plain C++ division would give 0 and
// -1, a negative index into the tables.
int FloorMod(const int a, const int b) { return a - FloorDiv(a, b) * b; }

std::set<int>& Sounding() { return GetZooSession().soundingNotes; }

BassSoundPlayer* Synth()
{
    // Null when the sound player is of another kind, so callers have to check it.
    return dynamic_cast<BassSoundPlayer*>(Engine::Instance()->GetSoundPlayer().GetPtr());
}

} // namespace

int SemitoneOfKey(const int keyIndex, const int first)
{
    if (keyIndex < first) {
        // White key 9 gives WHITE[2] + 12, which is 16; key -1 gives WHITE[6] - 12, which is -1.
        return WHITE[FloorMod(keyIndex, 7)] + 12 * FloorDiv(keyIndex, 7);
    }
    // Not negative here, so plain division will do: the seventh black key has i = 6 and gives
    // BLACK[1] + 12, which is 15.
    const int i = keyIndex - first;
    return BLACK[i % 5] + 12 * (i / 5);
}

int KeyToSemitone(const int keyIndex) { return SemitoneOfKey(keyIndex, FirstBlackKey()); }

bool IsBlackKey(const int keyIndex) { return keyIndex >= FirstBlackKey(); }

int KeyIndexOfChar(const int keyCode)
{
    const int c = std::tolower(static_cast<unsigned char>(keyCode));
    // Zero is sorted out first because strchr would find the map's closing zero and answer 24, one
    // past the last key.
    const char* at = c == 0 ? nullptr : std::strchr(KEY_MAP, c);
    return at ? static_cast<int>(at - KEY_MAP) : -1;
}

void OrganNoteOn(const int semitone)
{
    BassSoundPlayer* synth = Synth();
    if (synth) {
        const std::string font = File::GetRoot() + "pinkullo.sf2";
        if (!synth->MidiInitOnce(font.c_str())) {
            Engine::Instance()->ReportError("The organ stays silent: no General MIDI sound font at " + font +
                                            " (install timgm6mb-soundfont or fluid-soundfont-gm)");
        }
    }
    // A key held down or struck again must not start its note twice, since a single stop ends it.
    if (Sounding().count(semitone) != 0) {
        return;
    }
    if (synth) {
        synth->MidiNoteOn(semitone);
    }
    Sounding().insert(semitone);
}

void OrganNoteOff(const int semitone)
{
    // Erasing doubles as the test: nothing removed means the note was not sounding, and no stop is
    // sent.
    if (Sounding().erase(semitone) == 0) {
        return;
    }
    if (BassSoundPlayer* synth = Synth()) {
        synth->MidiNoteOff(semitone);
    }
}

void AllOrganNotesOff() { GetZooSession().StopSoundingNotes(); }

bool IsOrganNoteOn(const int semitone) { return Sounding().count(semitone) != 0; }

} // namespace Tovu
