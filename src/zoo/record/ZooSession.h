#pragma once

#include <set>
#include <string>

namespace Tovu
{

// The state of the game being played that neither its zoo nor its players' records hold: the
// pet counts, the item kinds the player may handle (saved in the progress file, though they are
// the game's), whether a game is open and which organ plays. One object for the whole program;
// each game (a new or continued one, the demo, an online zoo) starts it afresh before its zoo
// loads, so that nothing of the game before carries over.
struct ZooSession
{
    // A game starts: no pet counted, the graves' turn not drawn, no game open, no visit. The activated
    // kinds are the player's progress, read before the zoo (a new game empties them with its
    // record), and stay; so does the organ that plays, which the play screen stops as it is left
    // (ArtefactOrgan::StopAnyPlaying), bringing the music back with it.
    void Start();
    // The pet counts and the graves' turn only.
    void ResetCounters();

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
};

ZooSession& GetZooSession();

} // namespace Tovu
