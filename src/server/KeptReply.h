#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace Tovu
{

// A reply's bytes kept for every serving thread until the list changes, and a sealed memory file
// holding the same bytes: a connection has the kernel send them from the file's pages, as a
// static file is sent, instead of copying them through this process into the socket.
class KeptReply : public std::enable_shared_from_this<KeptReply>
{
public:
    // The file is left out (File() is -1) when the system cannot make one: the bytes are then
    // sent as any other reply's.
    static std::shared_ptr<const KeptReply> Make(std::string bytes);

    explicit KeptReply(std::string bytes);
    ~KeptReply();
    KeptReply(const KeptReply&) = delete;
    KeptReply& operator=(const KeptReply&) = delete;

    const std::string& Bytes() const { return m_bytes; }
    int File() const { return m_file; }
    // A file of the headers and the bytes, which the socket takes in one call: made for the
    // headers of the first call (those of the usual request), -1 for any others or when the
    // system cannot make one.
    int FileWithHead(const std::string& head) const;

private:
    const std::string m_bytes;
    int m_file = -1;
    mutable std::once_flag m_headMade;
    mutable std::string m_head;
    mutable int m_fileWithHead = -1;
};

} // namespace Tovu
