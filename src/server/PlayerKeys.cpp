/*
 * Makes the random text key a player holds and the digest by which it is later recognised.
 */
#include "server/PlayerKeys.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <sys/random.h>

namespace Tovu
{

namespace
{

constexpr std::size_t kKeyBytes = 16;

} // namespace

std::string NewPlayerKey()
{
    unsigned char bytes[kKeyBytes];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked or be interrupted, so the loop goes on until all
    // 16 have arrived.
    while (got < sizeof(bytes)) {
        const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        }
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key;
    for (const unsigned char byte : bytes) {
        // High half first: the byte 0x3f gives "3f", so the key has 32 characters.
        key += kDigits[byte >> 4];
        key += kDigits[byte & 15];
    }
    return key;
}

std::string Sha256Of(const std::string& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

bool SameKeyHash(const std::string& a, const std::string& b)
{
    // CRYPTO_memcmp reads 32 bytes from both sides, so the sizes are checked first.
    return a.size() == SHA256_DIGEST_LENGTH && b.size() == SHA256_DIGEST_LENGTH &&
           CRYPTO_memcmp(a.data(), b.data(), SHA256_DIGEST_LENGTH) == 0;
}

} // namespace Tovu
