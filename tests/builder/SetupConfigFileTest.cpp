/*
 * Exercises pm::CreateSetupConfigFile, the build step that writes BWDATA.DAT from a build context,
 * from its return code to the bytes on disk. A test fills the context held by a recording builder,
 * gives that builder a fixed clock and runs the step, then compares the returned code, the
 * recorded lines and either the file's existence or its records read back. Code 0 goes with a
 * written file, 3011 with a name the setup could not create and 3010 with a file that cannot be
 * opened. Most cases are table rows run in a loop, each with a new builder, so no message or list
 * entry leaks from one row into the next.
 */
#include "builder/BuildSteps.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "foundation/text/ArchiveWindows1252.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/MemoryFile.h"
#include "project/resources/CImageInfoList.h"
#include "project/content/CProjectData.h"
#include "project/settings/CDependencyFile.h"
#include "project/settings/CSetupDependency.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVar.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"
#include "project/scripts/CGlobalIncludeLuaFile.h"
#include "project/plugins/CActionPluginInfo.h"
#include "tests/builder/BuildTestSupport.h"
#include "tests/support/RecordingBuilder.h"
#include "tests/support/SetupConfigRecords.h"
#include "tests/support/HexBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using pm::test::RecordingBuilder;

// A round trip: one recognisable entry goes into several lists of the build copy, the file is
// written, and the same entries are looked for after reading. A list written out of order or left
// out shifts what follows it, so a later size or text check fails even where the writer itself
// reported success.
TEST(SetupConfigFile, ItemsFollowInTheRuntimesOrderWithWindowsPathsAndTheBuildTime)
{
    pm::test::TempDir dir;
    RecordingBuilder builder;
    pm::ProjectContent &copy = builder.Context().project;
    pm::BuildOutputs &outputs = builder.Context().outputs;
    CSetupFileDataList &archive = copy.m_ArchiveFiles;
    CSetupFileDataList &external = copy.m_ExternalFiles;
    archive.push_back(std::make_unique<CSetupFileData>());
    archive[0]->m_FullName = "/home/author/app/licence.txt";
    archive[0]->m_FileName = "licence.txt";
    archive[0]->m_Source = "/home/author/app";
    // The destination is typed with "/" on purpose: unlike the host paths around it, it must come
    // back from the file with its "/" unchanged, which shows that the slash conversion is applied
    // by field and not to the whole entry.
    archive[0]->m_Dest = "%AppFolder%/docs";
    external.push_back(std::make_unique<CSetupFileData>());
    external[0]->m_FullName = "/media/cd/extra.bin";
    external[0]->m_FileName = "extra.bin";
    copy.m_BeforeScreens.push_back(std::make_unique<CPMRScreenCustom>());
    copy.m_AfterScreens.push_back(std::make_unique<CPMRScreenCustom>());
    copy.m_Packages.push_back(std::make_unique<CPMRPackage>());
    copy.m_Packages[0]->m_ID = "Core";
    CImageInfoList &images = outputs.images;
    images.AddImage("/home/author/banner.jpg", 1);
    // The target lies in the temporary folder, whose path is not known beforehand. That is why the
    // check after reading compares GetTargetFileName() with "BWIMG1.JPG" and not the whole target
    // path.
    images.m_images[0]->m_target = dir.path() + "/BWIMG1.JPG";
    CProjectData &project = copy.m_ProjectData;
    project.m_PrimerFiles.push_back(std::make_unique<CPrimerFile>());
    project.m_PrimerFiles[0]->m_SourcePath = "/home/author/licence.txt";
    project.m_DependencyModules.push_back(std::make_unique<CSetupDependency>());
    project.m_DependencyModules[0]->m_SupportFiles.push_back(
        std::make_unique<CDependencyFile>("/opt/runtime/vc.dll"));
    // The support file's path is set in two places, by the constructor (m_File) and here
    // (m_DataPath). They are separate fields of the record and both are checked for backslashes
    // after reading, so converting just one of them fails the test.
    project.m_DependencyModules[0]->m_SupportFiles[0]->m_DataPath = "/opt/runtime/vc.dll";
    outputs.setupLanguages.push_back(std::make_unique<CPMRLanguageFile>());
    outputs.setupLanguages[0]->m_map.m_name = "English";
    // The clock must be set before the step runs, because the file ends with the build time. A
    // fixed value makes those bytes predictable: 1700000000 is 0x6553F100, which the expected tail
    // below spells out.
    const pm::FixedClock clock(1700000000);
    builder.SetClock(clock);
    // A failed step ends the test here, since the checks further down read the file it should have
    // written.
    ASSERT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")), 0);
    // RecordingBuilder also records the progress line, so exactly one line means that nothing was
    // warned about. The tables further down use RecordedMessages, where a run without complaints
    // is expected to leave no lines.
    EXPECT_EQ(builder.lines, std::vector<std::string>{"Creating setup configuration file..."});
    // The build copy keeps its host paths: later steps read the files by them.
    EXPECT_EQ(archive[0]->m_FullName, "/home/author/app/licence.txt");
    EXPECT_EQ(archive[0]->m_Source, "/home/author/app");
    EXPECT_EQ(images.m_images[0]->m_source, "/home/author/banner.jpg");
    EXPECT_EQ(images.m_images[0]->m_target, dir.path() + "/BWIMG1.JPG");
    EXPECT_EQ(project.m_PrimerFiles[0]->m_SourcePath, "/home/author/licence.txt");
    EXPECT_EQ(project.m_DependencyModules[0]->m_SupportFiles[0]->m_File, "/opt/runtime/vc.dll");

    // Read back item by item: every item must be where the runtime looks.
    const std::string bytes = pm::test::readBytes(dir.file("BWDATA.DAT"));
    // The reader fills one list for each kind of item and leaves the unread remainder in `rest`,
    // which is compared at the end. Surplus bytes therefore cannot go unnoticed: they would end up
    // in `rest` and differ from the expected tail.
    pm::test::SetupConfigRecords read;
    std::string error;
    ASSERT_TRUE(pm::test::readSetupConfig(bytes, read, error)) << error;
    const CSetupFileDataList &readArchive = read.archive;
    const CSetupFileDataList &readExternal = read.external;
    const CPMRScreenList &readBefore = read.before;
    const CPMRScreenList &readAfter = read.after;
    const CPMRPackageList &readPackages = read.packages;
    const CProjectData &readProject = read.project;
    const CImageInfoList &readImages = read.images;
    const CPMRLanguageFileList &readLanguages = read.languages;

    // The size checks before an index are ASSERT and not EXPECT, because reading element 0 of an
    // empty list would be undefined behaviour instead of a test failure.
    ASSERT_EQ(readArchive.size(), 1u);
    EXPECT_EQ(readArchive[0]->m_FullName, "\\home\\author\\app\\licence.txt");
    EXPECT_EQ(readArchive[0]->m_Source, "\\home\\author\\app");
    EXPECT_EQ(readArchive[0]->m_Dest, "%AppFolder%/docs") << "target paths stay as they are";
    ASSERT_EQ(readExternal.size(), 1u);
    EXPECT_EQ(readExternal[0]->m_FullName, "\\media\\cd\\extra.bin");
    EXPECT_EQ(readBefore.size(), 1u);
    EXPECT_EQ(readAfter.size(), 1u);
    ASSERT_EQ(readPackages.size(), 1u);
    EXPECT_EQ(readPackages[0]->m_ID, "Core");
    ASSERT_EQ(readProject.m_PrimerFiles.size(), 1u);
    EXPECT_EQ(readProject.m_PrimerFiles[0]->m_SourcePath, "\\home\\author\\licence.txt");
    ASSERT_EQ(readProject.m_DependencyModules.size(), 1u);
    ASSERT_EQ(readProject.m_DependencyModules[0]->m_SupportFiles.size(), 1u);
    EXPECT_EQ(readProject.m_DependencyModules[0]->m_SupportFiles[0]->m_File,
              "\\opt\\runtime\\vc.dll");
    EXPECT_EQ(readProject.m_DependencyModules[0]->m_SupportFiles[0]->m_DataPath,
              "\\opt\\runtime\\vc.dll");
    ASSERT_EQ(readImages.m_images.size(), 1u);
    EXPECT_EQ(readImages.m_images[0]->m_source, "\\home\\author\\banner.jpg");
    EXPECT_EQ(readImages.m_images[0]->GetTargetFileName(), "BWIMG1.JPG");
    ASSERT_EQ(readLanguages.size(), 1u);
    EXPECT_EQ(readLanguages[0]->m_map.m_name, "English");
    // Items 14 and 15: the marker and the build time, twice, closing the file.
    const std::string time = pm::test::fromHex("0A 00 00 80 00 F1 53 65 00 00 00 00");
    // Each half is twelve bytes: the four marker bytes 0A 00 00 80, then the time as eight bytes,
    // lowest first. 00 F1 53 65 00 00 00 00 reads as 0x6553F100, or 1700000000. Both sides go
    // through toHex so that a mismatch prints as readable hex.
    EXPECT_EQ(pm::test::toHex(read.rest), pm::test::toHex(time + time));

    // The same build copy gives the same bytes.
    ASSERT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("again.dat")), 0);
    // The clock is fixed, so the build time cannot differ between the two runs; what remains is
    // whether the first run changed the build copy. The comparison sits inside EXPECT_TRUE, so a
    // failure does not print two binary strings.
    EXPECT_TRUE(pm::test::readBytes(dir.file("again.dat")) == bytes);
}

// Writes the configuration file of a project whose one dependency module has
// `file` as its support file; the build's messages go to `builder`.
int writeWithSupportFile(const std::string &file, pm::test::RecordedMessages &builder)
{
    // The folder belongs to this call, so callers can judge the returned code and the lines in
    // `builder`, but not the written file. Each call also adds a module to the builder's context,
    // so a caller that expects messages about one file must pass a new builder.
    pm::test::TempDir dir;
    auto module = std::make_unique<CSetupDependency>();
    module->m_SupportFiles.push_back(std::make_unique<CDependencyFile>(file));
    builder.Context().project.m_ProjectData.m_DependencyModules.push_back(std::move(module));
    const pm::FixedClock clock(0);
    builder.SetClock(clock);
    return pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT"));
}

