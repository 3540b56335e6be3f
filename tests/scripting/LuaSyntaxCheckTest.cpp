/*
 * Checks that a Lua text is judged, and its error located, the way the Lua 5.1 compiler does it.
 * One table of scripts is run through pm::checkLuaSyntax and then, where luac5.1 is installed,
 * through the compiler itself, so an expected verdict or line has to hold for both. The remaining
 * tests cover the refusal of precompiled code, the splitting of raw error text by
 * ParseSyntaxError, and the messages reportLuaSyntax shows for a finished result.
 */
#include "platform/ChildProcess.h"
#include "platform/UserInteraction.h"
#include "scripting/scripts/LuaSyntaxCheck.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

struct ScriptRow
{
    const char *why;
    std::string script;
    bool passes;
    int line; // of the error; 0 when it passes
};

const ScriptRow kScripts[] = {
    {"an empty text compiles", "", true, 0},
    {"one statement", "x = 1", true, 0},
    {"the old for loop still compiles", "for k, v in t do\r\n\tDialog.Message(k, v)\r\nend", true, 0},
    {"a long string holding ]", "a = [[long\r\n]] .. \"]\"\r\nb = t[1]", true, 0},
    {"UTF-8 inside a string", "s = \"Größe ½\"", true, 0},
    {"an error on the first line", "x = = 1", false, 1},
    {"a block left open names the line where the text ends",
     "if a then\r\n  b()\r\n\r\n", false, 4},
    {"a function left open", "function f()\r\n  return 1\r\n", false, 3},
    {"return must end its block", "return 1\r\nx = 2", false, 2},
    {"an unfinished string", "-- fine\r\nx = 'a:b\r\ny = 1", false, 2},
    {"a line holding ] before the error", "t = {}\r\nt[1] = ]]", false, 2},
    {"goto is no statement in Lua 5.1", "\r\n\r\ngoto continue", false, 3},
    {"an operator without its operand", "x = 1 +", false, 1},
    {"bare line feeds count as lines too", "a = 1\nb = 2\nc = = 3", false, 3},
};

// The compiler's own verdict on the same text: "luac5.1 -p", and the line of
// its "file:N:" message.
bool luacVerdict(const std::string &script, bool &passes, int &line, std::string &output)
{
    pm::test::TempDir dir;
    const std::string file = dir.file("script.lua");
    // The bytes go to the file as they are, so the compiler counts the same line breaks as the
    // checker.
    pm::test::writeBytes(file, script);
    pm::ChildProcess luac;
    if (luac.start("luac5.1", {"-p", file}, dir.path(), true) != 0)
        return false;
    // The process can end while its last output still waits in the pipe, so the loop needs both
    // conditions; stopping at the exit alone could lose the error message. Both streams are
    // emptied on each turn so that the compiler cannot block on a full pipe.
    while (!luac.finished() || !luac.outputClosed()) {
        luac.waitForActivity(100);
        for (auto stream : {pm::ChildProcess::Stream::Output, pm::ChildProcess::Stream::Error})
            (void)luac.readAvailable(stream, [&](std::string_view chunk) {
                output += chunk;
                return true;
            });
    }
    passes = luac.exitCode() == 0;
    line = 0;
    // The search starts at the file name because the program name and a folder stand before it.
    // The offset 11 is the length of "script.lua:"; for "script.lua:3: ..." atoi reads 3 and stops
    // at the colon. With no message the line stays 0, as the passing rows expect.
    const std::size_t at = output.find("script.lua:");
    if (at != std::string::npos)
        line = std::atoi(output.c_str() + at + 11);
    // True means that the compiler ran; its verdict is in `passes`.
    return true;
}

TEST(LuaSyntaxCheck, VerdictAndLineOfEachScript)
{
    for (const ScriptRow &row : kScripts) {
        const pm::LuaSyntaxResult result = pm::checkLuaSyntax(row.script);
        EXPECT_EQ(result.passed(), row.passes) << row.why << ": " << result.message;
        EXPECT_EQ(result.line, row.line) << row.why << ": " << result.message;
        if (!row.passes) {
            EXPECT_EQ(result.verdict, pm::LuaSyntaxResult::Verdict::SyntaxError) << row.why;
            EXPECT_FALSE(result.message.empty()) << row.why;
            EXPECT_EQ(result.message.find("Syntax Check"), std::string::npos)
                << row.why << ": the chunk name and line are taken off the message";
        }
    }
}

