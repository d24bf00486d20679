#include "zoo/record/ZooSession.h"

namespace Tovu
{

void ZooSession::Start()
{
    ResetCounters();
    gameOpen = false;
    visiting = false;
}

void ZooSession::ResetCounters()
{
    herbivores = 0;
    petsEaten = 0;
    graveTurn = -1;
}

ZooSession& GetZooSession()
{
    static ZooSession session;
    return session;
}

} // namespace Tovu
