/*
 * Builds the game's requests to its online server, queues them and acts on the replies. A public
 * method composes the URL from the script's address, a task and parameters, and Send queues a
 * request object; its HandleResult later updates the player's record, the manager, or the zoo-list
 * screen. An upload takes two exchanges: the data goes first, then a copy request, whose reply
 * alone can mark it as sent. Id and key live both in the player's record and in the manager:
 * uploads send the record's, while copies and statistics send the manager's.
 */
#include "game/online/OnlineManager.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/StatsPage.h"
#include "net/OnlineTasks.h"
#include "net/UrlEncode.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Screenshot.h"
#include "zoo/record/Statistics.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace Tovu
{

namespace
{

constexpr int kDefaultUploadBlock = 10000;

constexpr int kShortDeadlineMs = 30000;
constexpr int kLongDeadlineMs = 120000;
constexpr std::size_t kDownloadCap = 4 * 1024 * 1024;
constexpr std::size_t kListCap = 256 * 1024;
constexpr std::size_t kReplyCap = 16 * 1024;

// The first text of child `second` of child `first` of the document when that node carries
// the name, else null.
const std::string* NamedText(const XmlNode& document, int first, int second, const char* name)
{
    // Both numbers count from 0. The name is checked as well as the place, so a reply of another
    // shape gives null and not some other node's text.
    const XmlNode node = document.GetChild(first).GetChild(second);
    return StringsEqual(node.GetName(), name) ? node.GetText(0) : nullptr;
}

// Asks for an online id for one player record. The reply's first element holds the id as its
// second child and the key as its third; both go to the record, and to the manager if that record
// is still the one playing.
class PetOnlineReqId : public OnlineReq
{
public:
    PetOnlineReqId(const std::string& url, const HttpLimits& limits, OnlineManager* manager,
                   PetPlayerInfo* player)
        : OnlineReq(url, HttpClient::Get, OnlineManager::REQUEST_ID, limits, true),
          m_manager(manager), m_player(player)
    {
    }

    void HandleResult() override
    {
        const HttpResult result = GetResult();
        if (!result.GetSuccess()) {
            // A failed request leaves the id at -1, the state in which statistics and uploads are
            // held back.
            return;
        }
        const std::string* text = NamedText(result.GetDocument(), 0, 1, OnlineProtocol::ID);
        const std::string* keyText = NamedText(result.GetDocument(), 0, 2, OnlineProtocol::PLAYER_KEY);
        const int id = text ? ParseOnlineId(*text) : -1;
        // A missing or malformed key becomes an empty one; it does not stop the id from being
        // stored.
        const std::string key = keyText && IsOnlineKeyText(*keyText) ? *keyText : std::string();
        // A record that got its id meanwhile keeps it; a record that is no longer the one
        // playing must not hand its id to the manager, or statistics would go out under it.
        if (id == -1 || m_player->GetOnlineId() != -1) {
            return;
        }
        m_player->SetOnlineId(id);
        m_player->SetOnlineKey(key);
        if (GetPetPlayerInfo(0) == m_player.GetPtr()) {
            m_manager->SetOnlineId(id);
            m_manager->SetOnlineKey(key);
        }
    }

private:
    // Not owned: the manager holds the queue that this request waits in.
    OnlineManager* m_manager;
    // A counted reference, since another record may become the one playing before the reply
    // arrives, and HandleResult still reads and writes this one.
    const RCPtr<PetPlayerInfo> m_player;
};

// The server took the request: its reply's first element holds the status "ok" first. Any
// other reply, a 2xx page without it included, took nothing.
bool SaysOk(const HttpResult& result)
{
    const std::string* status = result.GetSuccess() ? NamedText(result.GetDocument(), 0, 0, OnlineProtocol::STATUS) : nullptr;
    return status && *status == OnlineProtocol::OK;
}

// The server answers 403 to a change whose player id and key it does not hold.
bool RefusesPlayer(const HttpResult& result)
{
    // Called with position 0, rfind tests only the start of the text, so a 403 further along does
    // not count. The space after the number ends it.
    return !result.GetSuccess() && result.GetErrorText().rfind("Server replied 403 ", 0) == 0;
}

// The error text of a failed exchange, or what the reply lacked.
std::string WhyNotOk(const HttpResult& result)
{
    return result.GetSuccess() ? "the server's reply does not say it took it" : result.GetErrorText();
}

// The copy task that follows an upload names what was uploaded.
OnlineManager::UploadKind UploadKindOf(const OnlineTask copyTask)
{
    return copyTask == OnlineTask::COPY_UPLOADED_ZOO ? OnlineManager::ZOO_UPLOAD : OnlineManager::PICTURE_UPLOAD;
}

// The first of an upload's two exchanges. The task that follows also tells the kind of upload, so
// one class serves zoo and picture.
class PetOnlineUpload : public OnlineReq
{
public:
    PetOnlineUpload(const std::string& url, const HttpLimits& limits, OnlineManager* manager,
                    OnlineTask followUpTask)
        : OnlineReq(url, HttpClient::Post, OnlineManager::UPLOAD, limits, true),
          m_manager(manager), m_followUpTask(followUpTask)
    {
    }

    void HandleResult() override
    {
        const HttpResult result = GetResult();
        if (SaysOk(result)) {
            // The outcome is not touched here: it stays waiting until the copy request is answered
            // or cannot be queued.
            m_manager->RequestCopyUploadedFile(m_followUpTask);
        } else {
            Engine::Instance()->ReportError("UPLOAD FAILED: " + WhyNotOk(result));
            // A refusal means the id and key are of no use for later requests either, so they are
            // dropped as well as the upload being marked as failed.
            if (RefusesPlayer(result)) {
                m_manager->ForgetPlayer();
            }
            m_manager->SetUploadOutcome(UploadKindOf(m_followUpTask), OnlineManager::UPLOAD_FAILED);
        }
    }

private:
    OnlineManager* m_manager;
    OnlineTask m_followUpTask;
};

// The second exchange, which settles the outcome either way: sent only when the reply's status is
// "ok", failed for anything else.
class PetOnlineCopyUploadedFile : public OnlineReq
{
public:
    PetOnlineCopyUploadedFile(const std::string& url, const HttpLimits& limits, OnlineManager* manager, OnlineTask task)
        : OnlineReq(url, HttpClient::Post, OnlineManager::COPY_UPLOADED_FILE, limits, true), m_manager(manager),
          m_task(task)
    {
    }

    void HandleResult() override
    {
        const HttpResult result = GetResult();
        const bool kept = SaysOk(result);
        if (!kept) {
            Engine::Instance()->ReportError("Copy request failed: " + WhyNotOk(result));
        }
        if (RefusesPlayer(result)) {
            m_manager->ForgetPlayer();
        }
        m_manager->SetUploadOutcome(UploadKindOf(m_task), kept ? OnlineManager::UPLOAD_SENT : OnlineManager::UPLOAD_FAILED);
    }

private:
    OnlineManager* m_manager;
    OnlineTask m_task;
};

// The reply goes to the zoo-list screen, whether or not it is current.
class PetListReq : public OnlineReq
{
public:
    PetListReq(const std::string& url, const HttpLimits& limits)
        : OnlineReq(url, HttpClient::Get, OnlineManager::LIST_REQ, limits, true)
    {
    }

    void HandleResult() override
    {
        const HttpResult result = GetResult();
        EsPetListOnlineZoos* screen = GetZooListScreen();
        if (!result.GetSuccess()) {
            Engine::Instance()->ReportError("Zoo list request failed: " + result.GetErrorText());
            if (screen) {
                screen->OnZooListFailed();
            }
            return;
        }
        // This only logs. The document still goes to the screen, which shows its own message for a
        // reply without a list.
        if (!HoldsZooList(result.GetDocument())) {
            Engine::Instance()->ReportError("Zoo list request failed: the server's reply is not a list of zoos");
        }
        if (screen) {
            screen->SetZooList(result.GetDocument());
        }
    }
};

// Acted on only while the zoo-list screen is current and waits for a download: a reply that
// lands after the player went on must not replace the game now playing.
class PetOnlineDownload : public OnlineReq
{
public:
    PetOnlineDownload(const std::string& url, const HttpLimits& limits)
        : OnlineReq(url, HttpClient::Get, OnlineManager::DOWNLOAD, limits, true)
    {
    }

    void HandleResult() override
    {
        EsPetListOnlineZoos* screen = GetZooListScreen();
        // The registered screen is compared with the current state by address. The waiting flag is
        // needed too, as the player may have left the screen and come back since the request.
        if (!screen || Engine::Instance()->GetCurrentState().GetPtr() != screen ||
            !screen->IsDownloadPending()) {
            return;
        }
        const HttpResult result = GetResult();
        const std::string* level = result.GetSuccess() ? NamedText(result.GetDocument(), 0, 1, OnlineProtocol::DATA) : nullptr;
        if (!level) {
            Engine::Instance()->ReportError("Zoo download failed: " +
                                            (result.GetSuccess() ? std::string("the server's reply holds no zoo")
                                                                 : result.GetErrorText()));
        }
        // A null text is passed on as well, since the screen must stop waiting and show the
        // failure.
        screen->OnDownloadReply(level);
    }
};

// The server reads the statistics; the game does nothing with its answer but a refusal of
// the player.
class PetSendStatsReq : public OnlineReq
{
public:
    PetSendStatsReq(const std::string& url, const HttpLimits& limits, OnlineManager* manager)
        : OnlineReq(url, HttpClient::Post, OnlineManager::SEND_STATS, limits), m_manager(manager)
    {
    }

    void HandleResult() override
    {
        if (RefusesPlayer(GetResult())) {
            m_manager->ForgetPlayer();
        }
    }

private:
    OnlineManager* m_manager;
};

// "key:value," for each statistic that is not 0, then for each species counted, and the hearts
// last.
std::string StatsText(const PetPlayerInfo& player)
{
    std::string text;
    for (int i = 0; i < NUM_STATISTICS; ++i) {
        const Statistic statistic = static_cast<Statistic>(i);
        if (player.GetStat(statistic) != 0) {
            text += std::to_string(StatsKey(statistic)) + ":" + std::to_string(player.GetStat(statistic)) + ",";
        }
    }
    std::vector<std::pair<int, int>> species;
    StatsPage::GetSpeciesCounts(&species);
    for (const auto& [index, count] : species) {
        text += std::to_string(STATS_KEY_FIRST_SPECIES + index) + ":" + std::to_string(count) + ",";
    }
    // Written even at 0, so the text is never empty, and without a comma, as nothing follows it.
    return text + std::to_string(STATS_KEY_HEARTS) + ":" + std::to_string(player.GetHearts());
}

// A record that is never saved (a downloaded zoo's) or has no id names nobody on the server.
bool NamesAPlayer(const PetPlayerInfo* player)
{
    return player && !player->IsNoSave() && player->GetOnlineId() != -1;
}

std::string ScriptUrl(const std::string& serverBase) { return serverBase + "/" + OnlineProtocol::SCRIPT; }

// "&playerid=" and "&key=": what proves the player to the server.
std::string ProofOf(const int onlineId, const std::string& key)
{
    // The key is encoded because it is free text from the record; the id is written from a number
    // and needs no encoding.
    return OnlineParameter(OnlineProtocol::PLAYER_ID, std::to_string(onlineId)) +
           OnlineParameter(OnlineProtocol::KEY, UrlEncodeValue(key));
}

int UploadBlockBytes()
{
    // Worked out once, at the first picture upload, and kept for the rest of the run.
    static const int block = [] {
        const float value = Engine::Instance()->GetConfigFloat("upload-buf-size");
        // A block below one byte would never end the read.
        return value >= 1.0f && value <= static_cast<float>(INT_MAX / 2)
                   ? static_cast<int>(value)
                   : kDefaultUploadBlock;
    }();
    return block;
}

} // namespace

// Accepts digits only, so "+5" and " 5" give -1, and so does "0"; "007" gives 7. Ten characters
// are enough for 2147483647, and the largest ten-digit number still fits the long long, so the sum
// cannot overflow before the range test turns 2147483648 away.
int ParseOnlineId(const std::string& text)
{
    if (text.empty() || text.size() > 10) {
        return -1;
    }
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= INT_MAX ? static_cast<int>(value) : -1;
}

// Missing settings count as an empty name, and the default address counts as no server named.
bool IsServerNamed()
{
    const GameState* settings = Engine::Instance()->GetGameState();
    const std::string server = settings ? settings->GetValue("server") : std::string();
    return !server.empty() && server != kDefaultServerBase;
}

// The address is read from the settings once, at the first call. Changing the setting later does
// not move the manager; UseServer does.
OnlineManager* OnlineManager::Instance()
{
    static OnlineManager manager([] {
        const GameState* settings = Engine::Instance()->GetGameState();
        return settings ? settings->GetValue("server") : std::string();
    }());
    return &manager;
}

OnlineManager::OnlineManager(const std::string& serverBase) : m_url(ScriptUrl(serverBase)) {}

OnlineManager::~OnlineManager() = default;

void OnlineManager::Update() { m_requests.Update(); }

// Anything below 1 is stored as -1, so the rest of the code has a single value to test for "no
// id".
void OnlineManager::SetOnlineId(const int id) { m_onlineId = id >= 1 ? id : -1; }

// Drops the id and key after the server has refused them, both here and in the playing record.
void OnlineManager::ForgetPlayer()
{
    // Several requests sent under one id may each be refused. The first refusal clears the id, and
    // the later ones end here without a second report.
    if (m_onlineId == -1) {
        return;
    }
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    // The record now playing may belong to another player than the refused request did; it is
    // cleared only when it carries the very id being dropped.
    if (player && player->GetOnlineId() == m_onlineId) {
        player->SetOnlineId(-1);
        player->SetOnlineKey(std::string());
    }
    m_onlineId = -1;
    m_onlineKey.clear();
    Engine::Instance()->ReportError("The server does not know this player's online id and key: a new id is asked for "
                                    "when the game next starts");
}

// Needs an id: both callers, RequestCopyUploadedFile and SendStats, return early while it is -1.
std::string OnlineManager::PlayerTaskUrl(const OnlineTask task) const
{
    return OnlineTaskUrl(m_url, task) + ProofOf(m_onlineId, m_onlineKey);
}

void OnlineManager::RequestPlayerId(PetPlayerInfo* player)
{
    // Dropped before asking, so no statistics or copy request goes out under the previous player's
    // id while the reply is awaited. The old key may stay, as it is not used without an id.
    m_onlineId = -1;
    if (!player) {
        return;
    }
    const std::string url = OnlineTaskUrl(m_url, OnlineTask::PLAYER_ID) +
                            OnlineParameter(OnlineProtocol::PLAYER_NAME, UrlEncodeValue(player->GetName()));
    Send(new PetOnlineReqId(url, LimitsFor(REQUEST_ID), this, player), 1);
}

// Saves the current level into a file in memory and sends its text under the record's id and key.
// Each early return sets the outcome to failed, because no reply will come to settle it.
void OnlineManager::UploadZoo(PetPlayerInfo* player)
{
    if (!NamesAPlayer(player)) {
        m_uploads[ZOO_UPLOAD] = UPLOAD_FAILED;
        return;
    }
    File file(true, File::IMPL_MEM);
    file.OpenWrite("memfile", LevelServer::FILE_VERSION);
    if (!LevelServer::Instance()->SaveFactory(&file)) {
        ReportError("Failed to save level to mem?!?!");
        m_uploads[ZOO_UPLOAD] = UPLOAD_FAILED;
        return;
    }
    const std::string url = OnlineTaskUrl(m_url, OnlineTask::UPLOAD_ZOO) +
                            ProofOf(player->GetOnlineId(), player->GetOnlineKey()) +
                            OnlineParameter(OnlineProtocol::LEVEL, UrlEncodeValue(file.GetMemImpl()->GetBuffer()));
    // Zoo and picture uploads share the name UPLOAD, so the limit of 2 lets one of each be queued
    // together.
    Sent(ZOO_UPLOAD, Send(new PetOnlineUpload(url, LimitsFor(UPLOAD), this, OnlineTask::COPY_UPLOADED_ZOO), 2));
}

void OnlineManager::UploadPicture(PetPlayerInfo* player, const int n)
{
    const std::string name = player ? player->GetPictureFileName(n) : std::string();
    // No player or no picture file means there is nothing to send, which is told apart from the
    // failures below: a picture that exists but cannot be read, or whose player has no id.
    if (!player || !PathExists(name)) {
        m_uploads[PICTURE_UPLOAD] = UPLOAD_NONE;
        return;
    }
    File file(false, File::IMPL_STD);
    if (!NamesAPlayer(player) || !file.OpenRead(name, {.binary = true, .useRoot = false})) {
        m_uploads[PICTURE_UPLOAD] = UPLOAD_FAILED;
        return;
    }
    // The image parameter is opened with an empty value and the loop appends the encoded bytes to
    // it, so it has to stay the last parameter.
    std::string url = OnlineTaskUrl(m_url, OnlineTask::UPLOAD_PICTURE) +
                      ProofOf(player->GetOnlineId(), player->GetOnlineKey()) + OnlineParameter(OnlineProtocol::IMAGE, "");
    const int block = UploadBlockBytes();
    std::vector<char> buffer(static_cast<std::size_t>(block));
    int read;
    // Reads until a block comes back short. With blocks of 10000, a file of 25000 bytes takes
    // reads of 10000, 10000 and 5000; one of 20000 needs a third read that brings nothing. A
    // negative result adds no bytes and ends the loop too.
    do {
        read = file.GetBinary(block, buffer.data());
        url += UrlEncodeAll(buffer.data(), static_cast<std::size_t>(std::max(read, 0)));
    } while (read == block);
    Sent(PICTURE_UPLOAD, Send(new PetOnlineUpload(url, LimitsFor(UPLOAD), this, OnlineTask::COPY_UPLOADED_PICTURE), 2));
}

void OnlineManager::RequestCopyUploadedFile(const OnlineTask task)
{
    // The id may have been dropped between the upload and its reply, for instance by a refusal of
    // another request or a new RequestPlayerId.
    if (m_onlineId == -1) {
        m_uploads[UploadKindOf(task)] = UPLOAD_FAILED;
        return;
    }
    if (!Send(new PetOnlineCopyUploadedFile(PlayerTaskUrl(task), LimitsFor(COPY_UPLOADED_FILE), this, task), 2)) {
        // A copy request that was not queued will never be answered, so the outcome would stay
        // waiting for good.
        m_uploads[UploadKindOf(task)] = UPLOAD_FAILED;
    }
}

// Records whether an upload got into the queue. If the upload screen is entered again while both
// first uploads still wait, the new ones are dropped and the outcome stays waiting for the old; a
// drop with none of its kind waiting is a failure.
void OnlineManager::Sent(const UploadKind kind, const bool queued)
{
    // A dropped upload leaves the one of its kind that still waits to tell how it went.
    if (queued || m_uploads[kind] != UPLOAD_WAITING) {
        m_uploads[kind] = queued ? UPLOAD_WAITING : UPLOAD_FAILED;
    }
}

void OnlineManager::SendStats(PetPlayerInfo* player)
{
    // Tests the manager's id and not the record's as NamesAPlayer does, because PlayerTaskUrl
    // sends the manager's.
    if (!player || player->IsNoSave() || m_onlineId == -1) {
        return;
    }
    const std::string url =
        PlayerTaskUrl(OnlineTask::STATS) + OnlineParameter(OnlineProtocol::STATS, UrlEncodeValue(StatsText(*player)));
    Send(new PetSendStatsReq(url, LimitsFor(SEND_STATS), this), 1);
}

void OnlineManager::RequestZooList()
{
    // The list and the download carry no player id or key, so both work for a player who has none.
    Send(new PetListReq(OnlineTaskUrl(m_url, OnlineTask::ZOO_LIST), LimitsFor(LIST_REQ)), 1);
}

void OnlineManager::RequestZooDownload(const int zooId)
{
    const std::string url =
        OnlineTaskUrl(m_url, OnlineTask::DOWNLOAD_ZOO) + OnlineParameter(OnlineProtocol::ZOO_ID, std::to_string(zooId));
    Send(new PetOnlineDownload(url, LimitsFor(DOWNLOAD)), 1);
}

int OnlineManager::CountRequests(const std::string& name) const
{
    return m_requests.CountReqs(name);
}

// The queue is emptied first, since a late reply from the old server could otherwise set an id or
// an upload outcome for the new one. The caps of CapWaits stay in force.
void OnlineManager::UseServer(const std::string& serverBase)
{
    m_requests.Clear();
    m_onlineId = -1;
    m_onlineKey.clear();
    m_url = ScriptUrl(serverBase);
    m_uploads[ZOO_UPLOAD] = UPLOAD_NONE;
    m_uploads[PICTURE_UPLOAD] = UPLOAD_NONE;
}

// Zero or less means no cap. LimitsFor applies these when a request is made, so those already
// queued keep their limits.
void OnlineManager::CapWaits(const int waitMs, const int deadlineMs)
{
    m_waitCapMs = waitMs;
    m_deadlineCapMs = deadlineMs;
}

// Uploads and downloads get 120 seconds, the rest 30. An upload is big only in what it sends, so
// its reply has the small cap of 16 KiB, against 256 KiB for the list and 4 MiB for a download.
// Caps only lower a limit: with a deadline cap of 5000, a download's 120000 becomes 5000.
HttpLimits OnlineManager::LimitsFor(const std::string& name) const
{
    HttpLimits limits;
    const bool big = name == UPLOAD || name == DOWNLOAD;
    limits.deadlineMs = big ? kLongDeadlineMs : kShortDeadlineMs;
    limits.maxReplyBytes = name == DOWNLOAD ? kDownloadCap : (name == LIST_REQ ? kListCap : kReplyCap);
    if (m_waitCapMs > 0) {
        limits.timeoutMs = std::min(limits.timeoutMs, m_waitCapMs);
    }
    if (m_deadlineCapMs > 0) {
        limits.deadlineMs = std::min(limits.deadlineMs, m_deadlineCapMs);
    }
    return limits;
}

// Takes over the new request: the counted pointer frees it if the queue does not keep it, so
// callers must not touch it afterwards. False means it was not queued and no reply will follow.
bool OnlineManager::Send(OnlineReq* request, const int maxOfName)
{
    return m_requests.AddReq(RCPtr<OnlineReq>(request), maxOfName);
}

} // namespace Tovu
