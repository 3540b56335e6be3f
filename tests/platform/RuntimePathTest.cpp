#include "platform/RuntimePath.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// A text never stands for a path the runtime reads: a record's path field is
// made of a host path or of the project's path, and the archive's runtime
// form writes only what runtimePathOf made.
static_assert(!std::is_constructible_v<pm::RuntimePath, std::string>);
static_assert(!std::is_constructible_v<pm::RuntimePath, std::string, std::string>);
static_assert(!std::is_constructible_v<pm::RuntimePathField, std::string>);
static_assert(!std::is_constructible_v<pm::RuntimePathField, const char *>);
static_assert(std::is_constructible_v<pm::RuntimePathField, pm::HostPath>);
static_assert(std::is_constructible_v<pm::RuntimePathField, pm::StoredPath>);

using pm::HostPath;
using pm::runtimePathOf;

// A host path crosses into the form the setup's runtime reads in one way:
// every "/" becomes "\", a path written on Windows keeps its own text, and the
// name the runtime takes is the part after the last backslash.
TEST(RuntimePath, AHostPathTakesTheWindowsFormAndItsNameIsThePartAfterTheLastBackslash)
{
    const struct
    {
        HostPath host;
        const char *text;
        const char *name;
    } rows[] = {
        {HostPath::fromNative("/data/Includes/Plugins/Tools/MyPlug.lmd"),
         "\\data\\Includes\\Plugins\\Tools\\MyPlug.lmd", "MyPlug.lmd"},
        {HostPath::fromNative("/tmp/build/BWIMG1.JPG"), "\\tmp\\build\\BWIMG1.JPG", "BWIMG1.JPG"},
        // A script the build made has a name and no folder.
        {HostPath::fromNative("Constant Definitions"), "Constant Definitions",
         "Constant Definitions"},
        {HostPath::fromNative("Tools/MyPlug.lmd"), "Tools\\MyPlug.lmd", "MyPlug.lmd"},
        {HostPath::unreachable("C:\\redist/vc.exe"), "C:\\redist\\vc.exe", "vc.exe"},
        {HostPath::unreachable("\\\\server\\share\\a.txt"), "\\\\server\\share\\a.txt", "a.txt"},
        {HostPath(), "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.host.native());
        const pm::RuntimePath path = runtimePathOf(row.host);
        EXPECT_EQ(path.text(), row.text);
        EXPECT_EQ(path.fileName(), row.name);
        EXPECT_EQ(path.text().find('/'), std::string::npos);
        EXPECT_EQ(path.nameFault(), "");
    }
}

// What Windows cannot hold is judged on the name alone: the folders of this
// machine are only read by the runtime. A "\\" in a host name would be read
// there as two names.
TEST(RuntimePath, WhatWindowsCannotHoldOfTheNameIsKeptWithThePath)
{
    const struct
    {
        const char *host;
        const char *fault;
    } rows[] = {
        {"/a:b/nul/ok.txt", ""},
        {"/files/aux.txt", "its name \"aux.txt\" is the name of a Windows device (AUX)"},
        {"/files/a\\b.txt", "its name \"a\\b.txt\" holds \"\\\", which Windows does not allow "
                            "in a name"},
        {"/files/q?.txt", "its name \"q?.txt\" holds \"?\", which Windows does not allow in a "
                          "name"},
        {"/files/trail.", "its name \"trail.\" ends in a dot, which Windows takes off the name"},
        {"/files/", "it names a folder, not a file"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.host);
        EXPECT_EQ(runtimePathOf(HostPath::fromNative(row.host)).nameFault(), row.fault);
    }
    // The runtime's name of a host name with a "\\" is its last part.
    EXPECT_EQ(runtimePathOf(HostPath::fromNative("/files/a\\b.txt")).fileName(), "b.txt");
}

} // namespace
