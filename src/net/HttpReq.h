#pragma once

#include "core/base/Mutex.h"
#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "net/HttpClient.h"
#include "net/HttpResult.h"

#include <string>

namespace Tovu
{

// One HTTP request run on a worker thread of its own. The main thread creates, starts, polls
// and releases it; the worker hands the result over under the request's mutex. A request
// released before it has finished stops its worker, whose late result is dropped.
class HttpReq : public Shareable
{
public:
    // method: 0 GET, 1 POST. The limits are the exchange's own, handed to its client. With
    // parseReply the worker also parses a successful reply as XML, so that a big reply does
    // not stall the main thread. Nothing is sent before Start.
    HttpReq(const std::string& url, int method, const HttpLimits& limits = HttpLimits(),
            bool parseReply = false);
    ~HttpReq() override;
    HttpReq(const HttpReq&) = delete;
    HttpReq& operator=(const HttpReq&) = delete;

    // Starts the exchange on a new worker thread. When no thread can be started the request
    // finishes at once with a failure result.
    virtual void Start();

    bool IsFinished() const;
    // A copy of the result; meaningful once IsFinished is true.
    HttpResult GetResult() const;

    const std::string& GetUrl() const { return m_url; }
    int GetMethod() const { return m_method; }
    const HttpLimits& GetLimits() const { return m_limits; }
    bool GetParseReply() const { return m_parseReply; }

    // Worker side: stores the result and marks the request finished.
    void SetResult(const HttpResult& result);

private:
    class HttpReqWorker;

    mutable Mutex m_mutex;
    HttpResult m_result;
    bool m_finished;
    RCPtr<HttpReqWorker> m_worker;
    std::string m_url;
    int m_method;
    HttpLimits m_limits;
    bool m_parseReply;
};

} // namespace Tovu