TEST(LuaSyntaxCheck, CompilerAgreesOnTheSameScripts)
{
    if (::access("/usr/bin/luac5.1", X_OK) != 0)
        GTEST_SKIP() << "luac5.1 is not installed (scripts/install-deps installs lua5.1)";
    for (const ScriptRow &row : kScripts) {
        bool passes = false;
        int line = -1;
        // A new string for each row: luacVerdict appends to it and takes the first "script.lua:"
        // it finds, so a shared string would give the line of an earlier script.
        std::string output;
        ASSERT_TRUE(luacVerdict(row.script, passes, line, output)) << row.why;
        EXPECT_EQ(passes, row.passes) << row.why << ": " << output;
        EXPECT_EQ(line, row.line) << row.why << ": " << output;
    }
}

TEST(LuaSyntaxCheck, PrecompiledCodeIsRefusedUnread)
{
    // The first text is just the four bytes that open precompiled Lua code. The second holds a
    // zero byte, so its length of 8 is given; without it the string would end after the Q.
    for (const std::string &script : {std::string("\x1BLua"), std::string("\x1BLuaQ\0\x01\x04", 8)}) {
        const pm::LuaSyntaxResult result = pm::checkLuaSyntax(script);
        EXPECT_EQ(result.verdict, pm::LuaSyntaxResult::Verdict::SyntaxError);
        EXPECT_EQ(result.line, 1);
    }
    EXPECT_FALSE(pm::checkLuaSyntax("x = 1 \x1B").passed()) << "the byte elsewhere is an ordinary error";
}

TEST(LuaSyntaxCheck, ErrorTextIsSplitIntoLineAndMessage)
{
    struct Row
    {
        const char *text;
        bool parsed;
        int line;
        const char *message;
    };
    // The line is the number after the "]:". Where no number stands there the line is 0, but the
    // text still counts as parsed; without a second colon it does not. Further colons and blanks
    // before the message are dropped, while a colon inside the message stays.
    const Row rows[] = {
        {"[string \"Syntax Check\"]:12: 'end' expected near '<eof>'", true, 12, "'end' expected near '<eof>'"},
        {"[string \"Syntax Check\"]:3: unexpected symbol near ':'", true, 3, "unexpected symbol near ':'"},
        {"[x]:7:::  msg: more", true, 7, "msg: more"},
        {"[x]:: msg", true, 0, "msg"},
        {"[x]:abc: msg", true, 0, "msg"},
        {"", false, -1, "unchanged"},
        {"not enough memory", false, -1, "unchanged"},
        {"[x]", false, -1, "unchanged"},
        {"[x]:no colon", false, -1, "unchanged"},
    };
    for (const Row &row : rows) {
        // The start values are ones no parsed row expects, so they show that a text that cannot be
        // parsed leaves both outputs untouched.
        int line = -1;
        std::string message = "unchanged";
        EXPECT_EQ(ParseSyntaxError(row.text, line, message), row.parsed) << row.text;
        EXPECT_EQ(line, row.line) << row.text;
        EXPECT_EQ(message, row.message) << row.text;
    }
}

TEST(LuaSyntaxCheck, ReportTellsTheAuthor)
{
    struct Row
    {
        const char *script;
        bool showSuccess;
        bool passed;
        std::vector<std::string> texts;
        std::vector<std::string> captions;
    };
    // A success is reported on request, an error whatever `showSuccess` says.
    const Row rows[] = {
        {"", true, true, {"Script OK - No syntax errors were found."}, {"Status"}},
        {"x = 1", false, true, {}, {}},
        {"x = = 1", false, false, {"Line=1: unexpected symbol near '='"}, {"Syntax Error"}},
        {"x = = 1", true, false, {"Line=1: unexpected symbol near '='"}, {"Syntax Error"}},
    };
    for (const Row &row : rows) {
        pm::RecordingInteraction interaction;
        // Must be alive while reportLuaSyntax runs, so that the messages land in `interaction`.
        // Being declared second, it is also destroyed first.
        pm::ScopedUserInteraction scope(interaction);
        EXPECT_EQ(pm::reportLuaSyntax(pm::checkLuaSyntax(row.script), row.showSuccess), row.passed);
        std::vector<std::string> texts;
        std::vector<std::string> captions;
        for (const auto &message : interaction.messages) {
            texts.push_back(message.text);
            captions.push_back(message.caption);
            // Success comes with the Warning icon too. The loop does nothing when no message was
            // shown; the comparison of the lists below covers that case.
            EXPECT_EQ(message.icon, row.passed ? pm::MessageIcon::Warning : pm::MessageIcon::Error);
        }
        EXPECT_EQ(texts, row.texts) << row.script;
        EXPECT_EQ(captions, row.captions) << row.script;
    }
}

} // namespace