// Windows-1252 holds "é" but not "☃" or "中": a name the setup creates with
// such a character is an error naming the file (no "?" ever becomes a file
// name), any other text a warning naming the item.
TEST(SetupConfigFile, TextsTheSetupCannotHoldAreToldAndNamesEndTheBuild)
{
    // The texts are UTF-8, and messages count characters, not bytes: the snowman is the three
    // bytes E2 98 83 but is told as "1 character", U+2603. When adding texts, remember that a hex
    // escape swallows each hex digit after it, so a letter from a to f or a digit right behind one
    // needs a split literal.
    const std::string snowman = "snow\xE2\x98\x83.txt";
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87.txt";
    const std::string omega = "\xCE\xA9";
    const std::string source = "/home/author/app/";
    // A row changes one blank entry, then states the code and the exact lines. The code has to be
    // given separately here, because W7011 lines alone still mean 0 while a single E3011 means
    // 3011.
    const struct
    {
        const char *why;
        std::function<void(CSetupFileData &)> change;
        int result;
        std::vector<std::string> messages;
    } rows[] = {
        {"a file name the setup holds", [](CSetupFileData &e) {
             // "é" is the two bytes C3 A9 in UTF-8 and has a place in Windows-1252, so neither the
             // path nor the name draws a message. This is the control for the rows after it.
             e.m_FullName = "/home/author/app/caf\xC3\xA9.txt";
             e.m_FileName = "caf\xC3\xA9.txt";
         },
         0, {}},
        {"a file name with a snowman", [&](CSetupFileData &e) {
             // The same character gets two verdicts. In m_FullName, which is only recorded, it is
             // a W7011 and becomes "?"; in m_FileName, the name to be created, it is an E3011. The
             // warning quotes the path in its Windows form and shows the text back to the last
             // backslash, hence "\snow" in one line and "snow" in the other.
             e.m_FullName = source + snowman;
             e.m_FileName = snowman;
         },
         3011,
         {"W7011 File \"" + source + snowman + "\": 1 character of \"\\home\\author\\app\\"
              + snowman + "\" cannot be held in the setup's character set (Windows-1252) and was "
                          "written as \"?\": U+2603 after \"\\snow\".",
          "E3011 File \"" + source + snowman + "\": 1 character of \"" + snowman
              + "\" cannot be held in the setup's character set (Windows-1252), so the setup "
                "could not create a file or folder of that name: U+2603 after \"snow\"."}},
        // Names that look like names Windows-1252 holds: the character is
        // named by its code.
        {"a decomposed \"caf\xC3\xA9.txt\"", [&](CSetupFileData &e) {
             // Here "é" is written as a plain "e" followed by the combining accent U+0301 (bytes
             // CC 81). The two forms look the same on screen, but the accent alone has no place in
             // Windows-1252, and nothing joins the pair first, so the name is refused.
             e.m_FullName = source + "cafe\xCC\x81.txt";
             e.m_FileName = "cafe\xCC\x81.txt";
         },
         3011,
         {"W7011 File \"" + source + "cafe\xCC\x81.txt\": 1 character of \"\\home\\author\\app"
          "\\cafe\xCC\x81.txt\" cannot be held in the setup's character set (Windows-1252) and "
          "was written as \"?\": U+0301 after \"\\cafe\".",
          "E3011 File \"" + source + "cafe\xCC\x81.txt\": 1 character of \"cafe\xCC\x81.txt\" "
          "cannot be held in the setup's character set (Windows-1252), so the setup could not "
          "create a file or folder of that name: U+0301 after \"cafe\"."}},
        {"a control character that shows nothing", [&](CSetupFileData &e) {
             // U+0080 (bytes C2 80) is a control character. Windows-1252 uses the byte 0x80 for
             // the euro sign, so copying the number across would silently give another character;
             // it has to be reported as one that cannot be held.
             e.m_FullName = source + "x\xC2\x80.txt";
             e.m_FileName = "x\xC2\x80.txt";
         },
         3011,
         {"W7011 File \"" + source + "x\xC2\x80.txt\": 1 character of \"\\home\\author\\app"
          "\\x\xC2\x80.txt\" cannot be held in the setup's character set (Windows-1252) and "
          "was written as \"?\": U+0080 after \"\\x\".",
          "E3011 File \"" + source + "x\xC2\x80.txt\": 1 character of \"x\xC2\x80.txt\" "
          "cannot be held in the setup's character set (Windows-1252), so the setup could not "
          "create a file or folder of that name: U+0080 after \"x\"."}},
        // The setup creates "readme.txt"; the folder it came from on this
        // machine is only recorded.
        {"a source folder outside Windows-1252", [&](CSetupFileData &e) {
             // Two recorded texts hold the omega, so two warnings are expected, first for
             // m_FullName and then for m_Source, each quoting its own text. m_FileName is plain
             // ASCII, so nothing that must be created is affected and the code stays 0.
             e.m_FullName = "/home/author/files " + omega + "/readme.txt";
             e.m_Source = "/home/author/files " + omega;
             e.m_FileName = "readme.txt";
         },
         0,
         {"W7011 File \"/home/author/files " + omega + "/readme.txt\": 1 character of "
          "\"\\home\\author\\files " + omega + "\\readme.txt\" cannot be held in the setup's "
          "character set (Windows-1252) and was written as \"?\": U+03A9 after "
          "\"\\files \".",
          "W7011 File \"/home/author/files " + omega + "/readme.txt\": 1 character of "
          "\"\\home\\author\\files " + omega + "\" cannot be held in the setup's character "
          "set (Windows-1252) and was written as \"?\": U+03A9 after \"\\files \"."}},
        {"a destination folder in Chinese", [&](CSetupFileData &e) {
             e.m_FullName = source + "a.txt";
             e.m_FileName = "a.txt";
             // The destination is created on the target machine, so its bad characters give an
             // error and no extra warning for the same text. Both are listed in one line: U+4E2D
             // comes after "\", and U+6587 after "\?", because the character before it is already
             // shown as its replacement.
             e.m_Dest = "%AppFolder%\\" + chinese;
         },
         3011,
         {"E3011 File \"" + source + "a.txt\": 2 characters of \"%AppFolder%\\" + chinese
              + "\" cannot be held in the setup's character set (Windows-1252), so the setup "
                "could not create a file or folder of that name: U+4E2D after \"\\\", U+6587 "
                "after \"\\?\"."}},
        {"a description with a snowman", [&](CSetupFileData &e) {
             e.m_FullName = source + "a.txt";
             e.m_FileName = "a.txt";
             // One text holds both kinds of character: "é" passes and only the snowman is counted.
             // A description never becomes a file name, so replacing the character is acceptable
             // and the build goes on.
             e.m_Desc = "Caf\xC3\xA9 \xE2\x98\x83";
         },
         0,
         {"W7011 File \"" + source + "a.txt\": 1 character of \"Caf\xC3\xA9 \xE2\x98\x83\" "
          "cannot be held in the setup's character set (Windows-1252) and was written as \"?\": "
          "U+2603 after \"Caf\xC3\xA9 \"."}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        CSetupFileDataList &archive = builder.Context().project.m_ArchiveFiles;
        archive.push_back(std::make_unique<CSetupFileData>());
        // The entry is already in the list when the row changes it, and fields the row does not
        // set stay as constructed. That is why rows without m_Source expect no message about a
        // source folder.
        row.change(*archive[0]);
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")),
                  row.result);
        // Whole lists are compared, so the order of the messages and the absence of others are
        // part of what is tested.
        EXPECT_EQ(builder.lines, row.messages);
    }

    // A support file is extracted under its own name: only that name must be
    // held, its folder on this machine is recorded.
    const struct
    {
        std::string file;
        int result;
        // Only the start of the line is given, code and kind of item; the file's path is added
        // when it is compared. The W or E is enough to tell a recorded folder from a refused name.
        const char *told;
    } support[] = {
        {"/opt/" + omega + "/vc.dll", 0, "W7011 Dependency file \""},
        {"/opt/runtime/" + omega + ".dll", 3011, "E3011 Dependency file \""},
    };
    for (const auto &row : support) {
        SCOPED_TRACE(row.file);
        pm::test::RecordedMessages builder;
        EXPECT_EQ(writeWithSupportFile(row.file, builder), row.result);
        // This must hold before lines[0] is read. It also shows that the refused name gives one
        // error and not a warning beside it.
        ASSERT_EQ(builder.lines.size(), 1u) << ::testing::PrintToString(builder.lines);
        // rfind with position 0 can match at index 0 and nowhere else, so the result is 0 when the
        // line starts with the expected text and npos otherwise.
        EXPECT_EQ(builder.lines[0].rfind(row.told + row.file + "\"", 0), 0u) << builder.lines[0];
    }
}

