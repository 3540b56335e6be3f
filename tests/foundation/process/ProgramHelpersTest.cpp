/*
 * Runs small shell scripts as child processes to check how documents are handed to the desktop
 * opener and how programs are started. A fake opener is placed first on PATH, and its exit code is
 * followed through the shell code, the error texts and the recorded message boxes. The scripts
 * write what they received to files beside them or to a marker, so the tests compare real process
 * arguments. The second test covers a quoted program path, waiting, the exit code and the length
 * limit of the command line.
 */
#include "foundation/system/CBWShellOpenPDF.h"
#include "foundation/process/ProgramHelpers.h"

#include "platform/DesktopOpen.h"
#include "platform/UserInteraction.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using pm::test::readBytes;
using pm::test::ScopedEnv;
using pm::test::TempDir;
using pm::test::writeBytes;

namespace {

// The execute bits let the script be started by its path like any program, and the returned path
// lets a caller create and name it in one statement.
std::string helperScript(const std::string &path, const std::string &body)
{
    writeBytes(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Puts a folder first on PATH for the lifetime of a test.
class PathPrefix
{
public:
    explicit PathPrefix(const std::string &folder) : m_path("PATH", folder + ":" + current()) {}

private:
    static std::string current()
    {
        // getenv gives null for an unset variable, and a std::string must not be built from null,
        // so that case becomes an empty text.
        const char *path = std::getenv("PATH");
        return path ? path : "";
    }

    ScopedEnv m_path;
};

} // namespace

TEST(ShellOpen, DesktopOpenerCodesBecomeShellCodesAndTexts)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("bin"));
    // The script finds its files through $0: it writes its arguments, one per line, to
    // "xdg-open.args" and takes its exit code from "xdg-open.code". One script can thus play every
    // row.
    const std::string opener = helperScript(dir.file("bin/xdg-open"),
                                      "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                      "read code < \"$0.code\"\n"
                                      "exit $code");
    const std::string document = dir.file("manual.pdf");
    writeBytes(document, "%PDF-1.4");
    PathPrefix path(dir.file("bin"));
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);

    // A null shellText skips the text lookup for the success row. pdfText is only the beginning of
    // the expected text, so the empty one in the first row matches anything.
    const struct
    {
        int exitCode;
        int shellCode;
        const char *shellText;
        const char *pdfText;
    } rows[] = {
        {0, 0, nullptr, ""},
        {2, 2, "The specified file was not found.", "The specified file was not found."},
        {3, 31, "There is no application associated with the given file name extension.",
         "Windows cannot find a PDF file viewer on your system.\r\n"},
        {4, 31, "There is no application associated with the given file name extension.",
         "Windows cannot find a PDF file viewer on your system.\r\n"},
        {1, 1, "Unknown Error", "Unknown"},
        {9, 1, "Unknown Error", "Unknown"},
    };
    for (const auto &row : rows) {
        // The code file has to be in place before the opener runs, because the script reads it on
        // each start.
        writeBytes(opener + ".code", std::to_string(row.exitCode) + "\n");
        EXPECT_EQ(pm::openWithDesktop(document), row.shellCode) << row.exitCode;
        EXPECT_EQ(readBytes(opener + ".args"), document + "\n");
        if (row.shellText) {
            EXPECT_EQ(GetShellExecuteErrorText(row.shellCode), row.shellText);
        }

        CBWShellOpenPDF pdf;
        EXPECT_EQ(pdf.Open(pm::HostPath::fromNative(document), "", false), row.exitCode == 0);
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        EXPECT_EQ(pdf.GetLastErrorText().rfind(row.pdfText, 0), 0u) << pdf.GetLastErrorText();
    }
    EXPECT_TRUE(interaction.messages.empty()) << "errors were not to be shown";
    EXPECT_EQ(GetShellExecuteErrorText(33), "Unknown Error");

    CBWShellOpenPDF pdf;
    // The last argument true asks for the message box. With an empty description the box speaks of
    // "PDF Document"; the call further down passes "The Manual" and gets that name instead.
    EXPECT_FALSE(pdf.Open(pm::HostPath::fromNative(dir.file("missing.pdf")), "", true));
    EXPECT_EQ(pdf.GetLastErrorText(), "File not found: " + dir.file("missing.pdf"));
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].caption, "Error");
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);
    EXPECT_EQ(interaction.messages[0].text,
              "Failed to open PDF Document:\r\n\r\nFile not found: " + dir.file("missing.pdf"));

    writeBytes(opener + ".code", "3\n");
    EXPECT_FALSE(pdf.Open(pm::HostPath::fromNative(document), "The Manual", true));
    ASSERT_EQ(interaction.messages.size(), 2u);
    EXPECT_EQ(
        interaction.messages[1].text.rfind("Failed to open The Manual:\r\n\r\nWindows cannot", 0),
        0u);

    // No opener at all: nothing is there to open the document.
    std::filesystem::remove(opener);
    // PathPrefix still leaves the rest of PATH searchable, where a real xdg-open could be found.
    // Limiting PATH to the emptied folder rules that out.
    const ScopedEnv onlyBin("PATH", dir.file("bin"));
    EXPECT_EQ(pm::openWithDesktop(document), 31);
}

TEST(RunProgram, StartsWaitsAndRefusesLongCommandLines)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("with space"));
    const std::string marker = dir.file("ran");
    // The script records its argument count and ends with 5, a code that neither the initial -1
    // nor a plain success could be mistaken for.
    const std::string program = helperScript(dir.file("with space/tool.sh"),
                                       "echo $# > '" + marker + "'\nexit 5");
    int exitCode = -1;
    ASSERT_TRUE(RunProgram(
        pm::HostPath::fromNative(program), "", pm::HostPath::fromNative(""), true, &exitCode));
    EXPECT_EQ(exitCode, 5);
    EXPECT_EQ(readBytes(marker), "0\n") << "no arguments: the program path alone";

    // The call succeeds although the script exits with 5: the result tells that the program was
    // started. "a b" arrives as two arguments.
    ASSERT_TRUE(RunProgram(
        pm::HostPath::fromNative(program), "a b", pm::HostPath::fromNative(dir.path()), true));
    EXPECT_EQ(readBytes(marker), "2\n");

    EXPECT_FALSE(RunProgram(
        pm::HostPath::fromNative(dir.file("missing")), "", pm::HostPath::fromNative(""), true));

    // Without the old marker, finding one afterwards proves that the next call ran the script.
    std::filesystem::remove(marker);
    // "\"program\" arguments" with its terminator must fit in 500 bytes.
    const std::string fits(500 - 1 - 3 - program.size(), 'x');
    EXPECT_TRUE(
        RunProgram(pm::HostPath::fromNative(program), fits, pm::HostPath::fromNative(""), true));
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    EXPECT_FALSE(RunProgram(
        pm::HostPath::fromNative(program), fits + "x", pm::HostPath::fromNative(""), true));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a refused command line starts nothing";
}
