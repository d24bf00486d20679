/*
 * Turns task numbers into request text and back, and builds a request address: OnlineTaskUrl opens
 * the query, then OnlineParameter appends further pairs.
 */
#include "net/OnlineTasks.h"

namespace Tovu
{

namespace
{

// OnlineTaskOf finds only the tasks listed here; one left out would read back as NONE.
constexpr OnlineTask kTasks[] = {OnlineTask::ZOO_LIST,          OnlineTask::PLAYER_ID,
                                 OnlineTask::UPLOAD_ZOO,        OnlineTask::UPLOAD_PICTURE,
                                 OnlineTask::DOWNLOAD_ZOO,      OnlineTask::COPY_UPLOADED_ZOO,
                                 OnlineTask::COPY_UPLOADED_PICTURE, OnlineTask::STATS};

} // namespace

std::string OnlineTaskText(const OnlineTask task) { return std::to_string(static_cast<int>(task)); }

OnlineTask OnlineTaskOf(const std::string& text)
{
    for (const OnlineTask task : kTasks) {
        // Comparing text instead of parsing a number refuses other spellings: "1" gives ZOO_LIST,
        // "01" and "1x" give NONE.
        if (text == OnlineTaskText(task)) {
            return task;
        }
    }
    return OnlineTask::NONE;
}

std::string OnlineTaskUrl(const std::string& scriptUrl, const OnlineTask task)
{
    return scriptUrl + "?" + OnlineProtocol::TASK + "=" + OnlineTaskText(task);
}

std::string OnlineParameter(const char* name, const std::string& encodedValue)
{
    return std::string("&") + name + "=" + encodedValue;
}

} // namespace Tovu