// A name of this machine may hold what Windows refuses or changes: a file's
// own name, a folder a folder reference's sub-folders add to its destination
// and a support file's name end the build with the file and the reason, and
// no configuration file is written. The author's destination folder, with its
// variables, drive and separators, is written as it stands.
TEST(SetupConfigFile, NamesWindowsCannotCreateEndTheBuildWithTheirReason)
{
    const std::string src = "/home/author/app/";
    const std::string cannot = ", so the setup could not create a ";
    // The wording for a typed folder that ends in a space or in several dots. One final dot is
    // accepted in such folders, so "Acme Inc." passes while "Tools.." and "Sub " get this text.
    const std::string through =
        ": Windows makes the folder without it, but a path through the folder loses only a "
        "single final dot";
    // There is no result column: the loop expects 0 for an empty message list and 3011 otherwise.
    // That works because each message in this table is an error; a row that expects just a warning
    // would need a column of its own, as in the table of the test before.
    const struct
    {
        const char *why;
        std::function<void(CSetupFileData &)> change;
        std::vector<std::string> messages;
    } rows[] = {
        {"names Windows takes", [&](CSetupFileData &e) {
             // Near misses that must pass. "CONSOLE.a.b txt" begins with a device name but its
             // part before the first dot is not one, a space inside a name is allowed, and the ":"
             // of "C:" is a drive. The folder "x" is listed both in the destination and in
             // m_DestSubFolders.
             e.m_FullName = src + "x/con1.txt";
             e.m_Source = src + "x/";
             e.m_FileName = "CONSOLE.a.b txt";
             e.m_Dest = "C:\\Program Files\\%ProductName%\\x";
             e.m_DestSubFolders = {"x"};
         },
         {}},
        {"the folders of the author's destination before its last variable are its value's",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             // "CON" would be refused elsewhere, but here it stands before the last variable, so
             // it is not judged. Checking starts with the piece that holds that variable,
             // "a%Sub%", and goes on with "ok"; neither has a fault.
             e.m_Dest = "C:\\CON\\a%Sub%\\ok";
         },
         {}},
        {"the folders of the author's destination after its last variable",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             // Nine pieces follow the variable and five are told. "CON" and "nul ." are devices,
             // the second once its final dot and space are taken off; "a:b" holds a colon; "..."
             // has nothing left after trimming; "x " ends in a space. "." and ".." are steps in
             // the path, and "trail." and "Acme Inc." have a single final dot, so these four pass.
             e.m_Dest = "%AppFolder%\\CON\\a:b\\.\\..\\trail.\\...\\nul .\\Acme Inc.\\x ";
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"CON\" is the name of a Windows device "
          "(CON)" + cannot + "folder of that name.",
          "E3011 File \"" + src + "a.txt\": its folder \"a:b\" holds \":\", which Windows does not "
          "allow in a name" + cannot + "folder of that name.",
          "E3011 File \"" + src + "a.txt\": its folder \"...\" is only dots and spaces, which "
          "Windows takes off the end of a name, leaving none" + cannot + "folder of that name.",
          "E3011 File \"" + src + "a.txt\": its folder \"nul .\" is the name of a Windows device "
          "(NUL)" + cannot + "folder of that name.",
          "E3011 File \"" + src + "a.txt\": its folder \"x \" ends in \" \"" + through + cannot +
          "folder of that name."}},
        {"a folder ending in a space inside a destination",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             e.m_Dest = "%AppFolder%\\Sub \\x";
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"Sub \" ends in \" \"" + through +
          cannot + "folder of that name."}},
        {"a folder ending in two dots inside a destination",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             e.m_Dest = "%AppFolder%\\Tools..\\x";
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"Tools..\" ends in \"..\"" + through +
          cannot + "folder of that name."}},
        {"a space typed after the destination's last variable",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             // The space is typed by the author but belongs to the same piece as the variable. The
             // piece is judged and quoted whole, "%ProductName% ", so text beside a variable is
             // covered although the variable's value is unknown.
             e.m_Dest = "%AppFolder%\\%ProductName% \\x";
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"%ProductName% \" ends in \" \"" +
          through + cannot + "folder of that name."}},
        {"folders of company names, each ending in a dot",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             e.m_Dest = "%ProgramFilesFolder%\\Acme Inc.\\Smith & Sons, Ltd.\\Co.\\bin";
         },
         {}},
        {"a character Windows refuses typed beside the destination's last variable",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             // Counterpart of the earlier "C:\CON\a%Sub%\ok" row: "CON" is again left alone, but
             // the colon in "a:b%Sub%" is typed in the very piece that holds the last variable,
             // and no value could remove it.
             e.m_Dest = "C:\\CON\\a:b%Sub%\\ok";
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"a:b%Sub%\" holds \":\", which Windows "
          "does not allow in a name" + cannot + "folder of that name."}},
        {"a drive after a variable", [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             // A colon right behind a variable that starts the path is read as a drive, as in
             // "D:", and not as a character in a folder name.
             e.m_Dest = "%Drive%:\\Apps";
         },
         {}},
        {"a wildcard in a folder of a destination without a variable",
         [&](CSetupFileData &e) {
             e.m_FullName = src + "a.txt";
             e.m_FileName = "a.txt";
             // With no variable the whole path is known, so each folder after the drive is judged.
             // "D:" passes as a drive, "Apps" is fine, and "a?b" is told.
             e.m_Dest = "D:\\Apps\\a?b";
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"a?b\" holds \"?\", which Windows does not "
          "allow in a name" + cannot + "folder of that name."}},
        {"a device as the file's name", [&](CSetupFileData &e) {
             e.m_FullName = src + "CON";
             e.m_FileName = "CON";
         },
         {"E3011 File \"" + src + "CON\": its name \"CON\" is the name of a Windows device "
          "(CON)" + cannot + "file of that name."}},
        {"a backslash in the file's name", [&](CSetupFileData &e) {
             e.m_FullName = src + "back\\slash.txt";
             // A file name on the building machine may hold a backslash, but Windows would take it
             // for a separator. The check runs on m_FileName as it stands and does not cut it at
             // the backslash.
             e.m_FileName = "back\\slash.txt";
         },
         {"E3011 File \"" + src + "back\\slash.txt\": its name \"back\\slash.txt\" holds "
          "\"\\\", which Windows does not allow in a name" + cannot + "file of that name."}},
        {"a newline in the file's name, told on one line", [&](CSetupFileData &e) {
             // The message must stay on one line, so the newline is written out as the four
             // visible characters \x0A, both in the path and in the name. In the expected text the
             // doubled backslash keeps the compiler from reading it as an escape.
             e.m_FullName = src + "new\nline";
             e.m_FileName = "new\nline";
         },
         {"E3011 File \"" + src + "new\\x0Aline\": its name \"new\\x0Aline\" holds the "
          "control character 0x0A, which Windows does not allow in a name" + cannot +
          "file of that name."}},
        {"folders of a reference, each told", [&](CSetupFileData &e) {
             e.m_FullName = src + "a:b/ok/sub /trail ";
             e.m_Source = src + "a:b/ok/sub /";
             e.m_FileName = "trail ";
             e.m_Dest = "%AppFolder%\\a:b\\ok\\sub \\";
             // The same folders stand in m_Dest and in m_DestSubFolders, yet each bad one is told
             // once. The wording tells which check spoke: "sub " gets "ends in a space, which
             // Windows takes off the name", used for names found on this machine, and not the
             // longer text used for folders the author typed.
             e.m_DestSubFolders = {"a:b", "ok", "sub "};
         },
         {"E3011 File \"" + src + "a:b/ok/sub /trail \": its folder \"a:b\" holds \":\", "
          "which Windows does not allow in a name" + cannot + "folder of that name.",
          "E3011 File \"" + src + "a:b/ok/sub /trail \": its folder \"sub \" ends in a "
          "space, which Windows takes off the name" + cannot + "folder of that name.",
          "E3011 File \"" + src + "a:b/ok/sub /trail \": its name \"trail \" ends in a "
          "space, which Windows takes off the name" + cannot + "file of that name."}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Each row runs against both file lists and must give the same lines, so a check wired to
        // just one of them fails. The row's function is called twice, each time on a new entry,
        // and must not rely on anything left from the first call.
        for (const bool external : {false, true}) {
            SCOPED_TRACE(external ? "an external file" : "an archive file");
            pm::test::TempDir dir;
            pm::test::RecordedMessages builder;
            pm::ProjectContent &copy = builder.Context().project;
            CSetupFileDataList &list = external ? copy.m_ExternalFiles : copy.m_ArchiveFiles;
            list.push_back(std::make_unique<CSetupFileData>());
            row.change(*list[0]);
            const pm::FixedClock clock(0);
            builder.SetClock(clock);
            const std::string path = dir.file("BWDATA.DAT");
            EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, path),
                      row.messages.empty() ? 0 : 3011);
            EXPECT_EQ(builder.lines, row.messages);
            // The file's existence is tied to the result: an error must leave nothing at this
            // path, which also means that names are judged before the file is opened or that a
            // started file is removed.
            EXPECT_EQ(std::filesystem::exists(dir.file("BWDATA.DAT")), row.messages.empty());
        }
    }

    // A destination is told once, with the first file in it.
    {
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        CSetupFileDataList &archive = builder.Context().project.m_ArchiveFiles;
        // Both entries have the same faulty destination. One line naming "a.txt" is expected, so
        // messages about a typed folder are merged across files, and the order of the list decides
        // which file is named.
        for (const char *name : {"a.txt", "b.txt"}) {
            archive.push_back(std::make_unique<CSetupFileData>());
            archive.back()->m_FullName = src + name;
            archive.back()->m_FileName = name;
            archive.back()->m_Dest = "%AppFolder%\\a?b";
        }
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")),
                  3011);
        EXPECT_EQ(builder.lines,
                  std::vector<std::string>{"E3011 File \"" + src + "a.txt\": its folder \"a?b\" "
                                           "holds \"?\", which Windows does not allow in a name" +
                                           cannot + "folder of that name."});
    }

    // A folder is told once, with the first file found in it.
    {
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        CSetupFileDataList &archive = builder.Context().project.m_ArchiveFiles;
        for (const char *path : {"nul/a.txt", "nul/b.txt", "nul/deeper/c.txt"}) {
            archive.push_back(std::make_unique<CSetupFileData>());
            CSetupFileData &e = *archive.back();
            e.m_FullName = src + path;
            // The path is cut behind its last "/": "nul/deeper/c.txt" gives a source ending in
            // "nul/deeper/" and the name "c.txt". The source keeps its final slash, which the
            // ends_with test below relies on.
            e.m_Source = e.m_FullName.substr(0, e.m_FullName.rfind('/') + 1);
            e.m_FileName = e.m_FullName.substr(e.m_FullName.rfind('/') + 1);
            // All three files lie under "nul", the third one level deeper with "deeper" added
            // after it. One message is expected in total, so a faulty folder is remembered as a
            // place in the tree and is not told again for files in its sub-folders.
            e.m_DestSubFolders = {"nul"};
            if (e.m_Source.ends_with("deeper/"))
                e.m_DestSubFolders.push_back("deeper");
        }
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")),
                  3011);
        EXPECT_EQ(builder.lines,
                  std::vector<std::string>{"E3011 File \"" + src + "nul/a.txt\": its folder "
                                           "\"nul\" is the name of a Windows device (NUL)" +
                                           cannot + "folder of that name."});
    }

    // A support file is extracted under the name after its last separator.
    const struct
    {
        std::string file;
        std::vector<std::string> messages;
    } support[] = {
        {"/opt/a:b/vc.dll", {}},
        {"C:\\redist\\vc_redist.x64.exe", {}},
        {"/opt/runtime/aux.dll",
         {"E3011 Dependency file \"/opt/runtime/aux.dll\": its name \"aux.dll\" is the name "
          "of a Windows device (AUX)" + cannot + "file of that name."}},
    };
    for (const auto &row : support) {
        SCOPED_TRACE(row.file);
        pm::test::RecordedMessages builder;
        EXPECT_EQ(writeWithSupportFile(row.file, builder), row.messages.empty() ? 0 : 3011);
        EXPECT_EQ(builder.lines, row.messages);
    }
}

