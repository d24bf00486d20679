#pragma once

#include "core/base/RCPtr.h"
#include "net/HttpClient.h"
#include "net/OnlineReqManager.h"
#include "net/OnlineTasks.h"

#include <string>

namespace Tovu
{

class PetPlayerInfo;

// The game's one link to its online server: every exchange is one request to the server
// script, its task chosen by number, run on a worker thread; the replies are handled on the
// main thread in Update. Every value sent is encoded so that it can neither add parameters nor
// cut the form short, and nothing of the player's data is written to the console.
class OnlineManager
{
public:
    // The request names, each with the number of its kind that may wait at once.
    static constexpr const char* LIST_REQ = "list-req";
    static constexpr const char* REQUEST_ID = "request-id";
    static constexpr const char* UPLOAD = "upload";
    static constexpr const char* DOWNLOAD = "download";
    static constexpr const char* COPY_UPLOADED_FILE = "copy-uploaded-file";
    static constexpr const char* SEND_STATS = "sendstats";

    // The program's manager, made on first use from the player setting "server".
    static OnlineManager* Instance();

    // Requests go to serverBase + "/vnx-online.pl" (no slash added or removed).
    explicit OnlineManager(const std::string& serverBase);
    // The waiting requests are released; their late replies are dropped.
    ~OnlineManager();
    OnlineManager(const OnlineManager&) = delete;
    OnlineManager& operator=(const OnlineManager&) = delete;

    // Once a frame: the handlers of finished requests run here.
    void Update();

    int GetOnlineId() const { return m_onlineId; }
    // The id of the player now playing (a whole number 1 and up, or -1 for none).
    void SetOnlineId(int id);
    // The key that proves that id to the server, sent with every change to the player's data.
    void SetOnlineKey(const std::string& key) { m_onlineKey = key; }
    // The server refused the player's id and key: they are forgotten, by the manager and by
    // the player playing, so that the next start asks for new ones.
    void ForgetPlayer();
    // Task 2: a new id for the player; the manager has none until the reply.
    void RequestPlayerId(PetPlayerInfo* player);
    // What became of the last zoo and the last picture handed over for upload: none asked for
    // (or, for a picture, no picture file), waiting for the server, sent (the server said "ok"
    // to the upload and to its copy), or failed (no online id, no answer, a refusal, or a reply
    // that does not say "ok").
    enum UploadKind { ZOO_UPLOAD = 0, PICTURE_UPLOAD = 1 };
    enum UploadOutcome { UPLOAD_NONE, UPLOAD_WAITING, UPLOAD_SENT, UPLOAD_FAILED };
    UploadOutcome GetUploadOutcome(UploadKind kind) const { return m_uploads[kind]; }
    void SetUploadOutcome(UploadKind kind, UploadOutcome outcome) { m_uploads[kind] = outcome; }

    // Task 3, then task 6: the current zoo as the level file would hold it.
    void UploadZoo(PetPlayerInfo* player);
    // Task 4, then task 7: picture n of the player, when its file can be read.
    void UploadPicture(PetPlayerInfo* player, int n);
    // Task 6 (after a zoo) or 7 (after a picture).
    void RequestCopyUploadedFile(OnlineTask task);
    // Task 10: the player's statistics.
    void SendStats(PetPlayerInfo* player);
    // Task 1: the list of zoos, for the zoo-list screen.
    void RequestZooList();
    // Task 5: one zoo of the list, played when the zoo-list screen still waits for it.
    void RequestZooDownload(int zooId);

    const std::string& GetUrl() const { return m_url; }
    // Requests of that name still waiting for their reply.
    int CountRequests(const std::string& name) const;
    // Drops the waiting requests, forgets the id and sends what follows to another server.
    void UseServer(const std::string& serverBase);
    // Every later request waits at most waitMs for each step and deadlineMs in all, so that
    // a slow server can be tried without waiting the full time.
    void CapWaits(int waitMs, int deadlineMs);

    // The limits a request of that name runs under: its own deadline and reply cap.
    HttpLimits LimitsFor(const std::string& name) const;

private:
    // False when as many requests of its name wait already: the request is dropped.
    bool Send(OnlineReq* request, int maxOfName);
    // The outcome of an upload handed to Send: waiting, or failed when it was dropped while
    // none of its kind waits.
    void Sent(UploadKind kind, bool queued);

    // The task's address with "&playerid=" and "&key=" of the player now playing.
    std::string PlayerTaskUrl(OnlineTask task) const;

    std::string m_url;
    int m_onlineId = -1;
    std::string m_onlineKey;
    int m_waitCapMs = 0;
    int m_deadlineCapMs = 0;
    OnlineReqManager m_requests;
    UploadOutcome m_uploads[2] = {UPLOAD_NONE, UPLOAD_NONE};
};

// True when the player's settings name a server: the start-up's built-in base does not count,
// so nothing offers to go online until the player has chosen a server.
bool IsServerNamed();

// A task-2 reply's id: a whole decimal number from 1 to 2147483647; -1 for anything else.
int ParseOnlineId(const std::string& text);

} // namespace Tovu
