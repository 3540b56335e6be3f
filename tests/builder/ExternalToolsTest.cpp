/*
 * Tests the steps that hand a built executable to an outside tool: compression with UPX, and
 * signing with SignTool, SignCode or osslsigncode. Most tests put a shell script in the tool's
 * place, which records its arguments beside itself and exits with a code the test has written
 * there. The test then compares the returned code, the builder's messages, the recorded arguments
 * and the files left behind. The last test runs the real osslsigncode and openssl, and is skipped
 * where either is not installed.
 */
#include "builder/executable/CodeSigning.h"
#include "builder/executable/ResourceEditing.h"
#include "builder/executable/UpxCompression.h"

#include "BuildTestSupport.h"
#include "fixtures/PeBuilder.h"
#include "platform/pe/PeFile.h"
#include "project/build/CBuildConfig.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sstream>
#include <sys/stat.h>

using namespace pm::test;

namespace {

// The tool's output, as the build log would get it.
struct LogReceiver : CBWExecute::CRedirectReceiver
{
    // Both streams are joined in the order they arrive, so a test can compare the whole log at
    // once.
    std::string log;
    bool OnStdout(std::string_view text) override
    {
        log += text;
        return true;
    }
    bool OnStderr(std::string_view text) override
    {
        log += text;
        return true;
    }
    bool IsCancelled() override { return false; }
    void PumpMessages() override {}
};

// A stand-in tool: writes each argument on a line of args.txt beside it,
// writes "signed" into the file after "-out" when there is one, says a line on
// its output and exits with the code in exit.txt.
void writeStub(const std::string &path)
{
    // The script finds its folder from $0, so it works from any current folder, and empties
    // args.txt first so that a run without arguments leaves an empty file. exit.txt has to be
    // written before the tool is run. "signed" is written whatever the exit code is, which lets a
    // failing run leave a half-made output behind.
    writeBytes(path, "#!/bin/sh\n"
                     "here=$(dirname \"$0\")\n"
                     ": > \"$here/args.txt\"\n"
                     "prev=\n"
                     "for a in \"$@\"; do\n"
                     "  printf '%s\\n' \"$a\" >> \"$here/args.txt\"\n"
                     "  [ \"$prev\" = -out ] && printf signed > \"$a\"\n"
                     "  prev=$a\n"
                     "done\n"
                     "echo tool ran\n"
                     "exit $(cat \"$here/exit.txt\")\n");
    ::chmod(path.c_str(), 0755);
}

// An empty result means that the tool ran without arguments. An argument holding a line break
// would come back as two.
std::vector<std::string> recordedArguments(const std::string &folder)
{
    std::vector<std::string> words;
    std::istringstream in(readBytes(folder + "/args.txt"));
    for (std::string line; std::getline(in, line);)
        words.push_back(line);
    return words;
}

std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir gives names in no fixed order, so they are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(UpxCompression, RunsTheDataFoldersUpxOnTheFile)
{
    struct Case
    {
        const char *why;
        bool withUpx;
        int exitCode;
        int result;
        std::string message;
    };
    // Each message is the recorded form "E<code> <text>", and the number in brackets at its end is
    // the tool's exit code: exit 3 gives "0 (3)" and the result 4201. An empty message means that
    // nothing may be reported.
    const Case cases[] = {
        {"no UPX in the data folder", false, 0, 4200, "E4200 Error UPX executable not found."},
        {"UPX succeeds", true, 0, 0, ""},
        {"UPX exits with 3", true, 3, 4201, "E4201 Error UPX compression failed - 0 (3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TempDir data;
        const std::string tools = data.path() + "/Data";
        ::mkdir(tools.c_str(), 0755);
        // Without UPX the Data folder still exists, so the first case is about the missing program
        // alone.
        if (c.withUpx) {
            writeStub(tools + "/upx");
            writeBytes(tools + "/exit.txt", std::to_string(c.exitCode));
        }
        // The space in the name shows whether the path reaches the tool as one argument.
        const std::string file = data.file("engine tmp.exe");
        writeBytes(file, "engine");
        RecordedMessages messages;
        LogReceiver receiver;
        EXPECT_EQ(pm::compressWithUpx(pm::HostPath::fromNative(data.path()),
                                      pm::HostPath::fromNative(file), messages, receiver), c.result);
        EXPECT_EQ(messages.lines, c.message.empty() ? std::vector<std::string>()
                                                     : std::vector<std::string>{c.message});
        if (c.withUpx) {
            // The path must follow "--best" unchanged, and what the tool prints must reach the
            // receiver even when it fails.
            EXPECT_EQ(recordedArguments(tools), (std::vector<std::string>{"--best", file}));
            EXPECT_EQ(receiver.log, "tool ran\n");
        }
    }
}

TEST(CodeSigning, ChecksInputsAndBuildsEachToolsArguments)
{
    TempDir dir;
    const std::string tool = dir.file("signtool");
    writeStub(tool);
    writeBytes(dir.file("cert.pfx"), "certificate");
    writeBytes(dir.file("key.pvk"), "key");
    const std::string file = dir.file("my setup.exe");

    pm::CodeSignSettings all;
    all.codeSignSetups = true;
    all.tool = tool;
    all.kind = 0;
    all.certificateFile = dir.file("cert.pfx");
    all.privateKeyFile = dir.file("key.pvk");
    // The quotes and spaces in these values must arrive as they are, each value as one argument.
    // Only `arguments` is split: /p "pass word" /v becomes the three words /p, pass word and /v.
    all.description = "My \"quoted\" setup";
    all.descriptionUrl = "https://example.org/a b";
    all.timeStampUrl = "http://ts.example.org";
    all.arguments = "/p \"pass word\" /v";

    // Each case starts from a fresh copy of the full settings, so it states only what differs and
    // cannot affect the next one.
    const auto with = [&](const std::function<void(pm::CodeSignSettings &)> &change) {
        pm::CodeSignSettings s = all;
        change(s);
        return s;
    };
    struct Case
    {
        const char *why;
        pm::CodeSignSettings settings;
        int exitCode;
        int result;
        std::string message;
        std::vector<std::string> arguments; // checked when the tool ran
    };
    // A missing certificate or key setting is an error only when the extra arguments are empty as
    // well, since they may name it themselves. A file that is named but absent is refused even
    // with arguments present. The key is looked at for SignCode (kind 1) but not for SignTool
    // (kind 0), where a wrong key path does no harm. Kind 2 expects no arguments at all, not even
    // the file.
    const Case cases[] = {
        {"signing off looks at nothing", with([](auto &s) {
             s.codeSignSetups = false;
             s.tool = "/nowhere/tool";
         }),
         0, 0, "", {}},
        {"tool missing", with([&](auto &s) { s.tool = dir.file("absent"); }), 0, 4300,
         "E4300 Code sign tool executable does not exist: " + dir.file("absent") + "\r\n", {}},
        {"certificate missing", with([&](auto &s) { s.certificateFile = dir.file("none.pfx"); }),
         0, 4301,
         "E4301 Code signing certificate file does not exist: " + dir.file("none.pfx") + "\r\n",
         {}},
        {"no certificate and no arguments", with([](auto &s) {
             s.certificateFile.clear();
             s.arguments.clear();
         }),
         0, 4301, "E4301 Code signing certificate not defined.\r\n", {}},
        {"SignCode's key missing", with([&](auto &s) {
             s.kind = 1;
             s.privateKeyFile = dir.file("none.pvk");
         }),
         0, 4302,
         "E4302 Code sign private key file does not exist: " + dir.file("none.pvk") + "\r\n", {}},
        {"SignCode without key or arguments", with([](auto &s) {
             s.kind = 1;
             s.privateKeyFile.clear();
             s.arguments.clear();
         }),
         0, 4302, "E4302 Code sign private key not defined.\r\n", {}},
        {"SignTool needs no key", with([](auto &s) { s.privateKeyFile = "/nowhere/key"; }), 0, 0,
         "",
         {"sign", "/f", all.certificateFile, "/d", all.description, "/du", all.descriptionUrl,
          "/t", all.timeStampUrl, "/p", "pass word", "/v", file}},
        {"file to sign missing", all, 0, 4303, "", {}},
        {"SignTool with every value", all, 0, 0, "",
         {"sign", "/f", all.certificateFile, "/d", all.description, "/du", all.descriptionUrl,
          "/t", all.timeStampUrl, "/p", "pass word", "/v", file}},
        {"SignCode with every value", with([](auto &s) { s.kind = 1; }), 0, 0, "",
         {"/spc", all.certificateFile, "/v", all.privateKeyFile, "/n", all.description, "/i",
          all.descriptionUrl, "/t", all.timeStampUrl, "/p", "pass word", "/v", file}},
        {"empty values are left out; the certificate comes in the arguments",
         with([](auto &s) {
             s.certificateFile.clear();
             s.description.clear();
             s.descriptionUrl.clear();
             s.timeStampUrl.clear();
         }),
         0, 0, "", {"sign", "/p", "pass word", "/v", file}},
        {"another kind runs the tool bare", with([](auto &s) { s.kind = 2; }), 0, 0, "", {}},
        {"the tool fails: the password is not shown", all, 5, 4304,
         "E4304 Execute program error executing code signing tool - 0 (5)\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The case is picked by its description, so changing that text in the table means changing
        // it here. The other cases write the file again, which also restores it after this one.
        if (std::string(c.why) == "file to sign missing")
            ::unlink(file.c_str());
        else
            writeBytes(file, "setup");
        writeBytes(dir.file("exit.txt"), std::to_string(c.exitCode));
        // The marker survives only if the script did not run, since the script empties the file at
        // its start.
        writeBytes(dir.file("args.txt"), "not run\n");
        RecordedMessages messages;
        LogReceiver receiver;
        EXPECT_EQ(pm::codeSign(c.settings, file, messages, receiver), c.result);
        // The table leaves this case's message empty, so its line is checked here and the general
        // comparison is skipped.
        if (c.result == 4303) {
            ASSERT_EQ(messages.lines.size(), 1u);
            EXPECT_EQ(messages.lines[0], "E4303 Code sign output file does not exist: " + file +
                                             "\r\n");
            continue;
        }
        EXPECT_EQ(messages.lines, c.message.empty() ? std::vector<std::string>()
                                                     : std::vector<std::string>{c.message});
        // The extra arguments hold a password, and an error that quoted the command line would put
        // it into the build log.
        for (const std::string &line : messages.lines)
            EXPECT_EQ(line.find("pass word"), std::string::npos);
        // A result of 0 alone does not prove a run, because signing that is switched off gives 0
        // too. With 4304 the tool did run, so the marker is gone and neither check applies.
        const bool ran = c.result == 0 && c.settings.codeSignSetups;
        if (ran) {
            EXPECT_EQ(recordedArguments(dir.path()), c.arguments);
        } else if (c.result != 4304) {
            EXPECT_EQ(recordedArguments(dir.path()), std::vector<std::string>{"not run"});
        }
    }
}

// Each field of a build configuration lands in its own place of the arguments.
TEST(CodeSigning, TheConfigurationsFieldsReachTheirArguments)
{
    // Each field gets a value of its own, so two swapped fields would show in the argument list.
    // None of the named files is created; the arguments are built from the text alone.
    CBuildConfig config;
    config.m_CodeSignSetups = 1;
    config.m_CodeSignLocation = "C:\\Tools\\signcode.exe";
    config.m_CodeSigningTool = 1;
    config.m_Arguments = "/x y";
    config.m_CodeSignCertificateFile = "a.spc";
    config.m_CodeSignPVKFile = "b.pvk";
    config.m_CodeSignDescription = "d";
    config.m_CodeSignDescriptionURL = "u";
    config.m_CodeSignTimeStampURL = "t";
    const pm::CodeSignSettings s = pm::CodeSignSettings::fromConfig(config);
    EXPECT_TRUE(s.codeSignSetups);
    EXPECT_EQ(s.tool, config.m_CodeSignLocation);
    // Tool 1 gives SignCode's option names, and "/x y" is split into two words ahead of the file.
    EXPECT_EQ(pm::codeSignArguments(s, "f.exe", ""),
              (std::vector<std::string>{"/spc", "a.spc", "/v", "b.pvk", "/n", "d", "/i", "u", "/t",
                                        "t", "/x", "y", "f.exe"}));
}

TEST(CodeSigning, OsslsigncodeSignsIntoANewFileThatReplacesTheTarget)
{
    struct Case
    {
        const char *why;
        std::string certificate;
        int exitCode;
        int result;
        std::string contentAfter;
    };
    // Here the tool writes a second file, which takes the target's place only on success. The
    // script puts "signed" into it even when it exits with 1, so the last case shows that this
    // output is thrown away and "setup" kept.
    const Case cases[] = {
        {"PEM certificate and key", "cert.pem", 0, 0, "signed"},
        {"PKCS#12 bundle", "bundle.p12", 0, 0, "signed"},
        {"the tool fails: target kept, new file gone", "cert.pem", 1, 4304, "setup"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The script and its records live apart from the target, so that the listing of the work
        // folder at the end shows only what signing left there.
        TempDir tools;
        TempDir work;
        const std::string tool = tools.file("osslsigncode");
        writeStub(tool);
        writeBytes(tools.file("exit.txt"), std::to_string(c.exitCode));
        writeBytes(work.file(c.certificate), "certificate");
        writeBytes(work.file("key.pem"), "key");
        const std::string file = work.file("setup.exe");
        writeBytes(file, "setup");

        pm::CodeSignSettings s;
        s.codeSignSetups = true;
        s.tool = tool;
        s.kind = 0; // the tool's name decides, not the kind
        s.certificateFile = work.file(c.certificate);
        // The key is set for the bundle as well, but must not be passed on: a PKCS#12 file carries
        // its own key.
        s.privateKeyFile = work.file("key.pem");
        s.description = "Tarn";
        s.arguments = "-readpass \"pass file\"";
        RecordedMessages messages;
        LogReceiver receiver;
        EXPECT_EQ(pm::codeSign(s, file, messages, receiver), c.result);
        EXPECT_EQ(readBytes(file), c.contentAfter);

        const std::vector<std::string> words = recordedArguments(tools.path());
        // Stops the test before words.back() is used on a list that is empty or too short.
        ASSERT_GE(words.size(), 4u);
        // The new file's name is not fixed, so it is taken from the last argument and then checked
        // for what matters: it differs from the target and lies in the same folder.
        const std::string out = words.back();
        std::vector<std::string> expected = {"sign"};
        if (c.certificate == "bundle.p12")
            expected.insert(expected.end(), {"-pkcs12", s.certificateFile});
        else
            expected.insert(expected.end(),
                            {"-certs", s.certificateFile, "-key", s.privateKeyFile});
        // The time stamp address and description address were left empty, so no option for them
        // may appear. The extra arguments come before "-in" and "-out".
        expected.insert(expected.end(), {"-h", "sha256", "-n", "Tarn", "-readpass", "pass file",
                                         "-in", file, "-out", out});
        EXPECT_EQ(words, expected);
        EXPECT_NE(out, file);
        EXPECT_EQ(out.rfind(work.path() + "/", 0), 0u) << "beside the target: " << out;
        // Only the target and the inputs remain.
        std::vector<std::string> left = {c.certificate, "key.pem", "setup.exe"};
        std::sort(left.begin(), left.end());
        EXPECT_EQ(filesIn(work.path()), left);
    }
}

// A real signature made with a throwaway certificate, then the signed launcher
// cleared as the head of a setup must be.
TEST(CodeSigning, RealOsslsigncodeSignatureAndItsClearing)
{
    if (!haveProgram("osslsigncode"))
        GTEST_SKIP() << "osslsigncode is not installed";
    if (!haveProgram("openssl"))
        GTEST_SKIP() << "openssl is not installed";
    TempDir dir;
    const std::string key = dir.file("key.pem"), certificate = dir.file("cert.pem");
    std::string output;
    ASSERT_EQ(makeSigningCertificate(key, certificate, &output), 0) << output;

    // Both forms of the image are tried, since their optional headers differ in size and the data
    // directories lie at different offsets. The same file name, key and certificate serve both
    // rounds.
    for (bool is64 : {false, true}) {
        SCOPED_TRACE(is64 ? "PE32+" : "PE32");
        PeRecipe recipe;
        recipe.is64 = is64;
        recipe.resources = sampleResources();
        const std::string file = dir.file("setup.exe");
        writeBytes(file, buildPe(recipe));

        pm::CodeSignSettings s;
        s.codeSignSetups = true;
        s.tool = "/usr/bin/osslsigncode";
        // Prefers the full path and falls back to the bare name, for a tool installed elsewhere on
        // PATH.
        if (!haveProgram(s.tool))
            s.tool = "osslsigncode";
        s.certificateFile = certificate;
        s.privateKeyFile = key;
        s.description = "Pellmoor test";
        RecordedMessages messages;
        LogReceiver receiver;
        ASSERT_EQ(pm::codeSign(s, file, messages, receiver), 0) << receiver.log;
        // The certificate signed itself, so it must also be given as the authority to check
        // against; no system store knows it.
        EXPECT_EQ(runProgram("osslsigncode", {"verify", "-CAfile", certificate, "-in", file},
                             &output),
                  0)
            << output;

        ASSERT_TRUE(pm::clearExecutableSignature(pm::HostPath::fromNative(file)).ok());
        const std::string bytes = readBytes(file);
        pm::PeFile pe;
        ASSERT_TRUE(pe.read(pm::ByteView(bytes.data(), bytes.size())).ok());
        // Directory 4 is the PE format's certificate table, the entry that points to a signature.
        EXPECT_EQ(pe.dataDirectory(4).address, 0u);
        // A signature is appended behind the last section. With that section at 0x400 and 0x200
        // bytes long, the cleared file has to end at exactly 0x600.
        EXPECT_EQ(bytes.size(), std::size_t(pe.sections().back().rawPointer) +
                                    pe.sections().back().rawSize)
            << "the signature's bytes are gone";
        // The tool itself must now refuse the file, which confirms the clearing independently of
        // the project's own PE reader.
        EXPECT_NE(runProgram("osslsigncode", {"verify", "-CAfile", certificate, "-in", file},
                             &output),
                  0);
        // Cleared, it can be signed again.
        ASSERT_EQ(pm::codeSign(s, file, messages, receiver), 0) << receiver.log;
        // This second check shows that clearing left a well-formed image and no remains that would
        // spoil a new signature.
        EXPECT_EQ(runProgram("osslsigncode", {"verify", "-CAfile", certificate, "-in", file},
                             &output),
                  0)
            << output;
    }
}