// One Windows folder cannot hold a file and a folder whose names differ only
// in case: a file "data" beside a folder "Data" made on one machine ends the
// build naming both, as names Windows cannot create do. Two folders of one
// name are one folder, which takes the files of both ("bin" and "Bin" of two
// folder references); two files that differ only in case are the file
// lists' own warning; a file and a folder made under other conditions never
// stand side by side. An entry without a file name ends the build too.
TEST(SetupConfigFile, NamesOneWindowsFolderCannotHoldSideBySideEndTheBuild)
{
    const std::string src = "/home/author/ref/";
    const std::string cannot = ", so the setup could not create a ";
    // The text opens with the closing quote of the folder's path, so the rows leave that quote
    // out. Rows where final dots or spaces matter as well spell the message in full, since its
    // reason then differs.
    const std::string one = "\" beside it are one name to Windows, which does not tell case apart";
    // A file found by the folder reference of `root` to "%AppFolder%".
    struct Found
    {
        std::string path;
        std::string dest = "%AppFolder%";
        std::string root = "/home/author/ref/";
        // Conditions decide whether a file and a folder can meet. With "Docs" made under A and
        // under B, a file "docs" under C passes but one under B is refused, so each condition a
        // folder is made under counts, not just the first. Left empty, as in most rows, file and
        // folder do meet.
        std::string condition = {};
    };
    const struct
    {
        const char *why;
        std::vector<Found> files;
        // The reason names what makes the two names one. "data" and "Data" differ in case; "Docs"
        // and "Docs." differ in the final dot; "DOCS." against "Docs" needs both reasons and is
        // also refused for its own dot, giving two lines. "a/b" against "a/B/x.txt" shows that
        // names are compared within their parent folder.
        std::vector<std::string> messages;
    } rows[] = {
        {"a file beside a folder of its name in another case",
         {{"Data/x.txt"}, {"Data/y.txt"}, {"data"}},
         {"E3011 File \"" + src + "data\": its name \"data\" and the folder \"" + src + "Data" +
          one + cannot + "file of that name."}},
        {"two folders that differ only in case are one folder",
         {{"Sub/a.txt"}, {"Sub/b.txt"}, {"sub/c.txt"}, {"sub/d.txt"}}, {}},
        {"the folders \"bin\" and \"Bin\" of two folder references",
         {{"bin/a.dll", "%AppFolder%", "/home/author/one/"},
          {"Bin/b.dll", "%AppFolder%", "/home/author/two/"}},
         {}},
        {"a file beside a folder of its name under other conditions",
         {{"Data/x.txt", "%AppFolder%", src, "IsWin64()"},
          {"data", "%AppFolder%", src, "not IsWin64()"}},
         {}},
        {"a file beside a typed folder of its name under other conditions",
         {{"x.txt", "%AppFolder%\\Docs", src, "A"}, {"y.txt", "%AppFolder%\\Docs", src, "B"},
          {"docs", "%AppFolder%", src, "C"}},
         {}},
        {"a file beside a typed folder that one of two conditions makes",
         {{"x.txt", "%AppFolder%\\Docs", src, "A"}, {"y.txt", "%AppFolder%\\Docs", src, "B"},
          {"docs", "%AppFolder%", src, "B"}},
         {"E3011 File \"" + src + "docs\": its name \"docs\" and the folder \"%AppFolder%\\Docs" +
          one + cannot + "file of that name."}},
        {"deeper down, beside a file",
         {{"a/B/x.txt"}, {"a/b"}},
         {"E3011 File \"" + src + "a/b\": its name \"b\" and the folder \"" + src + "a/B" +
          one + cannot + "file of that name."}},
        {"letters beyond ASCII that Windows-1252 cases",
         {{"\xC3\x89t\xC3\xA9/x.txt"}, {"\xC3\xA9t\xC3\xA9"}},
         {"E3011 File \"" + src + "\xC3\xA9t\xC3\xA9\": its name \"\xC3\xA9t\xC3\xA9\" and the "
          "folder \"" + src + "\xC3\x89t\xC3\xA9" + one + cannot + "file of that name."}},
        {"a file beside a folder of another destination",
         {{"Data/x.txt"}, {"data", "%AppFolder%\\Docs"}},
         {}},
        {"a file and a folder of two typed destinations",
         {{"docs"}, {"x.txt", "%AppFolder%\\Docs"}},
         {"E3011 File \"" + src + "x.txt\": its folder \"Docs\" and the file \"" + src + "docs" +
          one + cannot + "folder of that name."}},
        {"a typed folder first, then a file of its name",
         {{"x.txt", "%AppFolder%\\Docs\\"}, {"docs.txt"}, {"DOCS."}},
         {"E3011 File \"" + src + "DOCS.\": its name \"DOCS.\" ends in a dot, which Windows "
          "takes off the name" + cannot + "file of that name.",
          "E3011 File \"" + src + "DOCS.\": its name \"DOCS.\" and the folder \"%AppFolder%\\Docs"
          "\" beside it are one name to Windows, which does not tell case apart and takes the "
          "dots and spaces that end a name off it" + cannot + "file of that name."}},
        {"a typed folder with a final dot beside a file of its name",
         {{"x.txt", "%AppFolder%\\Docs.\\"}, {"Docs"}},
         {"E3011 File \"" + src + "Docs\": its name \"Docs\" and the folder \"%AppFolder%\\Docs."
          "\" beside it are one name to Windows, which takes the dots and spaces that end a name "
          "off it" + cannot + "file of that name."}},
        {"a file beside the uninstaller's folder", {{"uninstall"}},
         {"E3011 File \"" + src + "uninstall\": its name \"uninstall\" and the uninstaller's "
          "folder \"%AppFolder%\\Uninstall" + one + cannot + "file of that name."}},
        {"two spellings of a typed folder are the author's one folder",
         {{"x.txt", "%AppFolder%\\Docs"}, {"y.txt", "%AppFolder%\\.\\DOCS"}}, {}},
        {"a typed folder and a referenced folder of one name",
         {{"Data/x.txt"}, {"y.txt", "%AppFolder%\\data"}}, {}},
        {"two files that differ only in case", {{"readme.txt"}, {"README.TXT"}}, {}},
        {"one folder, many files", {{"Data/x.txt"}, {"Data/y.txt"}, {"other"}}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        // No row sets up an uninstaller, yet the row with the file "uninstall" expects a clash
        // with "%AppFolder%\Uninstall". That folder comes from the context as the new builder
        // supplies it, so a change of that default breaks the row.
        pm::test::RecordedMessages builder;
        CSetupFileDataList &archive = builder.Context().project.m_ArchiveFiles;
        for (const Found &found : row.files) {
            archive.push_back(std::make_unique<CSetupFileData>());
            CSetupFileData &e = *archive.back();
            // `root` must end in "/", because it is joined to the path without a separator and its
            // length is later used to cut the source folder.
            e.m_FullName = found.root + found.path;
            e.m_Source = e.m_FullName.substr(0, e.m_FullName.rfind('/') + 1);
            e.m_FileName = e.m_FullName.substr(e.m_FullName.rfind('/') + 1);
            e.m_Dest = found.dest;
            e.m_RTCond = found.condition;
            // The folders between the reference's folder and the file, as
            // the expansion adds them to the destination.
            std::string below = e.m_Source.substr(found.root.size());
            // For "a/B/x.txt", `below` starts as "a/B/". The first round adds "a", giving
            // "%AppFolder%\a", and leaves "B/"; the second adds "B", giving "%AppFolder%\a\B", and
            // leaves nothing, which ends the loop. Each round removes one slash, so it cannot run
            // on.
            for (std::size_t slash; (slash = below.find('/')) != std::string::npos;) {
                e.m_DestSubFolders.push_back(below.substr(0, slash));
                e.m_Dest += "\\" + below.substr(0, slash);
                below.erase(0, slash + 1);
            }
            // Only an expanded destination gets the final backslash, here "%AppFolder%\a\B\". A
            // file directly in the reference's folder keeps `dest` exactly as the row wrote it,
            // which the rows with typed folders depend on.
            if (!e.m_DestSubFolders.empty())
                e.m_Dest += "\\";
        }
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")),
                  row.messages.empty() ? 0 : 3011);
        // For a clash there is one line, about the item named first in it. With "docs" listed
        // before a file in "%AppFolder%\Docs" the folder is blamed, and with the folder listed
        // first the file is, so the order of `files` is part of the case.
        EXPECT_EQ(builder.lines, row.messages);
        EXPECT_EQ(std::filesystem::exists(dir.file("BWDATA.DAT")), row.messages.empty());
    }

    // The project file may hold an entry whose name is empty.
    for (const bool external : {false, true}) {
        SCOPED_TRACE(external ? "an external file" : "an archive file");
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        pm::ProjectContent &copy = builder.Context().project;
        CSetupFileDataList &list = external ? copy.m_ExternalFiles : copy.m_ArchiveFiles;
        list.push_back(std::make_unique<CSetupFileData>());
        // m_FileName is left unset while the full path ends in "readme.txt". The message uses that
        // path to tell which entry is meant, but the missing name is not filled in from it.
        list[0]->m_FullName = "/home/author/app/readme.txt";
        list[0]->m_Source = "/home/author/app/";
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")),
                  3011);
        EXPECT_EQ(builder.lines,
                  std::vector<std::string>{"E3011 File \"/home/author/app/readme.txt\": it has no "
                                           "file name, so the setup could not create it."});
        EXPECT_FALSE(std::filesystem::exists(dir.file("BWDATA.DAT")));
    }
}

