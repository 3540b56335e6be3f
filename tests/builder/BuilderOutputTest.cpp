/*
 * Checks that a builder formats warnings, errors and new segments as log lines, in the order of
 * the calls, while it counts them and remembers the created files.
 */
#include "tests/support/RecordingBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pm::test::RecordingBuilder;

TEST(BuilderOutput, WarningsErrorsAndSegmentsAreCountedAndFormatted)
{
    RecordingBuilder builder;
    builder.Warning("Skipped duplicate file.", 7500);
    builder.Error("File not found.", 2057);
    builder.Error("Could not read file: /tmp/x", 2052);
    // The totals in this text are only words: the line is logged as given, and the counters must
    // still read 1 and 2 afterwards.
    builder.AddSummaryLine("Build failed - 2 Error(s), 1 Warning(s)");
    builder.AddSegmentCreated("setup.1");
    const std::vector<std::string> expected = {
        "Warning 7500: Skipped duplicate file.",
        "Error 2057: File not found.",
        "Error 2052: Could not read file: /tmp/x",
        "Build failed - 2 Error(s), 1 Warning(s)",
        "> Setup segment created: setup.1",
    };
    EXPECT_EQ(builder.lines, expected);
    EXPECT_EQ(builder.GetWarningCount(), 1);
    EXPECT_EQ(builder.GetErrorCount(), 2);
    EXPECT_EQ(builder.GetCreatedFiles(), std::vector<std::string>{"setup.1"});
    EXPECT_FALSE(builder.IsCancelled());
}

} // namespace
