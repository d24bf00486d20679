#pragma once

#include "core/base/RCPtr.h"
#include "net/OnlineReq.h"

#include <list>
#include <string>

namespace Tovu
{

// The queue of started online requests, in the order they were added. Main thread only.
class OnlineReqManager
{
public:
    OnlineReqManager() = default;
    OnlineReqManager(const OnlineReqManager&) = delete;
    OnlineReqManager& operator=(const OnlineReqManager&) = delete;

    // Starts and queues the request when fewer than maxOfName queued requests share its name;
    // otherwise returns false and neither starts nor keeps it.
    bool AddReq(const RCPtr<OnlineReq>& request, int maxOfName);
    // Queued requests whose name equals the given one exactly.
    int CountReqs(const std::string& name) const;
    // Once a frame: runs the handler of every request that has finished, in queue order, and
    // drops those requests. Handlers may add requests; those are asked from the next update.
    void Update();
    // Releases every queued request; their late results are dropped.
    void Clear();

private:
    std::list<RCPtr<OnlineReq>> m_queue;
};

} // namespace Tovu
