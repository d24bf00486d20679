#pragma once

#include "zoo/items/PetBlock.h"

#include <string>

namespace Tovu
{

class Orientation;

// "grave": the gravestone an eaten pet leaves, a block the avatar can carry and position, with
// the pet's epitaph to read. A new one rises out of the ground over 10 s ("grave-rise-vel" 0.4
// a second from 4 below); one loaded from a zoo stands at once. Level-file body: the block's,
// then "// Grave text" and the epitaph.
class Grave : public PetBlock
{
public:
    // The menu's "read": the epitaph in the hint box.
    class ReadCommand : public PetCommand
    {
    public:
        explicit ReadCommand(Grave* grave);
        // False.
        bool Do() override;

    private:
        int m_graveId;
    };

    // Any grave can be picked up: "grave" is activated.
    Grave();

    // The block, then the epitaph ("Expected grave text" and false without it).
    bool Load(File& file) override;
    bool Save(File& file) const override;
    // Below its place while rising (unless carried).
    void Draw() override;
    const char* GetTypeName() const override { return "grave"; }
    // The hint, then pick-up, "position" and "read".
    void ShowMenu() override;
    // "grave", whatever its solid.
    std::string GetTypeNameString() const override { return "grave"; }
    std::string GetDisplayName() const override;

    const std::string& GetEpitaph() const { return m_epitaph; }
    void SetEpitaph(const std::string& epitaph) { m_epitaph = epitaph; }
    // How far below its place it is drawn; 0 once risen.
    float GetRiseOffset() const { return m_riseOffset; }
    void StartRising();

    // Adds "grave" to the game-object factory.
    static void Register();

private:
    float m_riseOffset = 0.0f;
    std::string m_epitaph;
};

// A new grave in the current level's current room at the place, with the epitaph, rising; the
// level factory keeps it, so the zoo saves it. The two stones take turns from a random first.
// False, with a line, when there is no level, no free id or no stone solid.
bool CreateGrave(const Orientation& place, const std::string& epitaph);

} // namespace Tovu
