#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

TEST(UserInteraction, RecordingAnswersDefaultsAndKeepsTexts)
{
    pm::RecordingInteraction recorder;
    pm::ScopedUserInteraction scope(recorder);
    pm::userInteraction().showMessage("Disk full", "Error", pm::MessageIcon::Error);
    EXPECT_TRUE(pm::userInteraction().askYesNo("Overwrite?", "Confirm", true));
    EXPECT_FALSE(pm::userInteraction().askYesNo("Delete?", "Confirm", false));
    EXPECT_TRUE(pm::userInteraction().chooseFile("Open", "/", "*.pmr", false).empty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Disk full");
    EXPECT_EQ(recorder.messages[0].caption, "Error");
    ASSERT_EQ(recorder.questions.size(), 2u);
    EXPECT_EQ(recorder.questions[1].text, "Delete?");
}

TEST(UserInteraction, CancelFromAGivenPoll)
{
    pm::RecordingInteraction recorder;
    recorder.cancelAfterPolls = 2;
    EXPECT_FALSE(recorder.isCancelled());
    EXPECT_FALSE(recorder.isCancelled());
    EXPECT_TRUE(recorder.isCancelled());
    EXPECT_TRUE(recorder.isCancelled());
}

TEST(UserInteraction, ScopeRestoresThePreviousAnswerer)
{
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
