/*
 * Checks which object answers when program code calls pm::userInteraction() to show a message or
 * ask something. A ScopedUserInteraction installs an answerer for its own lifetime, and the newest
 * living scope decides who is reached; with none left, a headless answerer replies. The answerer
 * in force is shared state, so the tests let their scopes end before returning.
 */
#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(UserInteraction, RecordingAnswersDefaultsAndKeepsTexts)
{
    pm::RecordingInteraction recorder;
    pm::ScopedUserInteraction scope(recorder);
    pm::userInteraction().showMessage("Disk full", "Error", pm::MessageIcon::Error);
    EXPECT_TRUE(pm::userInteraction().askYesNo("Overwrite?", "Confirm", true));
    EXPECT_FALSE(pm::userInteraction().askYesNo("Delete?", "Confirm", false));
    EXPECT_TRUE(pm::userInteraction()
                    .chooseFile("Open", pm::HostPath::fromNative("/"), "*.pmr", false)
                    .empty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Disk full");
    EXPECT_EQ(recorder.messages[0].caption, "Error");
    ASSERT_EQ(recorder.questions.size(), 2u);
    EXPECT_EQ(recorder.questions[1].text, "Delete?");
}

TEST(UserInteraction, CancelFromAGivenPoll)
{
    pm::RecordingInteraction recorder;
    // Two polls answer no and the third answers yes. Polls after that stay cancelled, so work that
    // asks again cannot resume by accident.
    recorder.cancelAfterPolls = 2;
    EXPECT_FALSE(recorder.isCancelled());
    EXPECT_FALSE(recorder.isCancelled());
    EXPECT_TRUE(recorder.isCancelled());
    EXPECT_TRUE(recorder.isCancelled());
}

TEST(UserInteraction, ScopeRestoresThePreviousAnswerer)
{
    // The comparison is by address, which shows that the very same object is back and not merely
    // another one of its kind.
    pm::UserInteraction *before = &pm::userInteraction();
    {
        pm::RecordingInteraction recorder;
        pm::ScopedUserInteraction scope(recorder);
        EXPECT_EQ(&pm::userInteraction(), &recorder);
    }
    EXPECT_EQ(&pm::userInteraction(), before);
    pm::HeadlessInteraction quiet(true);
    EXPECT_TRUE(quiet.askYesNo("q", "Confirm", true));
    EXPECT_FALSE(quiet.isCancelled());
    quiet.cancel();
    EXPECT_TRUE(quiet.isCancelled());
}

// A document replaced by a new one ends after the new one began: the scopes
// end out of order, and an ended scope is never answered from again.
TEST(UserInteraction, ScopesMayEndInAnyOrder)
{
    pm::UserInteraction *before = &pm::userInteraction();
    pm::RecordingInteraction first, second, third;
    // Held by pointer because plain locals would be destroyed in reverse order of declaration, and
    // the test needs the older scope to end first.
    auto a = std::make_unique<pm::ScopedUserInteraction>(first);
    auto b = std::make_unique<pm::ScopedUserInteraction>(second);
    a.reset();
    EXPECT_EQ(&pm::userInteraction(), &second) << "the newest living scope answers";
    {
        pm::ScopedUserInteraction c(third);
        // A scope in the middle ends while a newer one lives. When c then ends, the fallback must
        // be the answerer from before the test, not second, whose scope is gone.
        b.reset();
        EXPECT_EQ(&pm::userInteraction(), &third);
    }
    EXPECT_EQ(&pm::userInteraction(), before) << "no ended scope is left installed";

    // The same answerer twice: each scope takes away its own.
    {
        // With one answerer installed twice, ending inner must remove a single entry. Dropping
        // both entries for that address would leave outer without its answerer.
        pm::ScopedUserInteraction outer(first);
        {
            pm::ScopedUserInteraction inner(first);
        }
        EXPECT_EQ(&pm::userInteraction(), &first);
    }
    EXPECT_EQ(&pm::userInteraction(), before);
}

TEST(UserInteraction, HeadlessAnswersWithDefaultsAndWritesOneLineEach)
{
    const struct
    {
        bool quiet;
        std::string expected;
    } rows[] = {
        {false, "error (Build): Disk full\n"
                "message (Note): plain\n"
                "question (Confirm): Overwrite? -> yes\n"
                "question (Confirm): Delete? -> no\n"},
        {true, ""},
    };
    for (const auto &row : rows) {
        pm::HeadlessInteraction headless(row.quiet);
        testing::internal::CaptureStderr();
        headless.showMessage("Disk full", "Build", pm::MessageIcon::Error);
        headless.showMessage("plain", "Note", pm::MessageIcon::None);
        const bool yes = headless.askYesNo("Overwrite?", "Confirm", true);
        const bool no = headless.askYesNo("Delete?", "Confirm", false);
        const std::string chosen =
            headless.chooseFile("Open", pm::HostPath::fromNative("/"), "*.pmr", false).native();
        // Runs inside the capture although neither expected text has a line for it: progress must
        // write nothing to stderr.
        headless.setProgress("step", 1, 2);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(yes);
        EXPECT_FALSE(no);
        EXPECT_EQ(chosen, "") << "nobody picks a file";
        EXPECT_EQ(written, row.expected) << (row.quiet ? "quiet" : "not quiet");
    }

    // Without an answerer installed, the program answers headless.
    EXPECT_NE(dynamic_cast<pm::HeadlessInteraction *>(&pm::userInteraction()), nullptr);
}