// Every name the setup creates by a name the build knows whole is checked as
// a file's name is: the names of a shortcut and its custom folder, the
// uninstaller's program, folder, configuration file, shortcut and log, the
// install log, a dependency module's runtime folder and a plugin's support
// file. A name Windows cannot create ends the build with the reason, as a
// name Windows-1252 cannot hold does; what the setup does not create is not
// checked. Only what follows a path's last variable is known whole.
TEST(SetupConfigFile, EveryNameTheSetupCreatesIsCheckedAsAFileNameIs)
{
    const std::string src = "/home/author/app/";
    const std::string notAllowed = ", which Windows does not allow in a name";
    // The kind of item is a parameter because three occur in these messages: "file", "folder" and
    // "shortcut".
    const auto cannot = [](const char *kind) {
        return std::string(", so the setup could not create a ") + kind + " of that name.";
    };
    const std::string omega = "\xCE\xA9";
    // One character more than the 255 that Windows takes in a single name, so the row using it
    // sits just over the limit.
    const std::string tooLong(256, 'n');
    // This ending belongs to W7505, where a variable's present value is at fault. The value may be
    // another one at run time, so such a line must not stop the build.
    const std::string unless =
        "; the setup cannot create it unless the variable has another value when it runs.";
    const std::string opens = " characters long, and Windows opens no path of 260 characters or "
                              "more unless long paths are enabled where the setup runs.";
    const std::string through =
        ": Windows makes the folder without it, but a path through the folder loses only a "
        "single final dot";
    struct Row
    {
        const char *why;
        // Unlike the tables before it, a row here gets the whole context, because the names come
        // from files, uninstall settings, project data, dependency modules and session variables.
        // It runs after valid uninstall settings are in place and can override them.
        std::function<void(pm::BuildContext &)> add;
        std::vector<std::string> messages;
    };
    // A file of the archive list with a shortcut on the desktop.
    const auto shortcut = [&](pm::BuildContext &c, const std::string &name) -> CSetupFileData & {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = src + "a.exe";
        entry->m_FileName = "a.exe";
        entry->m_Dest = "%AppFolder%";
        entry->m_SCDesc = name;
        // This flag asks for the shortcut, and without it the name in m_SCDesc is not judged: a
        // later row sets it back to 0 and expects "a:b" to pass.
        entry->m_SCDesk = 1;
        c.project.m_ArchiveFiles.push_back(std::move(entry));
        // `entry` is empty after the move, so the reference is taken from the list. It refers to
        // the object owned by the pointer and not to the pointer itself, so it stays usable when a
        // later call adds another entry.
        return *c.project.m_ArchiveFiles.back();
    };
    const auto module = [](pm::BuildContext &c, const std::string &folder) {
        auto added = std::make_unique<CSetupDependency>();
        added->m_Name = "Runtime";
        added->m_RuntimeTempFolder = folder;
        c.project.m_ProjectData.m_DependencyModules.push_back(std::move(added));
    };
    const Row rows[] = {
        {"a shortcut's name holding a colon", [&](pm::BuildContext &c) { shortcut(c, "a:b"); },
         {"E3011 Shortcut \"a:b\" of file \"" + src + "a.exe\": its name \"a:b\" holds \":\"" +
          notAllowed + cannot("shortcut")}},
        {"a shortcut named as a device", [&](pm::BuildContext &c) { shortcut(c, "CON"); },
         {"E3011 Shortcut \"CON\" of file \"" + src + "a.exe\": its name \"CON\" is the name of "
          "a Windows device (CON)" + cannot("shortcut")}},
        {"a shortcut's name ending in a dot is the name of its \".lnk\" file",
         [&](pm::BuildContext &c) { shortcut(c, "My App."); }, {}},
        {"a shortcut's name after its variable",
         [&](pm::BuildContext &c) { shortcut(c, "%ProductName%\\a|b"); },
         {"E3011 Shortcut \"%ProductName%\\a|b\" of file \"" + src + "a.exe\": its name "
          "\"a|b\" holds \"|\"" + notAllowed + cannot("shortcut")}},
        {"no shortcut, no name to create",
         [&](pm::BuildContext &c) { shortcut(c, "a:b").m_SCDesk = 0; }, {}},
        {"a custom shortcut folder, told once",
         [&](pm::BuildContext &c) {
             // Two shortcuts share one faulty folder and one line is expected. A faulty shortcut
             // name is not merged in that way: two shortcuts called "%ProductName%: Help" give two
             // lines further down.
             for (int i = 0; i < 2; ++i) {
                 CSetupFileData &entry = shortcut(c, "App");
                 entry.m_SCCust = 1;
                 entry.m_CustSCPath = "%AppFolder%\\a:b";
             }
         },
         {"E3011 Shortcut folder \"%AppFolder%\\a:b\" of file \"" + src + "a.exe\": its folder "
          "\"a:b\" holds \":\"" + notAllowed + cannot("folder")}},
        {"the uninstaller's program",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%\\uninst?.exe";
         },
         {"E3011 Uninstaller's program \"%AppFolder%\\uninst?.exe\": its name \"uninst?.exe\" "
          "holds \"?\"" + notAllowed + cannot("file")}},
        {"the uninstaller's folder",
         [](pm::BuildContext &c) {
             // The final backslash does not leave an empty name behind it here, because the
             // setting is a folder; its last piece is still "Un*install". For the uninstaller's
             // program the same ending is an error.
             c.project.m_UninstallData.m_UninstallFilesFolder = "%AppFolder%\\Un*install\\";
         },
         {"E3011 Uninstaller's folder \"%AppFolder%\\Un*install\\\": its folder \"Un*install\" "
          "holds \"*\"" + notAllowed + cannot("folder")}},
        {"the uninstaller's configuration file",
         [](pm::BuildContext &c) { c.project.m_UninstallData.m_CfgFile = "aux.xml"; },
         {"E3011 Uninstaller's configuration file \"aux.xml\": its name \"aux.xml\" is the name "
          "of a Windows device (AUX)" + cannot("file")}},
        {"the uninstall shortcut",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_CreateAppFldSC = 1;
             c.project.m_UninstallData.m_AppFldSCDesc = "Uninstall: Sample";
         },
         {"E3011 Uninstall shortcut \"Uninstall: Sample\": its name \"Uninstall: Sample\" holds "
          "\":\"" + notAllowed + cannot("shortcut")}},
        {"no uninstall shortcut",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_CreateAppFldSC = 0;
             c.project.m_UninstallData.m_AppFldSCDesc = "Uninstall: Sample";
         },
         {}},
        {"the uninstaller's log",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_LFFilename = "%TempFolder%\\log>.txt";
         },
         {"E3011 Uninstaller's log \"%TempFolder%\\log>.txt\": its name \"log>.txt\" holds "
          "\">\"" + notAllowed + cannot("file")}},
        {"no uninstaller, nothing of it to create",
         [&](pm::BuildContext &c) {
             CUninstallData &uninstall = c.project.m_UninstallData;
             uninstall.m_CreateUninstall = 0;
             uninstall.m_UninstallFilesFolder = "%AppFolder%\\Un*install";
             uninstall.m_CfgFile = "aux.xml";
             uninstall.m_CreateAppFldSC = 1;
             uninstall.m_AppFldSCDesc = "Uninstall: Sample";
             uninstall.m_UninstallEXELocation = "%AppFolder%\\uninst?" + omega + ".exe";
         },
         {"W7011 Uninstall settings: 1 character of \"%AppFolder%\\uninst?" + omega +
          ".exe\" cannot be held in the setup's character set (Windows-1252) and was written as "
          "\"?\": U+03A9 after \"\\uninst?\"."}},
        {"the install log",
         [](pm::BuildContext &c) {
             // Two oddities, one message: the "?" is refused, while the final dot passes, as the
             // row after this one confirms. Windows drops that dot, and a log typed by the author
             // is not looked up under its exact spelling.
             c.project.m_ProjectData.m_LFFilename = "%TempFolder%\\Setup Log?.txt.";
         },
         {"E3011 Install log \"%TempFolder%\\Setup Log?.txt.\": its name \"Setup Log?.txt.\" "
          "holds \"?\"" + notAllowed + cannot("file")}},
        {"the install log's name the author typed with a final dot is made without it",
         [](pm::BuildContext &c) {
             c.project.m_ProjectData.m_LFFilename = "%TempFolder%\\Logs.\\Setup Log.txt.";
         },
         {}},
        {"a module's runtime folder named as a device",
         [&](pm::BuildContext &c) { module(c, "CON"); },
         {"E3011 Dependency module \"Runtime\": its folder \"CON\" is the name of a Windows "
          "device (CON)" + cannot("folder")}},
        {"a module's runtime folder ending in a dot is made without it",
         [&](pm::BuildContext &c) { module(c, "DepTmp."); }, {}},
        {"a module's runtime folder of nothing but dots",
         [&](pm::BuildContext &c) { module(c, "%TempFolder%\\.. ."); },
         {"E3011 Dependency module \"Runtime\": its folder \".. .\" is only dots and spaces, "
          "which Windows takes off the end of a name, leaving none" + cannot("folder")}},
        {"the uninstaller's folder ending in a dot is made without it",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_UninstallFilesFolder = "%AppFolder%\\Uninstall.";
         },
         {}},
        {"a custom shortcut folder of a company ending in a dot",
         [&](pm::BuildContext &c) {
             CSetupFileData &entry = shortcut(c, "Notepad");
             entry.m_SCCust = 1;
             entry.m_CustSCPath = "%StartProgramsFolder%\\Acme Inc.\\Tools";
         },
         {}},
        {"an uninstaller without a program",
         [](pm::BuildContext &c) { c.project.m_UninstallData.m_UninstallEXELocation.clear(); },
         {"E3011 Uninstaller's program \"\": it has no file name, so the setup could not create "
          "it."}},
        {"an uninstaller's program that is a folder",
         [](pm::BuildContext &c) {
             // Nothing follows the last backslash, so there is no name for a program. The rows
             // after it reach the same result without a backslash, by way of variables that stand
             // for a folder.
             c.project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%\\";
         },
         {"E3011 Uninstaller's program \"%AppFolder%\\\": it has no file name, so the setup "
          "could not create it."}},
        {"an uninstaller's program that is the install folder",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%";
         },
         {"E3011 Uninstaller's program \"%AppFolder%\": it has no file name, so the setup "
          "could not create it."}},
        {"an install log that is a folder the setup sets",
         [](pm::BuildContext &c) {
             // The variable is registered as BuiltIn before it is used. Its kind is what tells
             // that "%TempFolder%" alone is a folder and leaves the log without a name;
             // FolderDefault works the same way in the next row.
             c.project.m_SessionVars.SetVariable("%TempFolder%", "/tmp", CSessionVar::BuiltIn);
             c.project.m_ProjectData.m_LFFilename = "%TempFolder%";
         },
         {"E3011 Install log \"%TempFolder%\": it has no file name, so the setup could not "
          "create it."}},
        {"an uninstaller's log that is the program group's folder",
         [](pm::BuildContext &c) {
             c.project.m_SessionVars.SetVariable("%AppShortcutFolderName%", "Sample",
                                                 CSessionVar::FolderDefault);
             c.project.m_UninstallData.m_LFFilename = "%AppShortcutFolderName%";
         },
         {"E3011 Uninstaller's log \"%AppShortcutFolderName%\": it has no file name, so the "
          "setup could not create it."}},
        {"an install log a variable of the author's names",
         [](pm::BuildContext &c) {
             // A Custom variable may hold a complete path, here "%TempFolder%\setup.log", so a log
             // given as just "%LogFile%" is accepted. Compare the two rows above, where the kind
             // of the variable marks it as a folder.
             c.project.m_SessionVars.SetVariable("%LogFile%", "%TempFolder%\\setup.log",
                                                 CSessionVar::Custom);
             c.project.m_ProjectData.m_LFFilename = "%LogFile%";
         },
         {}},
        {"the uninstaller's folder ending in a space",
         [](pm::BuildContext &c) {
             // A final space is refused where a final dot was accepted for the same folder in an
             // earlier row, "Uninstall.". The dot alone has the exception.
             c.project.m_UninstallData.m_UninstallFilesFolder = "%AppFolder%\\Uninstall ";
         },
         {"E3011 Uninstaller's folder \"%AppFolder%\\Uninstall \": its folder \"Uninstall \" "
          "ends in \" \"" + through + cannot("folder")}},
        {"the uninstaller's program in a folder ending in two dots",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%\\Bin..\\un.exe";
         },
         {"E3011 Uninstaller's program \"%AppFolder%\\Bin..\\un.exe\": its folder \"Bin..\" "
          "ends in \"..\"" + through + cannot("folder")}},
        {"a module's runtime folder ending in a space",
         [&](pm::BuildContext &c) { module(c, "%TempFolder%\\DepTmp "); },
         {"E3011 Dependency module \"Runtime\": its folder \"DepTmp \" ends in \" \"" + through +
          cannot("folder")}},
        {"a custom shortcut folder ending in a space",
         [&](pm::BuildContext &c) {
             CSetupFileData &entry = shortcut(c, "Notepad");
             entry.m_SCCust = 1;
             entry.m_CustSCPath = "%StartProgramsFolder%\\Acme Inc.\\Tools ";
         },
         {"E3011 Shortcut folder \"%StartProgramsFolder%\\Acme Inc.\\Tools \" of file \"" + src +
          "a.exe\": its folder \"Tools \" ends in \" \"" + through + cannot("folder")}},
        {"an uninstaller's program a variable names",
         [](pm::BuildContext &c) {
             c.project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%\\%Uninstaller%";
         },
         {}},
        {"an uninstaller without a configuration file name",
         [](pm::BuildContext &c) { c.project.m_UninstallData.m_CfgFile.clear(); },
         {"E3011 Uninstaller's configuration file \"\": it has no file name, so the setup could "
          "not create it."}},
        {"a character Windows refuses typed beside the uninstall shortcut's variable",
         [](pm::BuildContext &c) {
             // The value "Sample" is harmless and the colon is typed by the author, so this is an
             // error. No value given at run time could cure it, unlike the W7505 cases below.
             c.project.m_UninstallData.m_CreateAppFldSC = 1;
             c.project.m_UninstallData.m_AppFldSCDesc = "Uninstall: %ProductName%";
             c.project.m_SessionVars.SetVariable("%ProductName%", "Sample", CSessionVar::Custom);
         },
         {"E3011 Uninstall shortcut \"Uninstall: %ProductName%\": its name \"Uninstall: "
          "%ProductName%\" holds \":\"" + notAllowed + cannot("shortcut")}},
        {"a character Windows refuses typed beside a shortcut's variable, each time it stands",
         [&](pm::BuildContext &c) {
             shortcut(c, "%ProductName%: Help");
             shortcut(c, "%ProductName%: Help");
         },
         {"E3011 Shortcut \"%ProductName%: Help\" of file \"" + src + "a.exe\": its name "
          "\"%ProductName%: Help\" holds \":\"" + notAllowed + cannot("shortcut"),
          "E3011 Shortcut \"%ProductName%: Help\" of file \"" + src + "a.exe\": its name "
          "\"%ProductName%: Help\" holds \":\"" + notAllowed + cannot("shortcut")}},
        {"a shortcut's name ending in a dot after its variable",
         [&](pm::BuildContext &c) {
             // Seen as a bare name, "Help for Sample." ends in a dot, but the file on disk has
             // ".lnk" behind it, so the dot is not at the end and nothing is told.
             c.project.m_SessionVars.SetVariable("%ProductName%", "Sample", CSessionVar::Custom);
             shortcut(c, "Help for %ProductName%.");
         },
         {}},
        {"a value's own character beside the author's",
         [&](pm::BuildContext &c) {
             // One name, two sources of fault. The author's ": Help" gives the E3011; the value
             // "a|b" gives the W7505, which quotes the expanded name "a|b: Help" and the character
             // that came from the value. The error comes first, and it makes the step return 3011.
             c.project.m_SessionVars.SetVariable("%Tool%", "a|b", CSessionVar::Custom);
             shortcut(c, "%Tool%: Help");
         },
         {"E3011 Shortcut \"%Tool%: Help\" of file \"" + src + "a.exe\": its name "
          "\"%Tool%: Help\" holds \":\"" + notAllowed + cannot("shortcut"),
          "W7505 Session variable \"%Tool%\" is \"a|b\", which gives the shortcut "
          "\"%Tool%: Help\" of file \"" + src + "a.exe\" a name Windows cannot create: "
          "\"a|b: Help\" holds \"|\"" + notAllowed + unless}},
        {"the program group's name from a value Windows refuses",
         [&](pm::BuildContext &c) {
             // The program group's name matters only if something is put into it, which m_SCAppFld
             // does here. A later row keeps the same bad value without that flag and expects no
             // message.
             c.project.m_SessionVars.SetVariable("%AppShortcutFolderName%", "a:b",
                                                 CSessionVar::FolderDefault);
             shortcut(c, "App").m_SCAppFld = 1;
         },
         {"W7505 Session variable \"%AppShortcutFolderName%\" is \"a:b\", which gives the program "
          "group \"%AppShortcutFolderName%\" a name Windows cannot create: \"a:b\" holds \":\"" +
          notAllowed + unless}},
        {"the program group named as a device, for the uninstall shortcut",
         [&](pm::BuildContext &c) {
             // The group's name leads through "%ProductName%" to "CON". The warning names
             // %ProductName%, the variable that holds the faulty text, and not the outer one, so
             // the reader learns which value to change. Here the uninstall shortcut is what makes
             // the group necessary.
             c.project.m_SessionVars.SetVariable("%AppShortcutFolderName%", "%ProductName%",
                                                 CSessionVar::FolderDefault);
             c.project.m_SessionVars.SetVariable("%ProductName%", "CON",
                                                 CSessionVar::ProductInformation);
             c.project.m_UninstallData.m_CreateAppFldSC = 1;
             c.project.m_UninstallData.m_AppFldSCDesc = "Uninstall";
         },
         {"W7505 Session variable \"%ProductName%\" is \"CON\", which gives the program group "
          "\"%AppShortcutFolderName%\" a name Windows cannot create: \"CON\" is the name of a "
          "Windows device (CON)" + unless}},
        {"no shortcut in the program group",
         [&](pm::BuildContext &c) {
             c.project.m_SessionVars.SetVariable("%AppShortcutFolderName%", "a:b",
                                                 CSessionVar::FolderDefault);
             shortcut(c, "App");
         },
         {}},
        {"a custom shortcut folder at a file's path",
         [&](pm::BuildContext &c) {
             CSetupFileData &entry = shortcut(c, "App");
             entry.m_SCCust = 1;
             // The folder to be made, "%AppFolder%\A.EXE", is also where the shortcut's own file
             // a.exe is installed. The clash check thus covers folders made for shortcuts and not
             // only those on the way to a file.
             entry.m_CustSCPath = "%AppFolder%\\A.EXE";
         },
         {"E3011 Shortcut \"App\" of file \"" + src + "a.exe\": its folder \"A.EXE\" and the file "
          "\"" + src + "a.exe\" beside it are one name to Windows, which does not tell case "
          "apart" + cannot("folder")}},
        {"a runtime folder at the uninstaller's program",
         [&](pm::BuildContext &c) { module(c, "%AppFolder%\\Uninstall.exe"); },
         {"E3011 Dependency module \"Runtime\": its folder \"Uninstall.exe\" and the uninstaller's "
          "program \"%AppFolder%\\uninstall.exe\" beside it are one name to Windows, which does "
          "not tell case apart" + cannot("folder")}},
        {"a file at a runtime folder's path",
         [&](pm::BuildContext &c) {
             // The runtime folder and the file come from different parts of the project and meet
             // at "%AppFolder%\redist". The helper's entry is renamed afterwards, and both its
             // path and its name must change, since the message quotes one and the check uses the
             // other.
             module(c, "%AppFolder%\\Redist");
             CSetupFileData &entry = shortcut(c, "App");
             entry.m_FullName = src + "redist";
             entry.m_FileName = "redist";
         },
         {"E3011 File \"" + src + "redist\": its name \"redist\" and the runtime folder "
          "\"%AppFolder%\\Redist\" of dependency module \"Runtime\" beside it are one name to "
          "Windows, which does not tell case apart" + cannot("file")}},
        {"a relative runtime folder lies where the runtime puts it",
         [&](pm::BuildContext &c) {
             // The same relative text stands in both settings, and no clash is expected: a
             // relative runtime folder is not taken to lie beside the uninstaller's program.
             module(c, "uninstall");
             c.project.m_UninstallData.m_UninstallEXELocation = "uninstall";
         },
         {}},
        {"the install log at the uninstaller's folder",
         [](pm::BuildContext &c) {
             // The other half of this clash is the folder "%AppFolder%\Uninstall" that the loop
             // sets before the row runs; the row itself gives just the log.
             c.project.m_ProjectData.m_LFFilename = "%AppFolder%\\uninstall";
         },
         {"E3011 Install log \"%AppFolder%\\uninstall\": its name \"uninstall\" and the "
          "uninstaller's folder \"%AppFolder%\\Uninstall\" beside it are one name to Windows, "
          "which does not tell case apart" + cannot("file")}},
        {"a long path inside a runtime folder",
         [&](pm::BuildContext &c) {
             // What is known of the path is counted and the variable is left out: one backslash,
             // 250 letters, another backslash and the nine characters of "setup.dll" make 261,
             // hence "at least 261". The folder name of 250 is itself within the limit, so this is
             // a warning only.
             module(c, "%TempFolder%\\" + std::string(250, 'r'));
             c.project.m_ProjectData.m_DependencyModules.back()->m_SupportFiles.push_back(
                 std::make_unique<CDependencyFile>("/opt/runtime/setup.dll"));
         },
         {"W7505 Dependency file \"/opt/runtime/setup.dll\": its path \"%TempFolder%\\" +
          std::string(250, 'r') + "\\setup.dll\" is at least 261" + opens}},
        {"a long path inside a custom shortcut folder",
         [&](pm::BuildContext &c) {
             CSetupFileData &entry = shortcut(c, "My App");
             entry.m_SCCust = 1;
             // The ".lnk" that the shortcut's file gets is part of the count: 1 + 250 + 1 for the
             // folder and its separators, and 10 for "My App.lnk", make 262.
             entry.m_CustSCPath = "%StartProgramsFolder%\\" + std::string(250, 's');
         },
         {"W7505 Shortcut \"My App\" of file \"" + src + "a.exe\": its path "
          "\"%StartProgramsFolder%\\" + std::string(250, 's') + "\\My App.lnk\" is at least 262" +
          opens}},
        {"a runtime folder spelt with \".\" and \"..\"",
         [&](pm::BuildContext &c) { module(c, "x\\..\\.\\DepTmp"); }, {}},
        {"a folder name longer than Windows takes",
         [&](pm::BuildContext &c) {
             auto entry = std::make_unique<CSetupFileData>();
             entry->m_FullName = src + "a.txt";
             entry->m_FileName = "a.txt";
             // Two limits are passed at once. The folder name of 256 characters breaks the limit
             // for one name and is an error; the path of 1 + 256 + 1 + 5 = 263 characters breaks
             // the limit for a path and is a warning. Both must be told.
             entry->m_Dest = "%AppFolder%\\" + tooLong;
             c.project.m_ArchiveFiles.push_back(std::move(entry));
         },
         {"E3011 File \"" + src + "a.txt\": its folder \"" + tooLong + "\" is 256 characters "
          "long, and Windows takes at most 255 in a name" + cannot("folder"),
          "W7505 File \"" + src + "a.txt\": its path \"%AppFolder%\\" + tooLong + "\\a.txt\" is "
          "at least 263 characters long, and Windows opens no path of 260 characters or more "
          "unless long paths are enabled where the setup runs."}},
        {"a letter Windows-1252 cannot hold in the uninstaller's program",
         [&](pm::BuildContext &c) {
             c.project.m_UninstallData.m_UninstallEXELocation = "%AppFolder%\\" + omega + ".exe";
         },
         {"E3011 Uninstaller's program \"%AppFolder%\\" + omega + ".exe\": 1 character of "
          "\"%AppFolder%\\" + omega + ".exe\" cannot be held in the setup's character set "
          "(Windows-1252), so the setup could not create a file or folder of that name: U+03A9 "
          "after \"\\\"."}},
        {"a letter Windows-1252 cannot hold in a runtime folder",
         [&](pm::BuildContext &c) { module(c, "Dep" + omega); },
         {"E3011 Dependency module \"Runtime\": 1 character of \"Dep" + omega + "\" cannot be "
          "held in the setup's character set (Windows-1252), so the setup could not create a "
          "file or folder of that name: U+03A9 after \"Dep\"."}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        pm::BuildContext &context = builder.Context();
        CUninstallData &uninstall = context.project.m_UninstallData;
        // Valid settings go in before the row runs, so a row needs to change just the one it is
        // about. Rows on clashes with the uninstaller also depend on these exact names.
        uninstall.m_UninstallEXELocation = "%AppFolder%\\uninstall.exe";
        uninstall.m_UninstallFilesFolder = "%AppFolder%\\Uninstall";
        uninstall.m_CfgFile = "uninstall.xml";
        row.add(context);
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        // Rows here mix errors and warnings, so an empty list is no test for success. One line
        // beginning with "E" is enough for 3011, while W7011 and W7505 lines alone must leave the
        // code at 0 and the file written.
        const bool fails = std::any_of(row.messages.begin(), row.messages.end(),
                                       [](const std::string &line) { return line[0] == 'E'; });
        EXPECT_EQ(pm::CreateSetupConfigFile(context, builder, dir.file("BWDATA.DAT")),
                  fails ? 3011 : 0);
        EXPECT_EQ(builder.lines, row.messages);
        EXPECT_EQ(std::filesystem::exists(dir.file("BWDATA.DAT")), !fails);
    }

    // A plugin finds its support files by their names in the setup's own
    // folder.
    pm::test::TempDir dir;
    pm::test::RecordedMessages builder;
    pm::BuildContext &context = builder.Context();
    // Five names are added and four are refused; "ok.bin" is the control. "x.bin." is refused for
    // its final dot although a typed log name may end in one, because a plugin looks for its file
    // under the exact name.
    for (const char *name : {"aux.bin", "con", "x.bin.", "a<b.bin", "ok.bin"}) {
        const pm::SetupNames::Result added = context.outputs.names.AddHeaderFile(
            pm::SetupFileKind::PluginSupport,
            pm::HostPath::fromNative(std::string("/plugins/Tools/") + name), name,
            "/plugins/Tools/A.lmd");
        // A name that was not registered would never reach the check below, and its message would
        // be missing for the wrong reason. This assertion separates the two failures.
        ASSERT_FALSE(added.taken()) << added.error;
    }
    const pm::FixedClock clock(0);
    builder.SetClock(clock);
    EXPECT_EQ(pm::CreateSetupConfigFile(context, builder, dir.file("BWDATA.DAT")), 3011);
    const std::string plugin = "\" of plugin \"/plugins/Tools/A.lmd\": its name ";
    // The parentheses around the vector are needed: EXPECT_EQ is a macro, and commas inside braces
    // would split the list into more arguments.
    EXPECT_EQ(builder.lines,
              (std::vector<std::string>{
                  "E3011 Support file \"/plugins/Tools/aux.bin" + plugin +
                      "\"aux.bin\" is the name of a Windows device (AUX)" + cannot("file"),
                  "E3011 Support file \"/plugins/Tools/con" + plugin +
                      "\"con\" is the name of a Windows device (CON)" + cannot("file"),
                  "E3011 Support file \"/plugins/Tools/x.bin." + plugin +
                      "\"x.bin.\" ends in a dot, which Windows takes off the name" +
                      cannot("file"),
                  "E3011 Support file \"/plugins/Tools/a<b.bin" + plugin +
                      "\"a<b.bin\" holds \"<\"" + notAllowed + cannot("file")}));
}

