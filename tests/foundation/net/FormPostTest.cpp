/*
 * Checks the form poster in two ways. Its static helpers are compared with tables of inputs and
 * expected text, and real posts are sent over loopback to small servers running in this process. A
 * OneShotServer listens as soon as it is built, so its port can go straight to SendPost; its
 * thread takes one connection, and request() joins that thread before the test reads what arrived.
 * The fixture prepares the proxy variables and the time limits before each test that posts, and
 * the test then reads result, error text and answer back from the poster.
 */
#include "foundation/net/CBWWinInetPOST.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A socket on 127.0.0.1 with a port the system chose; closed on destruction.
class LoopbackSocket
{
public:
    // With listening false the port is taken but connections to it are refused, which gives a test
    // an address that is sure to fail. A failed step is recorded and the constructor still
    // finishes, because the ASSERT macros return from the function and cannot be used here.
    explicit LoopbackSocket(bool listening)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so test programs running side by side do not
        // collide. The number is known only once getsockname has written it back into address.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        // The steps stop at the first failure and their order counts: listening needs the bound
        // address, and getsockname comes last to read the port that bind chose. The backlog lets a
        // client connect before anyone has called accept.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || (listening && ::listen(m_fd, 4) != 0)
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            ADD_FAILURE() << "cannot open a loopback socket";
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    unsigned port() const { return m_port; }

private:
    int m_fd = -1;
    unsigned m_port = 0;
};

// Also true when the peer has closed or the descriptor is in error, since poll reports those
// unasked; the accept or recv that follows tells the cases apart. A timeout (0) and a failed poll
// (-1) both give false.
bool waitReadable(int fd, int milliseconds)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

// Answers one request on 127.0.0.1 with a fixed status and body; keeps the
// request it received. Every wait of its own
// is bounded, so a client that never comes cannot hang the test.
class OneShotServer
{
public:
    enum Mode {
        Answer,      // after the whole request
        Silent,      // never, holding the connection until the client leaves
        AnswerAtOnce // after the first bytes, whatever they are
    };

