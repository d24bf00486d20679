#pragma once

#include "gui/screens/EngineStateTitle.h"
#include "world/characters/CharacterList.h"

namespace Tovu
{

// "pet-title": the engine's title with the game's sky and hearts behind the 3-D title letters
// and the critter "tovu" beside them; idle for 3 s, the demo.
class EsPetTitle : public EngineStateTitle
{
public:
    // The title's own activation, then a time-out of 3 s from now.
    void SetActive(bool active) override;
    // The engine title's load, the title letters ("title_comp"), the background ("word-bg")
    // and the critter; lifts the letters by 1.0.
    bool Load() override;
    // The background in black, the current PetStyle's backdrop and hearts, the letters and the
    // critter at ("char-x-pos", "char-y-pos").
    void Draw() override;
    // The demo at once.
    void OnTimeout() override;

    const CharacterList& GetCharacters() const { return m_characters; }

private:
    CharacterList m_characters;
};

} // namespace Tovu
