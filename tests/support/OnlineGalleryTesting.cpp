/*
 * Makes the data that gallery tests upload, sends it to a running server and hands back what came
 * of it. Game tasks go through the game's own HttpClient, a raw fetch speaks HTTP over a plain
 * socket so that the reply's status and header can be looked at, and page views run Chromium as a
 * child process through RunForOutput. The server must have been started first, since each address
 * is built from its port. A player comes before an upload, because its id and key go into both the
 * upload and the keep.
 */
#include "support/OnlineGalleryTesting.h"

#include "net/HttpClient.h"
#include "net/UrlEncode.h"
#include "net/XmlReader.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <png.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace TovuTest
{

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened adds nothing here, so the result is "" and no error is raised.
    text << in.rdbuf();
    return text.str();
}

std::string ShippedZooText() { return ReadWholeFile(std::string(TOVU_BUILD_DATA_DIR) + "/level0.tovu2"); }

std::string ShippedZooChanged(const std::string& from, const std::string& to)
{
    std::string zoo = ShippedZooText();
    const std::size_t at = zoo.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not end the test, so a missing text still gets here; replace at npos would
    // throw, hence the unchanged zoo.
    return at == std::string::npos ? zoo : zoo.replace(at, from.size(), to);
}

std::string GamePicturePng(const int width, const int height, unsigned (*colour)(int x, int y))
{
    // Rows lie back to back without padding, which is what the row stride of 0 tells libpng below.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned c = colour(x, y);
            // With a width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
            unsigned char* at = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Each cast keeps the low 8 bits: 0x123456 gives 0x12, 0x34 and 0x56.
            at[0] = static_cast<unsigned char>(c >> 16);
            at[1] = static_cast<unsigned char>(c >> 8);
            at[2] = static_cast<unsigned char>(c);
        }
    }
    png_image image;
    // libpng wants its opaque pointer null before a write, so the whole struct is cleared before
    // the fields are set.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // A first pass that only measures: it sets size to the bytes the encoded picture needs, and
    // the second pass writes into a string of that length.
    png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr);
    std::string png(size, '\0');
    png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr);
    png.resize(size);
    return png;
}

OnlinePlayerProof NewOnlinePlayer(const OnlineServerProcess& server, const std::string& name)
{
    const Tovu::HttpResult result = Tovu::HttpClient().Request(
        server.BaseUrl() + "/cgi-bin/vnx-online.pl?task=2&playername=" + Tovu::UrlEncodeValue(name), Tovu::HttpClient::Get);
    const Tovu::XmlNode document = Tovu::ParseXml(result.GetText());
    // The id and key are taken by position, as the second and third children of the document's
    // first child, not by element name.
    const std::string* id = document.GetChild(0).GetChild(1).GetText(0);
    const std::string* key = document.GetChild(0).GetChild(2).GetText(0);
    OnlinePlayerProof player;
    // An empty id is refused because atoi would turn it into 0, which looks like a real id; the
    // player then keeps id -1.
    if (result.GetSuccess() && id && !id->empty() && key) {
        player.id = std::atoi(id->c_str());
        player.key = *key;
    }
    return player;
}

Tovu::HttpResult PostToServer(const OnlineServerProcess& server, const std::string& form)
{
    return Tovu::HttpClient().Request(server.BaseUrl() + "/cgi-bin/vnx-online.pl?" + form, Tovu::HttpClient::Post);
}

bool UploadToServer(const OnlineServerProcess& server, const OnlinePlayerProof& player, const char* task,
                    const char* field, const std::string& data, const char* keep)
{
    // The data is encoded because a "&" or "=" in it would split the form. The keep is sent only
    // when the upload succeeded.
    return PostToServer(server, "task=" + std::string(task) + "&" + player.Form() + "&" + field + "=" +
                                    Tovu::UrlEncodeValue(data))
               .GetSuccess() &&
           PostToServer(server, "task=" + std::string(keep) + "&" + player.Form()).GetSuccess();
}

RawReply FetchFromServer(const OnlineServerProcess& server, const std::string& path)
{
    RawReply reply;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(server.GetPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The limit holds for each recv, not for the whole reply. When it runs out recv gives -1, the
    // loop ends, and the bytes received so far are parsed.
    const timeval deadline{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof(deadline));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return reply;
    }
    // "Connection: close" has the server end the connection after its reply, and that end is what
    // stops the recv loop; no length is read from the header.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string whole;
    char block[16384];
    ssize_t n;
    while ((n = recv(fd, block, sizeof(block), 0)) > 0) {
        whole.append(block, static_cast<std::size_t>(n));
    }
    close(fd);
    const std::size_t end = whole.find("\r\n\r\n");
    // 12 is the length of "HTTP/1.1 200", so a shorter reply has no full status; the reply then
    // keeps status 0.
    if (whole.size() < 12 || end == std::string::npos) {
        return reply;
    }
    // The code follows the 9 characters of "HTTP/1.1 "; for "HTTP/1.1 404 Not Found" atoi reads
    // 404 and stops at the space.
    reply.status = std::atoi(whole.c_str() + 9);
    const std::string head = whole.substr(0, end);
    const std::size_t type = head.find("Content-Type: ");
    if (type != std::string::npos) {
        // 14 is the length of "Content-Type: ". When this is the last header line, head has no
        // line end after it; find gives npos and substr simply runs to the end of head.
        reply.contentType = head.substr(type + 14, head.find("\r\n", type) - type - 14);
    }
    reply.body = whole.substr(end + 4);
    return reply;
}

std::string BrowseServerPage(const OnlineServerProcess& server, const std::string& path, const std::string& profile,
                             const int width, const int height, const std::string& shot)
{
    std::vector<std::string> args = {"/usr/bin/chromium", "--headless", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                                     "--user-data-dir=" + profile,
                                     "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0) {
        args.push_back("--no-sandbox");
    }
    // The DOM goes to standard output and so becomes the result. With a screenshot the picture
    // goes to the file, and the result is just whatever Chromium prints.
    args.push_back(shot.empty() ? "--dump-dom" : "--screenshot=" + shot);
    args.push_back(server.BaseUrl() + path);
    return RunForOutput(args);
}

} // namespace TovuTest
