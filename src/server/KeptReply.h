#pragma once

#include <memory>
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

private:
    const std::string m_bytes;
    int m_file = -1;
};

} // namespace Tovu