// A value the project gives a session variable that a name the setup creates
// takes (the install folder's, a destination's, a shortcut's) is told when
// Windows cannot hold it in a name, once for each variable; the setup may
// still give it another value when it runs, so the build goes on. The
// values the program sets itself are the installing machine's. A path longer
// than Windows opens is told too, as far as the build knows it.
TEST(SetupConfigFile, ValuesAndPathsWindowsMayRefuseAreTold)
{
    const std::string src = "/home/author/app/";
    const std::string through =
        ": Windows makes the folder without it, but a path through the folder loses only a "
        "single final dot";
    const std::string unless =
        "; the setup cannot create it unless the variable has another value when it runs.";
    const std::string opens = " characters long, and Windows opens no path of 260 characters or "
                              "more unless long paths are enabled where the setup runs.";
    // There is no result column, since these rows expect warnings at most: the loop requires 0 for
    // each of them, and an unexpected error shows up in the returned code as well as in the lines.
    struct Row
    {
        const char *why;
        // The pairs are set in the order given, and the first row sets %AppFolder% before the
        // %CompanyName% it refers to. Values are therefore expanded when the names are checked,
        // not when they are set.
        std::vector<std::pair<std::string, std::string>> variables;
        std::string dest;
        std::string name;
        // A value is judged together with the text around it. "Data." alone passes, but followed
        // by the author's own dot it becomes "Data..", which is told. "CON" before " files" is no
        // device, and "Acme Inc." before ". Tools" does not end the name.
        std::vector<std::string> messages;
    };
    // The lengths are chosen for the counts in the rows. "C:\" with three folders of 100 and two
    // separators makes 305. `d` is exactly the longest name allowed, so it draws no error itself,
    // but 1 + 255 + 1 + 5 for "\", the folder, "\" and "x.txt" makes 262.
    const std::string a(100, 'a'), b(100, 'b'), c(100, 'c'), d(255, 'd');
    const Row rows[] = {
        {"a product name holding a colon, in the install folder",
         {{"%ProductName%", "Sample: Pro"},
          {"%AppFolder%", "%ProgramFilesFolder%\\%CompanyName%\\%ProductName%"},
          {"%CompanyName%", "Brackwater"}},
         "%AppFolder%\\docs", "a.txt",
         {"W7505 Session variable \"%ProductName%\" is \"Sample: Pro\", which gives the install "
          "folder \"%AppFolder%\" a name Windows cannot create: \"Sample: Pro\" holds \":\", "
          "which Windows does not allow in a name" + unless}},
        {"a variable of a destination's own, ending in a dot, is made without it",
         {{"%Sub%", "Data."}}, "%AppFolder%\\%Sub%", "a.txt", {}},
        {"a variable of a destination's own of nothing but dots",
         {{"%Sub%", "..."}}, "%AppFolder%\\%Sub%", "a.txt",
         {"W7505 Session variable \"%Sub%\" is \"...\", which gives the destination "
          "\"%AppFolder%\\%Sub%\" of file \"" + src + "a.txt\" a name Windows cannot create: "
          "\"...\" is only dots and spaces, which Windows takes off the end of a name, leaving "
          "none" + unless}},
        {"a company whose name ends in a dot, in the install folder",
         {{"%ProductName%", "Notepad"},
          {"%AppFolder%", "%ProgramFilesFolder%\\%CompanyName%\\%ProductName%"},
          {"%CompanyName%", "Acme Inc."}},
         "%AppFolder%", "a.txt", {}},
        {"another, with an ampersand and a comma",
         {{"%ProductName%", "Ledger"},
          {"%AppFolder%", "%ProgramFilesFolder%\\%CompanyName%\\%ProductName%"},
          {"%CompanyName%", "Smith & Sons, Ltd."}},
         "%AppFolder%\\Docs", "a.txt", {}},
        {"a short one, in a destination of its own",
         {{"%CompanyName%", "Co."}}, "%ProgramFilesFolder%\\%CompanyName%\\Tools", "a.txt", {}},
        {"a value's final dot before the author's own",
         {{"%CompanyName%", "Acme Inc."}}, "%ProgramFilesFolder%\\%CompanyName%. Tools", "a.txt",
         {}},
        {"a value that is only part of a name", {{"%Sub%", "CON"}}, "%AppFolder%\\%Sub% files",
         "a.txt", {}},
        {"a product name ending in a space, in the install folder",
         {{"%ProductName%", "My App "},
          {"%AppFolder%", "%ProgramFilesFolder%\\%CompanyName%\\%ProductName%"},
          {"%CompanyName%", "Acme Inc."}},
         "%AppFolder%\\docs", "a.txt",
         {"W7505 Session variable \"%ProductName%\" is \"My App \", which gives the install "
          "folder \"%AppFolder%\" a name Windows cannot create: \"My App \" ends in \" \"" +
          through + unless}},
        {"a variable of a destination's own ending in two dots",
         {{"%Sub%", "Tools.."}}, "%AppFolder%\\%Sub%\\x", "a.txt",
         {"W7505 Session variable \"%Sub%\" is \"Tools..\", which gives the destination "
          "\"%AppFolder%\\%Sub%\\x\" of file \"" + src + "a.txt\" a name Windows cannot create: "
          "\"Tools..\" ends in \"..\"" + through + unless}},
        {"a value ending in a dot before the author's own dot",
         {{"%Sub%", "Data."}}, "%AppFolder%\\%Sub%.", "a.txt",
         {"W7505 Session variable \"%Sub%\" is \"Data.\", which gives the destination "
          "\"%AppFolder%\\%Sub%.\" of file \"" + src + "a.txt\" a name Windows cannot create: "
          "\"Data..\" ends in \"..\"" + through + unless}},
        {"a value the program sets", {{"%TempFolder%", "/tmp/a:b"}}, "%TempFolder%\\x", "a.txt",
         {}},
        {"a drive in a value", {{"%Root%", "D:\\Apps"}}, "%Root%\\x", "a.txt", {}},
        {"a known path longer than Windows opens", {}, "C:\\" + a + "\\" + b + "\\" + c, "a.txt",
         {"W7505 File \"" + src + "a.txt\": its folder \"C:\\" + a + "\\" + b + "\\" + c +
          "\" is at least 305" + opens}},
        {"a file's path longer than Windows opens after its variable", {}, "%AppFolder%\\" + d,
         "x.txt",
         {"W7505 File \"" + src + "x.txt\": its path \"%AppFolder%\\" + d +
          "\\x.txt\" is at least 262" + opens}},
        {"a long path before the variable is the variable's", {}, "C:\\" + a + "\\" + b + "%V%",
         "a.txt", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        pm::BuildContext &context = builder.Context();
        // Only %TempFolder% is set as BuiltIn. Its value "/tmp/a:b" holds a colon and still draws
        // no warning, which shows that values of that kind are not judged; set as Custom, it would
        // be treated like the others.
        for (const auto &[name, value] : row.variables)
            context.project.m_SessionVars.SetVariable(
                name, value, name == "%TempFolder%" ? CSessionVar::BuiltIn : CSessionVar::Custom);
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = src + row.name;
        entry->m_FileName = row.name;
        entry->m_Dest = row.dest;
        context.project.m_ArchiveFiles.push_back(std::move(entry));
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(context, builder, dir.file("BWDATA.DAT")), 0);
        EXPECT_EQ(builder.lines, row.messages);
    }
}

