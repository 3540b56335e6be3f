/*
 * Checks how command-line words become build settings, how those settings reach the application
 * object, and how a build result becomes a process status.
 */
#include "app/CommandLine.h"
#include "project/shell/DesignApplication.h"

#include <gtest/gtest.h>

TEST(CommandLine, ExitStatusIsLowByteButNeverZeroForFailure)
{
    // A status holds one byte: -3 gives 253 and 2001 gives 2001 - 7 * 256 = 209. The low byte of
    // 256 and -256 is 0, which would read as success, so 1 is expected.
    const struct
    {
        int result;
        int status;
    } rows[] = {
        {0, 0}, {-3, 253}, {-4, 252}, {-5, 251}, {1000, 232}, {256, 1}, {-256, 1}, {2001, 209},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::exitStatusFor(row.result), row.status) << "result " << row.result;
}

TEST(CommandLine, BuildSwitchesAreReadOnlyInUnattendedMode)
{
    const auto cl = pm::parseCommandLine(
        {"p.pmr", "/build", "/CONFIG:Release", "/STDOUT", "/LOG:out.txt", "/CONST:c.xml"});
    EXPECT_TRUE(cl.build);
    EXPECT_EQ(cl.projectFile, "p.pmr");
    EXPECT_EQ(cl.configName, "Release");
    EXPECT_TRUE(cl.toStdout);
    EXPECT_EQ(cl.logFile, "out.txt");
    EXPECT_EQ(cl.constantsFile, "c.xml");

    pm::HeadlessApplication app;
    pm::applyCommandLine(cl, app);
    EXPECT_TRUE(app.m_unattended);
    EXPECT_TRUE(app.m_standardOutput);
    EXPECT_TRUE(app.IsLogging());
    EXPECT_EQ(app.m_logFile, "out.txt");
    EXPECT_EQ(app.m_constantsFile, "c.xml");
    EXPECT_EQ(app.m_configName, "Release");

    // Without /BUILD the other switches are dropped. The same app is reused on purpose: its flags
    // are still set from the first call, so applying this line must clear them.
    const auto interactive = pm::parseCommandLine({"p.pmr", "/CONFIG:Release", "/STDOUT"});
    pm::applyCommandLine(interactive, app);
    EXPECT_FALSE(app.m_unattended);
    EXPECT_FALSE(app.m_standardOutput);
    EXPECT_FALSE(app.IsLogging());
    EXPECT_FALSE(interactive.build);
    EXPECT_TRUE(interactive.configName.empty());
    EXPECT_FALSE(interactive.toStdout);
}

TEST(CommandLine, StdoutSwitchIsExactAndRegistryInitAnywhere)
{
    EXPECT_FALSE(pm::parseCommandLine({"p.pmr", "/BUILD", "/stdout"}).toStdout);
    EXPECT_TRUE(pm::parseCommandLine({"p.pmr", "/BUILD", "/RegistryInit"}).registryInit);
}
