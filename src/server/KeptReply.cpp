/*
 * Writes a reply's bytes into memory files that a socket can be fed from. Construction makes the
 * file of the body alone, and the first call for headers and body together makes a second, larger
 * one. Both are sealed once filled, and -1 stands for one that could not be made. The destructor
 * closes whichever exist.
 */
#include "server/KeptReply.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Tovu
{

namespace
{

// A memory file of the bytes, sealed so that nothing changes the pages a socket may still be
// sending from after the file is closed; -1, reported, when one cannot be made.
int SealedFile(const std::string& bytes)
{
    const int file = memfd_create("tovu-kept-reply", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0) {
        std::fprintf(stderr, "A kept reply is sent by copying: no memory file (%s)\n", std::strerror(errno));
        return -1;
    }
    std::size_t written = 0;
    // A write may take fewer bytes than it was offered, so each pass goes on from what is already
    // in the file.
    while (written < bytes.size()) {
        const ssize_t n = write(file, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            std::fprintf(stderr, "A kept reply is sent by copying: its memory file took no bytes (%s)\n",
                         std::strerror(errno));
            close(file);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    // The seals come after the last write, as F_SEAL_WRITE would refuse the bytes themselves.
    if (fcntl(file, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        std::fprintf(stderr, "A kept reply is sent by copying: its memory file cannot be sealed (%s)\n",
                     std::strerror(errno));
        close(file);
        return -1;
    }
    return file;
}

} // namespace

std::shared_ptr<const KeptReply> KeptReply::Make(std::string bytes) { return std::make_shared<const KeptReply>(std::move(bytes)); }

// The file is filled from m_bytes, not from the parameter, which has been moved from by then; this
// relies on m_bytes being declared before m_file.
KeptReply::KeptReply(std::string bytes) : m_bytes(std::move(bytes)), m_file(SealedFile(m_bytes)) {}

KeptReply::~KeptReply()
{
    for (const int file : {m_file, m_fileWithHead}) {
        if (file >= 0) {
            close(file);
        }
    }
}

int KeptReply::FileWithHead(const std::string& head) const
{
    std::call_once(m_headMade, [&] {
        m_head = head;
        m_fileWithHead = SealedFile(head + m_bytes);
    });
    // Reading m_head needs no lock: it is written only inside call_once, which has finished by
    // here for any thread.
    return head == m_head ? m_fileWithHead : -1;
}

} // namespace Tovu
