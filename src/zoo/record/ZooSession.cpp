/*
 * Puts the per-game part of the one program-wide session back to its starting values, silencing
 * held organ notes before they are forgotten.
 */
#include "zoo/record/ZooSession.h"

#include "runtime/BassSoundPlayer.h"
#include "runtime/Engine.h"

namespace Tovu
{

void ZooSession::Start()
{
    ResetCounters();
    gameOpen = false;
    visiting = false;
    StopSoundingNotes();
    secondsSinceSave = 0.0f;
    heartMoveSeconds = 0.0f;
    petTaskTurn = 0;
    screenshotPending = false;
}

void ZooSession::ResetCounters()
{
    herbivores = 0;
    petsEaten = 0;
    graveTurn = -1;
}

void ZooSession::StopSoundingNotes()
{
    if (soundingNotes.empty()) {
        return;
    }
    // With another kind of sound player the cast gives null: no note-off is sent, yet the set is
    // still emptied.
    auto* const synth = dynamic_cast<BassSoundPlayer*>(Engine::Instance()->GetSoundPlayer().GetPtr());
    if (synth) {
        for (const int semitone : soundingNotes) {
            synth->MidiNoteOff(semitone);
        }
    }
    soundingNotes.clear();
}

ZooSession& GetZooSession()
{
    static ZooSession session;
    return session;
}

} // namespace Tovu
