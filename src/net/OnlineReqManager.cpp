#include "net/OnlineReqManager.h"

#include <vector>

namespace Tovu
{

bool OnlineReqManager::AddReq(const RCPtr<OnlineReq>& request, int maxOfName)
{
    if (!request || CountReqs(request->GetName()) >= maxOfName) {
        return false;
    }
    request->Start();
    m_queue.push_back(request);
    return true;
}

int OnlineReqManager::CountReqs(const std::string& name) const
{
    int count = 0;
    for (const RCPtr<OnlineReq>& request : m_queue) {
        if (request->GetName() == name) {
            ++count;
        }
    }
    return count;
}

void OnlineReqManager::Update()
{
    // Handlers may add requests while this runs; the snapshot keeps the walk to the ones
    // queued before, and each is asked exactly once.
    const std::vector<RCPtr<OnlineReq>> snapshot(m_queue.begin(), m_queue.end());
    std::vector<OnlineReq*> handled;
    for (const RCPtr<OnlineReq>& request : snapshot) {
        if (request->IsFinished()) {
            request->HandleResult();
            handled.push_back(request.GetPtr());
        }
    }
    for (OnlineReq* done : handled) {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (it->GetPtr() == done) {
                m_queue.erase(it);
                break;
            }
        }
    }
}

void OnlineReqManager::Clear() { m_queue.clear(); }

} // namespace Tovu