// A reproducible build records no file time later than SOURCE_DATE_EPOCH;
// earlier times stay as the file has them, but the access time, which every
// read moves (the build's own too), is the modification time recorded.
TEST(SetupConfigFile, FileTimesAreClampedToTheLatestTimeGiven)
{
    pm::test::TempDir dir;
    const pm::FixedClock clock(0);
    // An access time above the limit and one below it, each with and without the limit. The lower
    // one matters most: plain clamping would leave 1500000000 alone, but with a limit the expected
    // access time is 1700000000, the modification time as recorded.
    const std::pair<std::int64_t, bool> rows[] = {
        {1800000000, false}, {1800000000, true}, {1500000000, false}, {1500000000, true}};
    for (const auto &[accessed, limited] : rows) {
        SCOPED_TRACE(limited ? "with a limit" : "without one");
        SCOPED_TRACE(accessed);
        // The builder is new in each round, so a limit set in one round cannot carry over to the
        // next. The folder is shared, and each round writes BWDATA.DAT again.
        RecordingBuilder builder;
        pm::ProjectContent &copy = builder.Context().project;
        for (CSetupFileDataList *list : {&copy.m_ArchiveFiles, &copy.m_ExternalFiles}) {
            list->push_back(std::make_unique<CSetupFileData>());
            CSetupFileData &entry = *list->back();
            entry.m_FullName = "/src/a.txt";
            entry.m_FileName = "a.txt";
            entry.m_TmCreate = 1600000000;  // before the limit: kept
            entry.m_TmAccess = accessed;    // moved by any read, before the limit or after
            // One second above the limit, so clamping changes it by the smallest possible amount,
            // and a limit that is ignored or applied wrongly by one second is noticed.
            entry.m_TmModify = 1700000001;
        }
        builder.SetClock(clock);
        if (limited)
            builder.SetLatestFileTime(1700000000);
        ASSERT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")), 0);
        pm::test::SetupConfigRecords read;
        std::string error;
        ASSERT_TRUE(
            pm::test::readSetupConfig(pm::test::readBytes(dir.file("BWDATA.DAT")), read, error))
            << error;
        for (const CSetupFileDataList *list : {&read.archive, &read.external}) {
            ASSERT_EQ(list->size(), 1u);
            EXPECT_EQ(list->front()->m_TmCreate, 1600000000);
            // Without a limit the time comes back as it was set. With one, both access times must
            // give 1700000000, so the result does not depend on when the file was last read.
            EXPECT_EQ(list->front()->m_TmAccess, limited ? 1700000000 : accessed);
            EXPECT_EQ(list->front()->m_TmModify, limited ? 1700000000 : 1700000001);
        }
    }
}

