#include "net/HttpReq.h"

#include "core/base/Thread.h"
#include "net/HttpClient.h"
#include "net/XmlReader.h"

namespace Tovu
{

// Runs one exchange for its owner. The owner is a plain back reference: the owner stops the
// worker before it goes, and a stopped worker no longer touches it.
class HttpReq::HttpReqWorker : public Thread
{
public:
    explicit HttpReqWorker(HttpReq* owner)
        : m_url(owner->GetUrl()), m_method(owner->GetMethod()), m_limits(owner->GetLimits()),
          m_parseReply(owner->GetParseReply()), m_owner(owner)
    {
    }

    void Work() override
    {
        HttpResult result = HttpClient(m_limits).Request(m_url, m_method, &GetStopFlag());
        if (m_parseReply && result.GetSuccess() && !IsStopped()) {
            result.SetDocument(ParseXml(result.GetText()));
        }
        MutexLock lock(GetStopMutex());
        if (!IsStopped()) {
            m_owner->SetResult(result);
        }
    }

private:
    std::string m_url;
    int m_method;
    HttpLimits m_limits;
    bool m_parseReply;
    HttpReq* m_owner;
};

HttpReq::HttpReq(const std::string& url, int method, const HttpLimits& limits,
                 const bool parseReply)
    : m_finished(false), m_url(url), m_method(method), m_limits(limits), m_parseReply(parseReply)
{
}

HttpReq::~HttpReq()
{
    if (m_worker) {
        m_worker->Stop();
    }
}

void HttpReq::Start()
{
    if (m_worker) {
        m_worker->Stop();
    }
    m_worker = new HttpReqWorker(this);
    if (!m_worker->Start()) {
        // A request that never finishes would hold its place in the queue for the whole run.
        HttpResult result;
        result.SetErrorText("Failed to start a thread for server " + HttpClient::GetServer(m_url) +
                            ":" + std::to_string(HttpClient::GetPort(m_url)));
        SetResult(result);
    }
}

bool HttpReq::IsFinished() const
{
    MutexLock lock(m_mutex);
    return m_finished;
}

HttpResult HttpReq::GetResult() const
{
    MutexLock lock(m_mutex);
    return m_result;
}

void HttpReq::SetResult(const HttpResult& result)
{
    MutexLock lock(m_mutex);
    m_result = result;
    m_finished = true;
}

} // namespace Tovu