    OneShotServer(int status, std::string body, Mode mode = Answer, std::string headers = {})
        : m_socket(true), m_status(status), m_body(std::move(body)), m_mode(mode),
          m_headers(std::move(headers))
    {
        // Started in the body, when every member is initialised, because serve() uses them from
        // its first line. The thread keeps this pointer, so the object must stay where it is until
        // the join.
        m_thread = std::thread([this] { serve(); });
    }
    ~OneShotServer()
    {
        // The thread still uses the socket and the strings, so it has to end before they are
        // destroyed; destroying a joinable std::thread would also terminate the program. If no
        // client came, this waits until serve() gives up after 20 seconds.
        if (m_thread.joinable())
            m_thread.join();
    }
    unsigned port() const { return m_socket.port(); }
    // The request as received; waits for the server to finish.
    const std::string &request()
    {
        // m_request is filled by the server thread without a lock, and the join is what makes
        // reading it here correct. A second call finds nothing to join and returns the same text
        // at once.
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    void serve()
    {
        if (!waitReadable(m_socket.fd(), 20000))
            return;
        const int client = ::accept4(m_socket.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // npos means that the length is not known yet. As the greatest size_t it keeps the loop
        // reading until the end of the headers has been seen.
        std::size_t expected = std::string::npos;
        char chunk[4096];
        while (m_request.size() < expected && waitReadable(client, 20000)) {
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            m_request.append(chunk, static_cast<std::size_t>(got));
            // A TLS greeting holds no blank line to wait for, so one chunk has to be enough here.
            if (m_mode == AnswerAtOnce)
                break;
            // Searches everything received so far, so a blank line split over two chunks is still
            // found.
            const std::size_t headerEnd = m_request.find("\r\n\r\n");
            if (expected == std::string::npos && headerEnd != std::string::npos) {
                // 16 is the length of the field name with its colon and blank; strtoul then stops
                // at the CR. A request without the field, such as the GET after a redirect, counts
                // as having no body.
                const std::size_t field = m_request.find("Content-Length: ");
                const std::size_t length = field == std::string::npos
                    ? 0
                    : std::strtoul(m_request.c_str() + field + 16, nullptr, 10);
                // The 4 covers the blank line itself. With headers ending at 150 and the body
                // "a=1", reading goes on until 150 + 4 + 3 = 157 bytes are there.
                expected = headerEnd + 4 + length;
            }
        }
        // The request has been read by now, so the next recv blocks until the client closes and
        // returns 0. That ends the thread soon after the client's timeout.
        if (m_mode == Silent) {
            // Hold the connection until the client gives up.
            while (waitReadable(client, 20000) && ::recv(client, chunk, sizeof chunk, 0) > 0) {
            }
        } else {
            // The length is taken from m_body, so a body with zero bytes goes out whole.
            // "Connection: close" keeps the client from reusing a connection that serves one
            // request only, and MSG_NOSIGNAL keeps a client that has already left from ending the
            // test program with SIGPIPE.
            const std::string answer = "HTTP/1.1 " + std::to_string(m_status)
                + " Status\r\n" + m_headers + "Content-Length: " + std::to_string(m_body.size())
                + "\r\nConnection: close\r\n\r\n" + m_body;
            (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        ::close(client);
    }

    LoopbackSocket m_socket;
    int m_status;
    std::string m_body;
    Mode m_mode;
    std::string m_headers; // more header lines of the answer, each with its CR LF
    std::string m_request;
    std::thread m_thread;
};

// Gives an empty string both for a request without a body and for one whose headers never ended.
std::string bodyOf(const std::string &request)
{
    const std::size_t end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

// Every post goes to this machine: the environment's proxies are set by each
// test, and loopback is never sent through one. The proxies of the environment
// come back when the test ends.
class FormPost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // libcurl looks at several of these names, in lower and upper case; one left out could
        // bring a proxy of the surrounding environment into the test.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                 "all_proxy", "ALL_PROXY", "NO_PROXY"})
            m_proxies.set(name, nullptr);
        // The second half of ProxiesComeFromTheEnvironment depends on this entry.
        m_proxies.set("no_proxy", "127.0.0.1,localhost");
        m_post.SetTimeouts(10, 20);
    }

    // Lives as long as the fixture, so a test may change http_proxy with setenv and leave it so.
    pm::test::ScopedEnvironment m_proxies;
    // New for each test, but shared by all posts within one, so a later post must replace the
    // answer of the earlier one.
    CBWWinInetPOST m_post;
};

} // namespace

TEST(FormEncoding, EncodesEveryByteButLettersAndDigits)
{
    struct Row
    {
        // A view with its own length, because the row with the zero byte would end after "a" if it
        // were read as a C string.
        std::string_view text;
        const char *expected;
        const char *why;
    };
    // Bytes are encoded whatever character set they belong to: the same letter gives %e9 as one
    // byte and %c3%a9 as two, so the caller's encoding is what the server sees.
    const Row rows[] = {
        {"AZaz09", "AZaz09", "kept"},
        {"a b", "a%20b", "space"},
        {"-_.~*", "%2d%5f%2e%7e%2a", "no unreserved marks are kept"},
        {"x/y=z&w", "x%2fy%3dz%26w", "lower-case hexadecimal"},
        {"\xe9", "%e9", "a Windows-1252 byte"},
        {"\xc3\xa9", "%c3%a9", "UTF-8 text byte by byte"},
        {std::string_view("a\0b", 3), "a%00b", "a zero byte"},
        {"", "", "empty"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CBWWinInetPOST::UrlEncode(row.text), row.expected) << row.why;
}

TEST(FormEncoding, PairsKeepTheirPlaces)
{
    struct Row
    {
        const char *pairs;
        const char *expected;
        const char *why;
    };
    // Items between ";;" are taken in turn as name and value, and empty ones count. "a;;1;;;;"
    // splits into a, 1, empty, empty; the last is dropped, and the remaining empty item is a name
    // without a value, which gives "a=1&=".
    const Row rows[] = {
        {"A b;;x/y;;", "A%20b=x%2fy", "a trailing separator"},
        {"A b;;x/y", "A%20b=x%2fy", "no trailing separator"},
        {"a;;;;b;;2", "a=&b=2", "an empty value stays with its name"},
        {"a;;;;b;;2;;", "a=&b=2", "empty value and trailing separator"},
        {"a;;1;;b", "a=1&b=", "odd count: the last name has no value"},
        {";;1", "=1", "an empty name"},
        {"", "", "nothing"},
        {"a;;1;;;;", "a=1&=", "only one trailing empty item is dropped"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CBWWinInetPOST::BuildFormData(row.pairs), row.expected) << row.why;
}

TEST(FormEncoding, PairListsEncodeEachNameAndValueOnItsOwn)
{
    // No separator is involved in this form, so ";;" in a value is encoded instead of starting a
    // new pair, and "&" and "=" within a name or value cannot be taken for the form's own.
    const CBWWinInetPOST::FormFields fields = {
        {"Description", "a;;Email;;x"}, {"Email", ""}, {"k&=", "v&w=1"}};
    EXPECT_EQ(CBWWinInetPOST::BuildFormData(fields),
              "Description=a%3b%3bEmail%3b%3bx&Email=&k%26%3d=v%26w%3d1");
    EXPECT_EQ(CBWWinInetPOST::BuildFormData(CBWWinInetPOST::FormFields{}), "");
}

TEST(FormEncoding, AddressesAndProxyEntries)
{
    // The scheme argument is a default: it is put in front of an address that has none, while an
    // address that names its scheme keeps it, spelling included.
    EXPECT_EQ(CBWWinInetPOST::NormalizeUrl("example.com/a", CBWWinInetPOST::SchemeHttp),
              "http://example.com/a");
    EXPECT_EQ(CBWWinInetPOST::NormalizeUrl("HTTP://example.com", CBWWinInetPOST::SchemeHttp),
              "HTTP://example.com");
    EXPECT_EQ(CBWWinInetPOST::NormalizeUrl("http://example.com", CBWWinInetPOST::SchemeHttps),
              "http://example.com");
    EXPECT_EQ(CBWWinInetPOST::NormalizeUrl("example.com", CBWWinInetPOST::SchemeHttps),
              "https://example.com");
    EXPECT_EQ(CBWWinInetPOST::NormalizeUrl("ftp.example.com", CBWWinInetPOST::SchemeFtp),
              "ftp://ftp.example.com");

    struct Row
    {
        const char *entry;
        const char *address;
        const char *proxyHost;
        unsigned port;
    };
    // DIRECT keeps the address and the port 8080 passed in. PROXY and SOCKS keep the address and
    // give the proxy's host and port, 80 if the entry names none. An entry that is itself an
    // address replaces the address.
    const Row rows[] = {
        {"DIRECT", "http://a.example/x", "", 8080},
        {"direct", "http://a.example/x", "", 8080},
        {"PROXY proxy.example:3128", "http://a.example/x", "proxy.example", 3128},
        {"proxy   proxy.example", "http://a.example/x", "proxy.example", 80},
        {"SOCKS socks.example:1080", "http://a.example/x", "socks.example", 1080},
        {"http://b.example/y", "http://b.example/y", "", 8080},
    };
    for (const Row &row : rows) {
        std::string address;
        std::string proxyHost;
        unsigned port = 0;
        CBWWinInetPOST::ParseProxyEntry(row.entry, "http://a.example/x", 8080, false, address,
                                        proxyHost, port);
        EXPECT_EQ(address, row.address) << row.entry;
        EXPECT_EQ(proxyHost, row.proxyHost) << row.entry;
        EXPECT_EQ(port, row.port) << row.entry;
    }
    std::string address;
    std::string proxyHost;
    unsigned port = 0;
    // This entry names no port either; the flag moves the default from 80 to 443, and the 1 passed
    // as port is not used.
    CBWWinInetPOST::ParseProxyEntry("PROXY secure.example", "x", 1, true, address, proxyHost,
                                    port);
    EXPECT_EQ(port, 443u) << "the secure flag makes it an https proxy address";
}

TEST_F(FormPost, PostsTheFormAndKeepsTheAnswer)
{
    // The length is spelled out because the literal holds a zero byte: 6 + 1 + 8 = 15.
    OneShotServer server(200, std::string("thanks\0and more", 15));
    const int result
        = m_post.SendPost("http://127.0.0.1:1/report/submit?v=2",
                          "name;;Ann Smith;;comment;;;;os;;Linux", "", "", server.port());
    EXPECT_EQ(result, CBWWinInetPOST::Success) << m_post.GetErrorText();
    EXPECT_EQ(m_post.GetResponseText(), std::string("thanks\0and more", 15)) << "every byte kept";

    const std::string &request = server.request();
    // rfind from position 0 can match only at the start, so this checks how the request begins.
    EXPECT_EQ(request.rfind("POST /report/submit?v=2 HTTP/1.1\r\n", 0), 0u)
        << "the caller's port, not the address's, and the object path: " << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("User-Agent: Brackwater Product\r\n"), std::string::npos);
    EXPECT_EQ(bodyOf(request), "name=Ann%20Smith&comment=&os=Linux");
}

TEST_F(FormPost, AnErrorAnswerIsAFailureWithItsPage)
{
    EXPECT_EQ(m_post.SendPost("", "a;;1", "", "", 80), CBWWinInetPOST::NothingToTry)
        << "an empty address sends nothing";

    OneShotServer server(404, "<html>not here</html>");
    // The exchange itself goes through; the status alone makes it a failure, which is why there is
    // a page to keep beside the error text.
    EXPECT_EQ(m_post.SendPost("http://127.0.0.1/missing", "a;;1", "", "", server.port()),
              CBWWinInetPOST::SendFailed);
    EXPECT_EQ(m_post.GetErrorText(), "Server answered HTTP 404");
    EXPECT_EQ(m_post.GetResponseText(), "<html>not here</html>");
}

TEST_F(FormPost, RedirectsAreFollowedAndPostAgainOnlyWhereHTTPKeepsTheMethod)
{
    const struct
    {
        int status;
        const char *method; // of the request that reaches the new address
        bool bodyAgain;
    } rows[] = {
        {301, "GET", false}, {302, "GET", false}, {303, "GET", false},
        {307, "POST", true}, {308, "POST", true},
    };
    for (const auto &row : rows) {
        // Built before moved, whose Location header needs this port. The port passed to SendPost
        // belongs to the first address only; the redirect has to be followed to its own.
        OneShotServer landing(200, "landed");
        const std::string location =
            "Location: http://127.0.0.1:" + std::to_string(landing.port()) + "/landed\r\n";
        OneShotServer moved(row.status, "moved", OneShotServer::Answer, location);
        EXPECT_EQ(m_post.SendPost("http://127.0.0.1/submit", "a;;1", "", "", moved.port()),
                  CBWWinInetPOST::Success)
            << row.status << ": " << m_post.GetErrorText();
        EXPECT_EQ(m_post.GetResponseText(), "landed") << row.status;
        const std::string &request = landing.request();
        EXPECT_EQ(request.rfind(std::string(row.method) + " /landed HTTP/1.1\r\n", 0), 0u)
            << row.status << ": " << request;
        EXPECT_EQ(bodyOf(request), row.bodyAgain ? "a=1" : "") << row.status;
        EXPECT_EQ(bodyOf(moved.request()), "a=1") << "the first address gets the form";
    }
}

TEST_F(FormPost, FailedStepsGiveTheirResultsAndCurlNumbers)
{
    LoopbackSocket closed(false); // bound, never listening: connections are refused
    OneShotServer silent(200, "", OneShotServer::Silent);
    // Replies to the TLS greeting with plain HTTP, so the handshake fails at once instead of
    // waiting for a timeout.
    OneShotServer plain(200, "plain", OneShotServer::AnswerAtOnce);

    struct Row
    {
        std::string address;
        unsigned port;
        int result;
        const char *errorText;
        const char *why;
        // Only the silent server is meant to time out; the others get time
        // enough for a machine under load.
        long transferSeconds = 30;
    };
    // The numbers in the texts are libcurl's result codes. Those that arise before a request could
    // be sent go with ConnectionFailed; the timeout, 28, comes after it and goes with SendFailed.
    const Row rows[] = {
        {"http://127.0.0.1/x", closed.port(), CBWWinInetPOST::ConnectionFailed,
         "Could not create HTTP connection: 7", "nobody listens"},
        {"http://127.0.0.1/x", silent.port(), CBWWinInetPOST::SendFailed,
         "Send request failed: 28", "the server never answers", 1},
        {"https://127.0.0.1/x", plain.port(), CBWWinInetPOST::ConnectionFailed,
         "Could not create HTTP connection: 35", "https is never sent in the clear"},
        {"file:///etc/passwd", 0, CBWWinInetPOST::ConnectionFailed,
         "Could not create HTTP connection: 1", "only http and https"},
        {"no scheme here", 80, CBWWinInetPOST::ConnectionFailed,
         "Could not create HTTP connection: 3", "not an address"},
    };
    for (const Row &row : rows) {
        // A poster for each row, so that no text or answer left by an earlier row can pass for
        // this one's.
        CBWWinInetPOST post;
        post.SetTimeouts(30, row.transferSeconds);
        EXPECT_EQ(post.SendPost(row.address, "a;;1", "", "", row.port), row.result) << row.why;
        EXPECT_EQ(post.GetErrorText(), row.errorText) << row.why;
        EXPECT_EQ(post.GetResponseText(), "") << row.why;
    }
}

TEST_F(FormPost, ProxiesComeFromTheEnvironment)
{
    // The local server plays the proxy for a host that is never looked up.
    OneShotServer proxy(200, "via proxy");
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    EXPECT_EQ(m_post.SendPost("http://reports.example.invalid/submit", "a;;1", "", "", 8081),
              CBWWinInetPOST::Success)
        << m_post.GetErrorText();
    EXPECT_EQ(m_post.GetResponseText(), "via proxy");
    // A proxy gets the whole address in the request line, here with the caller's port 8081, where
    // a direct request carries only the path.
    EXPECT_EQ(
        proxy.request().rfind("POST http://reports.example.invalid:8081/submit HTTP/1.1\r\n", 0),
        0u)
        << proxy.request();

    // no_proxy sends loopback past a proxy that would refuse the connection.
    LoopbackSocket closed(false);
    OneShotServer direct(200, "direct");
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(closed.port())).c_str(), 1);
    // http_proxy now names a port that refuses, so "direct" can arrive only if the proxy was
    // passed over.
    EXPECT_EQ(m_post.SendPost("http://127.0.0.1/submit", "a;;1", "", "", direct.port()),
              CBWWinInetPOST::Success)
        << m_post.GetErrorText();
    EXPECT_EQ(m_post.GetResponseText(), "direct");
}