// The runtime finds a primer, a plugin and a converted image by the name
// after the last backslash of the path the setup gives it, and unpacks the
// file under that name: a name Windows cannot create (a device's, one with a
// "\" of this machine's, which the runtime would read as two names) ends the
// build naming the item and why. The folders before it are only read.
TEST(SetupConfigFile, ANameTheRuntimeFindsAFileByMustBeOneWindowsCreates)
{
    const std::string cannot = ", so the setup could not create a file of that name.";
    const struct
    {
        const char *why;
        std::function<void(pm::BuildContext &)> add;
        std::vector<std::string> messages;
    } rows[] = {
        {"folders Windows would refuse are only read",
         [](pm::BuildContext &c) {
             auto primer = std::make_unique<CPrimerFile>();
             // Both folders would be refused in a destination, one for its colon and one as a
             // device. A source path is only opened on this machine, so just "readme.txt" is
             // judged.
             primer->m_SourcePath = "/home/a:b/nul/readme.txt";
             c.project.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
         },
         {}},
        {"a primer named after a device",
         [](pm::BuildContext &c) {
             auto primer = std::make_unique<CPrimerFile>();
             primer->m_SourcePath = "/home/p/aux.txt";
             c.project.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
         },
         {"E3011 Primer file \"/home/p/aux.txt\": its name \"aux.txt\" is the name of a Windows "
          "device (AUX)" + cannot}},
        {"a plugin whose name holds a backslash",
         [](pm::BuildContext &c) {
             auto plugin = std::make_unique<CActionPluginInfo>();
             // The path is cut at "/" and not at "\", so the name judged is "a\b.lmd". Cutting at
             // the backslash would leave "b.lmd", which looks fine, and the fault would be missed.
             plugin->m_Path = "/data/Includes/Plugins/a\\b.lmd";
             // The message calls the plugin by this relative path and not by m_Path, so both
             // fields have to be set for the expected line.
             plugin->m_RelativePath = "a\\b.lmd";
             c.project.m_ProjectData.m_ActionPlugins.push_back(std::move(plugin));
         },
         {"E3011 Plugin \"a\\b.lmd\": its name \"a\\b.lmd\" holds \"\\\", which Windows does "
          "not allow in a name" + cannot}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        pm::test::RecordedMessages builder;
        row.add(builder.Context());
        const pm::FixedClock clock(0);
        builder.SetClock(clock);
        EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, dir.file("BWDATA.DAT")),
                  row.messages.empty() ? 0 : 3011);
        EXPECT_EQ(builder.lines, row.messages);
        EXPECT_EQ(std::filesystem::exists(dir.file("BWDATA.DAT")), row.messages.empty());
    }
}

// Each path the runtime reads is the Windows form of the file the build read
// by it: a path of the project (relative, with its folder's constant, or
// mixing "\" and "/" once expanded) is found as the build finds it, a host
// path stands as it is. The build copy keeps what it holds.
TEST(SetupConfigFile, EveryPathTheRuntimeReadsIsTheWindowsFormOfTheFileTheBuildRead)
{
    pm::test::TempDir dir;
    RecordingBuilder builder;
    pm::BuildContext &context = builder.Context();
    // These two paths fix what names are resolved against: the project file's folder "/proj" for
    // relative names and #PROJECTFILEDIR#, and the program's folder "/prog". Without them
    // "img/back.bmp" could not become "\proj\img\back.bmp".
    context.sourcePaths = pm::buildSourcePaths(pm::HostPath::fromNative("/proj/Setup.pmr"),
                                               pm::HostPath::fromNative("/prog"));
    pm::ProjectContent &copy = context.project;
    CProjectData &project = copy.m_ProjectData;
    // The first name is not a path and must come back untouched; treated as one, it would gain the
    // project's folder in front. The second mixes both separators after expansion and must come
    // back with backslashes alone.
    for (const char *name : {"Constant Definitions", "/prog\\Includes\\Scripts\\g.lua"}) {
        auto script = std::make_unique<CGlobalIncludeLuaFile>();
        script->m_Filename = name;
        copy.m_GlobalIncludes.GetFiles().push_back(std::move(script));
    }
    auto plugin = std::make_unique<CActionPluginInfo>();
    plugin->m_Path = "/prog/Includes/Plugins/Tools/MyPlug.lmd";
    plugin->m_RelativePath = "Tools\\MyPlug.lmd";
    project.m_ActionPlugins.push_back(std::move(plugin));
    project.m_MainWindowSettings.m_CustomIcon = "#PROJECTFILEDIR#\\files\\app.ico";
    project.m_MainWindowSettings.m_ImageFile = "img/back.bmp";
    copy.m_UninstallData.m_MainWindowSettings.m_ImageFile = "img/back.bmp";
    project.m_SkinFilename = "skins/my.skin";
    // The two base folders name one place in two ways, by constant and by host path. Both must be
    // read back as "\proj\files".
    project.m_BaseFolderArchive = "#PROJECTFILEDIR#\\files";
    project.m_BaseFolderExternal = "/proj/files";
    // The image is added under the same relative text that both windows use. After writing, all
    // three must hold the same path, "\proj\img\back.bmp"; if one were converted differently, the
    // window's image name would no longer equal the name in the image list.
    context.outputs.images.AddImage("img/back.bmp", 5);
    context.outputs.images.m_images[0]->m_target = "/tmp/build/BWIMG1.BMP";
    const pm::FixedClock clock(0);
    builder.SetClock(clock);
    ASSERT_EQ(pm::CreateSetupConfigFile(context, builder, dir.file("BWDATA.DAT")), 0);
    EXPECT_EQ(project.m_SkinFilename, "skins/my.skin") << "the build copy keeps its own";

    pm::test::SetupConfigRecords records;
    std::string error;
    ASSERT_TRUE(
        pm::test::readSetupConfig(pm::test::readBytes(dir.file("BWDATA.DAT")), records, error))
        << error;
    const CGlobalIncludeLuaFileList &includes = records.includes;
    const CUninstallData &uninstall = records.uninstall;
    const CProjectData &read = records.project;
    const CImageInfoList &images = records.images;

    ASSERT_EQ(includes.GetFiles().size(), 2u);
    // Checked by position, so the order of the scripts is tested along with their names.
    EXPECT_EQ(includes.GetFiles()[0]->m_Filename, "Constant Definitions");
    EXPECT_EQ(includes.GetFiles()[1]->m_Filename, "\\prog\\Includes\\Scripts\\g.lua");
    ASSERT_EQ(read.m_ActionPlugins.size(), 1u);
    EXPECT_EQ(read.m_ActionPlugins[0]->m_Path, "\\prog\\Includes\\Plugins\\Tools\\MyPlug.lmd");
    EXPECT_EQ(read.m_ActionPlugins[0]->m_RelativePath, "Tools\\MyPlug.lmd");
    EXPECT_EQ(read.m_MainWindowSettings.m_CustomIcon, "\\proj\\files\\app.ico");
    EXPECT_EQ(read.m_MainWindowSettings.m_ImageFile, "\\proj\\img\\back.bmp");
    EXPECT_EQ(uninstall.m_MainWindowSettings.m_ImageFile, "\\proj\\img\\back.bmp");
    EXPECT_EQ(read.m_SkinFilename, "\\proj\\skins\\my.skin");
    EXPECT_EQ(read.m_BaseFolderArchive, "\\proj\\files");
    EXPECT_EQ(read.m_BaseFolderExternal, "\\proj\\files");
    ASSERT_EQ(images.m_images.size(), 1u);
    EXPECT_EQ(images.m_images[0]->m_source, "\\proj\\img\\back.bmp")
        << "named as the windows name it";
    // The whole target can be compared here because the test chose a fixed path; nothing is read
    // from or written to "/tmp/build" for it.
    EXPECT_EQ(images.m_images[0]->m_target, "\\tmp\\build\\BWIMG1.BMP");
}

TEST(SetupConfigFile, AFileThatCannotBeWrittenEndsTheBuild)
{
    pm::test::TempDir dir;
    RecordingBuilder builder;
    const pm::FixedClock clock(0);
    builder.SetClock(clock);
    // The folders in this path do not exist in the new temporary folder, so opening the file for
    // writing fails. The step must report that and not create the folders itself.
    const std::string path = dir.file("no/such/folder/BWDATA.DAT");
    EXPECT_EQ(pm::CreateSetupConfigFile(builder.Context(), builder, path), 3010);
    // Two lines are expected, the progress line and then the error, and the count is asserted
    // before lines[1] is read. The message ends with the full path given to the step.
    ASSERT_EQ(builder.lines.size(), 2u);
    EXPECT_EQ(builder.lines[1], "Error 3010: Failed to open config file for writing: " + path);
}

} // namespace
