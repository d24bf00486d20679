/*
 * Points the program's single OnlineManager at a loopback server and drives its requests from the
 * test's own thread by polling. The constructor starts the server before handing over its address,
 * and the destructor resets the manager before stopping the server, so tests using this scope must
 * not overlap in one process.
 */
#include "support/OnlineTesting.h"

#include "game/online/OnlineManager.h"

#include <chrono>
#include <thread>

namespace TovuTest
{

OnlineServerScope::OnlineServerScope()
{
    m_server.Start();
    Tovu::OnlineManager::Instance()->UseServer(Base());
}

OnlineServerScope::~OnlineServerScope()
{
    Tovu::OnlineManager* manager = Tovu::OnlineManager::Instance();
    manager->UseServer("");
    manager->CapWaits(0, 0);
    m_server.Stop();
}

std::string OnlineServerScope::Base() const
{
    return m_server.GetBaseUrl() + "/cgi-bin";
}

bool OnlineServerScope::PumpUntil(const std::function<bool()>& done,
                                  const std::function<void()>& poll)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // done is asked before the clock, so a condition that already holds returns at once without a
    // poll.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (poll) {
            poll();
        } else {
            Tovu::OnlineManager::Instance()->Update();
        }
    }
    return true;
}

bool OnlineServerScope::PumpUntilNoneWaits(const std::string& name)
{
    return PumpUntil([&] { return Tovu::OnlineManager::Instance()->CountRequests(name) == 0; });
}

std::vector<std::string> OnlineServerScope::KeptPictures(const int playerId) const
{
    // Both counts must be zero in the same look. The answer is not checked: after a time-out the
    // pictures kept so far are returned.
    PumpUntil([] {
        const Tovu::OnlineManager* manager = Tovu::OnlineManager::Instance();
        return manager->CountRequests(Tovu::OnlineManager::UPLOAD) == 0 &&
               manager->CountRequests(Tovu::OnlineManager::COPY_UPLOADED_FILE) == 0;
    });
    return m_server.GetPictures(playerId);
}

std::vector<LoopbackHttpServer::Request> OnlineServerScope::OfTask(const std::string& task) const
{
    std::vector<LoopbackHttpServer::Request> found;
    // The matches are copies, in the order GetRequests gives them.
    for (const LoopbackHttpServer::Request& request : m_server.GetRequests()) {
        if (LoopbackHttpServer::Parameter(request, "task") == task) {
            found.push_back(request);
        }
    }
    return found;
}

} // namespace TovuTest
