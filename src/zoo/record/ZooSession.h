#pragma once

#include <set>
#include <string>

namespace Tovu
{

// The state of the game being played that neither its zoo nor its players' records hold: the
// pet counts, the item kinds the player may handle (saved in the progress file, though they are
// the game's), whether a game is open, which organ plays and its sounding notes, the play time
// since the last save, the hearts' move, the pets' next task file, how deep task loads are
// nested and a picture waiting to be taken. One object for the whole program;
// each game (a new or continued one, the demo, an online zoo) starts it afresh before its zoo
// loads, so that nothing of the game before carries over.
struct ZooSession
{
    // A game starts: no pet counted, the graves' turn not drawn, no game open, no visit, no note
    // sounding, no play time since a save, no heart on its way, the pets' tasks from their first
    // file, no picture waiting. The activated kinds are the player's progress, read before the
    // zoo (a new game empties them with its record), and stay; so does the organ that plays,
    // which the play screen stops as it is left (ArtefactOrgan::StopAnyPlaying), bringing the
    // music back with it.
    void Start();
    // The pet counts and the graves' turn only.
    void ResetCounters();
    // Every sounding note stops: a note the sound player still plays would otherwise go on
    // for as long as the program runs.
    void StopSoundingNotes();

    // Hatched herbivores alive, pets eaten by dinosaurs (PetCounters.h).
    int herbivores = 0;
    int petsEaten = 0;
    // Below 0: not drawn yet, the game's first grave draws it.
    int graveTurn = -1;
    // In ascending byte order (ActivatedTypes.h).
    std::set<std::string> activatedTypes;
    // From the play screen's first start until the game is saved and left (IsGameOpen).
    bool gameOpen = false;
    // The id of the organ that plays; 0 while none does.
    int playingOrganId = 0;
    // Another player's zoo, downloaded, is played as a visit: without its tutorial, whose steps
    // are its owner's and whose awards would go to a record that is never kept.
    bool visiting = false;
    // Semitones the organ's keys sound through the sound player's MIDI stream (OrganNotes.h).
    std::set<int> soundingNotes;
    // Play time since the last save, towards the next autosave (Autosave.h).
    float secondsSinceSave = 0.0f;
    // Time since the last pending heart moved into the total (HudCounters.h).
    float heartMoveSeconds = 0.0f;
    // How many pet tasks have taken a file of the shared rotation (NextPetTaskFile).
    unsigned petTaskTurn = 0;
    // Task loads under way, one in another (a task's award may hold a worker whose body holds a
    // task): the limit on their nesting. Each load counts itself out as it ends, so a game
    // starts with none whatever the game before loaded; Start leaves it alone.
    int taskLoadDepth = 0;
    // A picture asked for and taken at the play screen's next frame (Screenshot.h): one the game
    // before left would go to this game's player.
    bool screenshotPending = false;
};

ZooSession& GetZooSession();

} // namespace Tovu
