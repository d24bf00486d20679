#pragma once

#include "net/HttpReq.h"

#include <string>

namespace Tovu
{

// A named HTTP request whose reply is handled on the main thread. The name only counts
// requests of the same kind in the OnlineReqManager.
class OnlineReq : public HttpReq
{
public:
    // method: 0 GET, 1 POST; limits and parseReply as for HttpReq.
    OnlineReq(const std::string& url, int method, const std::string& name,
              const HttpLimits& limits = HttpLimits(), bool parseReply = false)
        : HttpReq(url, method, limits, parseReply), m_name(name)
    {
    }

    const std::string& GetName() const { return m_name; }

    // What to do with the finished request; called once, on the main thread.
    virtual void HandleResult() = 0;

private:
    std::string m_name;
};

} // namespace Tovu
