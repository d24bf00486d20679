#pragma once

namespace Tovu
{

class PetPlayerInfo;

// The game's link to the online server. Until the server's requests are built it sends nothing;
// each operation only counts its calls, so that the screens can be seen to ask at the right
// moments.
class OnlineManager
{
public:
    struct Calls
    {
        int update = 0;
        int requestPlayerId = 0;
        int setOnlineId = 0;
        int sendStats = 0;
        int lastOnlineId = -1;
        int uploadPicture = 0;
        int lastPicture = -1;
    };

    static OnlineManager* Instance();

    // Once a frame on the screens that wait for replies.
    void Update();
    // Asks for an id for a player who has none.
    void RequestPlayerId(PetPlayerInfo* player);
    // The id of the player now playing.
    void SetOnlineId(int id);
    // The player's statistics, as the game is left.
    void SendStats(PetPlayerInfo* player);
    // The player's picture n, just written.
    void UploadPicture(PetPlayerInfo* player, int n);

    const Calls& GetCalls() const { return m_calls; }
    void ResetCalls() { m_calls = Calls(); }

private:
    Calls m_calls;
};

} // namespace Tovu
