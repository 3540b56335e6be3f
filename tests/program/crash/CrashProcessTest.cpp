// The crash handler in a process that really crashes, and error reports sent
// to a local HTTPS server (openssl s_server with a certificate made for the
// test).

#include "program/crash/CrashHandler.h"
#include "program/crash/CrashRecords.h"
#include "program/crash/CrashReport.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/ChildProcess.h"
#include "platform/HostFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Runs real processes to check two things: that a crash leaves a complete record which can be read
// afterwards, and that a report goes over TLS to a server whose certificate the settings accept.
// The crash test starts the child program through run() and then lists the records in its folder.
// The sending tests make certificates, start a TlsStub with a prepared reply, point the settings
// at its port and send a form. The order matters there: the stub must be ready before the form is
// sent, and its transcript is read last, because received() waits for the stub to end.
extern char **environ;

namespace {

bool haveProgram(const std::string &program)
{
    const char *path = std::getenv("PATH");
    // An unset PATH falls back to the two usual folders, so "openssl" is then tried as
    // /usr/bin/openssl and /bin/openssl.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Runs a program to its end; its exit code (128 + signal when one ended it).
int run(const std::string &program, const std::vector<std::string> &arguments)
{
    pm::ChildProcess child;
    if (child.start(program, arguments, {}, true) != 0)
        return -1;
    // Both streams are emptied while the child runs, and the text is thrown away. A child that
    // fills a pipe nobody reads would block in its write and never finish.
    while (!child.finished()) {
        child.waitForActivity(100);
        for (auto stream : {pm::ChildProcess::Stream::Output, pm::ChildProcess::Stream::Error})
            (void)child.readAvailable(stream, [](std::string_view) { return true; });
    }
    return child.exitCode();
}

// Gives an empty text when the file cannot be opened. TlsStub relies on this while it polls for an
// output file that may not exist yet.
std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A certificate for 127.0.0.1 and its key, made for one test.
bool makeCertificate(const std::string &stem)
{
    // The certificate is self-signed, so the same .pem serves as the server's certificate and as
    // the authorities' file that accepts it. The key is left without a passphrase (-nodes),
    // because nobody could type one for the server. The address stands in subjectAltName, where a
    // client looks for the host it connected to.
    return run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                           stem + ".key", "-out", stem + ".pem", "-days", "2", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"})
           == 0;
}

// Lets the kernel choose a port by binding to port 0, then asks for the number it chose. The
// socket is closed before returning, so that the server can bind the port itself. The result is 0
// when a step fails.
unsigned freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    unsigned port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// "openssl s_server" for one connection: it answers with `reply` (written to
// its input before the client comes) and writes what it received to a file.
class TlsStub
{
public:
    TlsStub(const std::string &stem, const std::string &reply, const std::string &outputPath)
        : m_output(outputPath), m_port(freePort())
    {
        int input[2];
        // Close-on-exec keeps the write end out of the server; a copy there would hold the
        // server's own input open. The read end still reaches it, because the copy that dup2 makes
        // on descriptor 0 does not carry the flag. If the pipe fails, m_pid stays -1 and ready()
        // is false.
        if (::pipe2(input, O_CLOEXEC) != 0)
            return;
        // The write end stays open until the destructor, so the server does not meet the end of
        // its input while it is serving.
        m_input = input[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        // The server's standard output is the transcript: the constructor polls it for "ACCEPT",
        // and received() returns it.
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string accept = "127.0.0.1:" + std::to_string(m_port);
        const std::string cert = stem + ".pem";
        const std::string key = stem + ".key";
        std::vector<std::string> words = {"openssl", "s_server", "-accept", accept, "-cert",
                                          cert, "-key", key, "-naccept", "1"};
        // The pointers lead into the strings of words, which must therefore stay alive and
        // unchanged until the spawn call has returned.
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // posix_spawnp returns its error instead of setting errno, and leaves the pid unspecified
        // on failure. Setting -1 keeps the destructor from signalling a process that was never
        // started.
        if (::posix_spawnp(&m_pid, "openssl", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        (void)!::write(m_input, reply.data(), reply.size());
        // Ready once it says so; the minute only guards against a hang.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (readText(m_output).find("ACCEPT") == std::string::npos
               && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~TlsStub()
    {
        if (m_input >= 0)
            ::close(m_input);
        // After received() has collected the child, m_pid is -1 and this part is skipped. The
        // kernel may have given the old pid to another process by then.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    // A constructor has no return value, so a failed start shows here. Call it before received(),
    // which clears m_pid and so makes this false.
    bool ready() const
    {
        return m_pid > 0 && readText(m_output).find("ACCEPT") != std::string::npos;
    }
    unsigned port() const { return m_port; }
    // What the stub received, once it has served its one connection and
    // ended: its output is complete only then. The minute only guards
    // against a hang.
    std::string received()
    {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_pid > 0 && std::chrono::steady_clock::now() < guard) {
            int status = 0;
            // With WNOHANG the call returns 0 while the server still runs, so the loop sleeps and
            // asks again. An error other than EINTR means there is no child left to wait for,
            // which also ends the wait.
            const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
            if (ended == m_pid || (ended < 0 && errno != EINTR)) {
                // Tells the destructor that the child is already collected. If the guard time runs
                // out instead, m_pid is kept and the destructor ends the server.
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return readText(m_output);
    }

private:
    std::string m_output;
    unsigned m_port;
    // Here and in m_input, -1 means there is nothing to clean up. The constructor can return
    // early, so both need this value from the start.
    pid_t m_pid = -1;
    int m_input = -1;
};

// The length is counted from the body, so the two always agree: "<Success>no</Success>" gives
// Content-Length: 21. The empty line after the headers separates them from the body.
std::string httpReply(const std::string &body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The details already end in CR LF. The form puts another CR LF before the user's words, which is
// why the encoded text below holds %0d%0a twice.
const pm::CrashDescription kCrash{"PMR9 (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x10)",
                                  "Product: Pellmoor 9\r\n"};

} // namespace

TEST(CrashHandler, ACrashedChildLeavesARecordForTheNextStart)
{
    struct Row
    {
        // The word given to the child as its third argument; the other two are lines its record
        // must contain.
        const char *kind;
        const char *exception;
        const char *signal;
    };
    const Row rows[] = {
        {"segv", "Exception: EXCEPTION_ACCESS_VIOLATION (0xc0000005)", "Signal: SIGSEGV (11)"},
        {"abort", "Exception: Unknown exception (0x40000015)", "Signal: SIGABRT (6)"},
        {"ill", "Exception: EXCEPTION_ILLEGAL_INSTRUCTION (0xc000001d)", "Signal: SIGILL (4)"},
    };
    // The handlers replace AddressSanitizer's and hand the signal back to it
    // once the record is written: the sanitizer must allow a handler of the
    // program's own. Leak checks mean nothing in a process that crashed.
    const pm::test::ScopedEnv sanitizer("ASAN_OPTIONS",
                                        "allow_user_segv_handler=1:handle_segv=1:"
                                        "handle_abort=0:handle_sigill=0:detect_leaks=0");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        pm::test::TempDir dir;
        const std::string profile = dir.file("AppData.ini");
        // The child is given the user folder itself, while the records are looked for in the
        // folder that crashRecordFolder() derives from it.
        const pm::HostPath folder = pm::crashRecordFolder(pm::HostPath::fromNative(dir.path()));

        // Without "Enable" the process crashes without a record.
        std::ofstream(profile) << "[SubmitErrors]\nEnable=0\n";
        EXPECT_NE(run(CRASH_CHILD, {profile, dir.path(), row.kind}), 0);
        EXPECT_TRUE(pm::completedCrashRecords(folder).empty());

        // The temporary stream closes at the end of the statement, so the new setting is on disk
        // before the child loads it. The first run left no record, so the one counted below comes
        // from this run.
        std::ofstream(profile) << "[SubmitErrors]\nEnable=1\n";
        // A child ended by SIGSEGV gives 128 + 11 = 139. A sanitizer may end the process with an
        // exit code of its own, so the check asks just for a value other than 0.
        const int status = run(CRASH_CHILD, {profile, dir.path(), row.kind});
        EXPECT_NE(status, 0) << "the process still ends as a crash";
        const std::vector<pm::HostPath> records = pm::completedCrashRecords(folder);
        ASSERT_EQ(records.size(), 1u);
        const std::string text = readText(records[0].native());
        EXPECT_NE(text.find(row.exception), std::string::npos) << text;
        EXPECT_NE(text.find(row.signal), std::string::npos) << text;
        EXPECT_NE(text.find("Product: Pellmoor 9\r\nVersion: 9.0.0.0\r\n"), std::string::npos);
        EXPECT_NE(text.find("Backtrace:\r\n"), std::string::npos);
        EXPECT_NE(text.find("crash_record_child"), std::string::npos) << "the stack: " << text;
        const pm::CrashDescription crash = pm::describeCrashRecord(text);
        // rfind with position 0 can match only at the start, so this checks a prefix without
        // searching the rest of the text.
        EXPECT_EQ(crash.summary.rfind("PMR9 (9.0.0.0): ", 0), 0u) << crash.summary;
    }
}

// Gives a test two unrelated certificates for the same address: the stub serves "server", while
// "stranger" is one that cannot vouch for it. Without openssl the tests are skipped, and a failed
// ASSERT in SetUp also keeps the test body from running.
class CrashSending : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveProgram("openssl"))
            GTEST_SKIP() << "openssl is not installed";
        ASSERT_TRUE(makeCertificate(dir.file("server")));
        ASSERT_TRUE(makeCertificate(dir.file("stranger")));
    }

    pm::test::TempDir dir;
};

TEST_F(CrashSending, ATrustedServerGetsTheFormFieldByField)
{
    TlsStub stub(dir.file("server"), httpReply("<Reply><Success>Case 7 opened.</Success></Reply>"),
                 dir.file("received.txt"));
    ASSERT_TRUE(stub.ready());
    pm::CrashReportSettings settings;
    settings.address
        = "https://127.0.0.1:" + std::to_string(stub.port()) + "/prodscripts/scoutSubmit.php";
    settings.caFile = dir.file("server.pem");
    // The typed words imitate field separators, and the e-mail address is left empty, so one
    // request shows both the escaping and the text put in for an empty box.
    const pm::CrashFormFields form
        = pm::crashReportForm(kCrash, "clicked Build;;Email;;x", "", "acct");
    const pm::CrashSendOutcome outcome = pm::sendCrashReport(form, settings);
    ASSERT_EQ(outcome.result, pm::CrashSendResult::Sent) << outcome.error;
    EXPECT_EQ(outcome.reply.text, "Case 7 opened.");
    EXPECT_EQ(outcome.reply.icon, pm::MessageIcon::Information);

    const std::string received = stub.received();
    EXPECT_NE(received.find("POST /prodscripts/scoutSubmit.php HTTP/1.1"), std::string::npos)
        << received;
    // The ":" becomes %3a, a space %20 and ";" %3b. The "&" after "x" is a real separator, so the
    // typed ";;Email;;x" stayed inside Extra and the true Email field follows it.
    EXPECT_NE(received.find("&Extra=Product%3a%20Pellmoor%209%0d%0a%0d%0aclicked%20Build%3b%3b"
                            "Email%3b%3bx&Email=EmailAddressNotSupplied&"),
              std::string::npos)
        << "the description arrives as one field: " << received;
}

TEST_F(CrashSending, AServerThatIsNotTrustedGetsNothing)
{
    TlsStub stub(dir.file("server"), httpReply("<Success>no</Success>"), dir.file("received.txt"));
    ASSERT_TRUE(stub.ready());
    pm::CrashReportSettings settings;
    settings.address = "https://127.0.0.1:" + std::to_string(stub.port()) + "/s.php";
    // This certificate carries the same name and address as the stub's but belongs to another key,
    // so the stub's certificate cannot be verified against it.
    settings.caFile = dir.file("stranger.pem");
    const pm::CrashSendOutcome outcome
        = pm::sendCrashReport(pm::crashReportForm(kCrash, "secret words", "", "a"), settings);
    EXPECT_EQ(outcome.result, pm::CrashSendResult::Failed);
    EXPECT_EQ(outcome.error.rfind("Could not create HTTP connection: ", 0), 0u) << outcome.error;
    const pm::CrashReply message = pm::crashSendMessage(outcome, settings);
    EXPECT_EQ(message.text.find("Thank you"), std::string::npos);
    EXPECT_EQ(message.icon, pm::MessageIcon::Error);
    // The typed words travel in the request body, which would follow a completed handshake. Their
    // absence from the transcript shows that the refusal came before the form was sent.
    EXPECT_EQ(stub.received().find("secret"), std::string::npos);
}

// The authorities' file named through a link another user planted is not
// read: the report is not sent, and the author is told which link and whose
// it is. The author's own link to the same file is followed.
TEST_F(CrashSending, AuthoritiesBehindAnotherUsersLinkAreNotTrusted)
{
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // The helper fills linked with both links and the expected refusal text. When it cannot set
    // them up, why holds the reason and the test is skipped.
    if (!pm::test::linkPrivateFileIntoTeamFolder(dir.file("links"), "authorities.pem",
                                                 readText(dir.file("server.pem")), linked, why))
        GTEST_SKIP() << why;
    // One connection only: a report sent through the other user's link
    // would leave none for the author's own.
    TlsStub stub(dir.file("server"), httpReply("<Success>Case 8 opened.</Success>"),
                 dir.file("received.txt"));
    ASSERT_TRUE(stub.ready());
    pm::CrashReportSettings settings;
    settings.address = "https://127.0.0.1:" + std::to_string(stub.port()) + "/s.php";
    const pm::CrashFormFields form = pm::crashReportForm(kCrash, "words", "", "a");

    settings.caFile = linked.othersLink;
    const pm::CrashSendOutcome refused = pm::sendCrashReport(form, settings);
    EXPECT_EQ(refused.result, pm::CrashSendResult::Failed);
    // The refusal text from the helper appears in parentheses after the error number, and
    // crashSendMessage() passes the whole error on under its own first line.
    EXPECT_EQ(refused.error, "Could not create HTTP connection: 77 (" + linked.refusal + ")");
    const pm::CrashReply told = pm::crashSendMessage(refused, settings);
    EXPECT_EQ(told.text,
              "The report could not be sent:\nCould not create HTTP connection: 77 ("
                  + linked.refusal + ")");
    EXPECT_EQ(told.icon, pm::MessageIcon::Error);

    // The form, address and stub are the same as before. Only the link differs, so its owner
    // decides between the refusal above and the success here.
    settings.caFile = linked.ownLink;
    const pm::CrashSendOutcome sent = pm::sendCrashReport(form, settings);
    ASSERT_EQ(sent.result, pm::CrashSendResult::Sent) << sent.error;
    EXPECT_EQ(sent.reply.text, "Case 8 opened.");
    EXPECT_NE(stub.received().find("POST /s.php"), std::string::npos);
}
