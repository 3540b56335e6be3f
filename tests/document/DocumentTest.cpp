#include "DocumentFixture.h"

#include "document/CDesignDoc.h"
#include "desktop/projectfiles/core/ProjectFileQuestions.h"

#include "fixtures/PeBuilder.h"
#include "support/ScriptedAnswers.h"

#include "platform/Archive.h"
#include "platform/FileLocks.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "platform/ProgramVersion.h"
#include "platform/Replaceable.h"
#include "project/shell/ScreenController.h"
#include "project/storage/AutosaveCopies.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using pm::test::DocumentFixture;
using pm::test::readBytes;
using pm::test::writeBytes;
namespace fs = std::filesystem;

TEST(Document, ANewProjectHasItsDefaults)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(f.m_ui.messages.empty()) << f.m_ui.messages.front().text;

    ASSERT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().size(), 1u);
    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs()[0]->m_Name, "Default");
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), 1u);
    EXPECT_FALSE(doc->Project().CanUndo());
    EXPECT_EQ(doc->m_Content.m_BeforeScreens.size(), 2u);
    EXPECT_EQ(doc->m_Content.m_DuringInstScreenData.m_Screens.size(), 1u);
    EXPECT_EQ(doc->m_Content.m_UninstallData.m_AfterScreens.size(), 1u);
    ASSERT_EQ(doc->m_Content.m_Languages.size(), 1u);
    EXPECT_EQ(doc->m_Content.m_Languages[0]->m_default, 1);
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_Events.size(), 6u);
    EXPECT_EQ(doc->m_Content.m_UninstallData.m_Events.size(), 5u);
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileCreatedVer, pm::kProgramVersion);
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileCopyright, "Copyright 2023 ");
    EXPECT_EQ(doc->m_Content.m_SessionVars.GetValue("%ProductName%"), "My Product");
}

TEST(Document, ADataFolderWhoseNameHoldsABackslashGivesTheSameDefaults)
{
    DocumentFixture f("da\\ta");
    auto doc = f.makeDocument();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(f.m_ui.messages.empty()) << f.m_ui.messages.front().text;
    EXPECT_EQ(doc->m_Content.m_BeforeScreens.size(), 2u) << "the default screens are found";
    EXPECT_EQ(doc->m_Content.m_DuringInstScreenData.m_Screens.size(), 1u);
    EXPECT_NE(doc->Workspace().m_Themes.FindTheme("Default"), nullptr) << "the themes are found";
    EXPECT_EQ(doc->m_Content.m_SessionVars.GetValue("%ProductName%"), "My Product");
    EXPECT_FALSE(fs::exists(f.file("da/ta"))) << "nothing is made in a folder \"ta\" inside \"da\"";
}

TEST(Document, SavingALoadedProjectGivesTheSameBytes)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    doc->m_Content.m_ProjectData.m_ProjFileNotes = "Caf\xC3\xA9 \xE2\x98\x83";
    doc->m_Content.m_ProjectData.m_UserPrivilegeLevel = 1;
    doc->m_Content.m_ProjectData.m_RuntimeModules = {"Visual Basic 6", "DAO"};
    doc->m_Content.m_UninstallData.m_LFActionDetailLevel = 2;
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(f.file("first.pmr"))).ok());

    auto reopened = f.makeDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(pm::HostPath::fromNative(f.file("first.pmr"))).ok());
    EXPECT_EQ(reopened->m_Content.m_ProjectData.m_ProjFileNotes, "Caf\xC3\xA9 \xE2\x98\x83");
    EXPECT_EQ(reopened->m_Content.m_ProjectData.m_UserPrivilegeLevel, 1);
    EXPECT_EQ(reopened->m_Content.m_ProjectData.m_RuntimeModules,
              (std::vector<std::string>{"Visual Basic 6", "DAO"}));
    EXPECT_EQ(reopened->m_Content.m_UninstallData.m_LFActionDetailLevel, 2);
    EXPECT_EQ(reopened->Project().GetUndoSnapshotCount(), 1u);
    EXPECT_FALSE(reopened->IsModified());
    ASSERT_TRUE(reopened->OnSaveDocument(pm::HostPath::fromNative(f.file("second.pmr"))).ok());
    EXPECT_EQ(readBytes(f.file("first.pmr")), readBytes(f.file("second.pmr")));
    EXPECT_TRUE(f.m_ui.messages.empty()) << f.m_ui.messages.front().text;
}

TEST(Document, TheSampleProjectLoadsAndSavesTheSameBytes)
{
    DocumentFixture f;
    const std::string samples = std::string(PELLMOOR_SOURCE_DIR) + "/samples";
    auto doc = f.makeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(samples + "/Sample.pmr")).ok());
    EXPECT_TRUE(f.m_ui.messages.empty()) << f.m_ui.messages.front().text;

    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().size(), 2u);
    EXPECT_EQ(doc->m_Content.m_Languages.size(), 2u);
    for (auto phase : {pm::LuaConversionProject::ScreenPhase::BeforeInstalling,
                       pm::LuaConversionProject::ScreenPhase::WhileInstalling,
                       pm::LuaConversionProject::ScreenPhase::AfterInstalling,
                       pm::LuaConversionProject::ScreenPhase::BeforeUninstalling,
                       pm::LuaConversionProject::ScreenPhase::WhileUninstalling,
                       pm::LuaConversionProject::ScreenPhase::AfterUninstalling}) {
        EXPECT_FALSE(doc->GetScreens(phase)->empty());
        // Each screen keeps its texts in both of the project's languages.
        for (const auto &screen : *doc->GetScreens(phase)) {
            ASSERT_EQ(screen->GetLanguages().size(), 2u) << screen->m_Name;
            EXPECT_FALSE(screen->GetLanguages()[1]->m_messages.empty()) << screen->m_Name;
        }
    }
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileNotes,
              "Caf\xC3\xA9 \xE2\x98\x83: a Windows-1252 letter and a snowman.");
    // Its files are found wherever the samples folder lies.
    doc->FillDesignTimeConstants();
    ASSERT_FALSE(doc->m_Content.m_ArchiveFiles.empty());
    for (const auto &entry : doc->m_Content.m_ArchiveFiles) {
        const std::string path = doc->m_Constants.ExpandVariables(entry->m_FullName);
        EXPECT_TRUE(fs::is_regular_file(pm::toNativePath(path))) << path;
    }
    // The first configuration builds without UPX or signing tools, and its
    // output folder is a constant a constants file can replace.
    const CBuildConfig &first = *doc->m_Content.m_BuildConfigs.GetConfigs().front();
    EXPECT_EQ(first.m_Platform, 1);
    EXPECT_EQ(first.m_CodeSignSetups, 0u);
    EXPECT_EQ(first.m_OutputFolder, "#OUTPUTDIR#");
    EXPECT_EQ(doc->m_Constants.ExpandVariables(first.m_OutputFolder), samples + "\\Output");

    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(f.file("first.pmr"))).ok());
    auto again = f.makeDocument();
    ASSERT_TRUE(again->OnOpenDocument(pm::HostPath::fromNative(f.file("first.pmr"))).ok());
    ASSERT_TRUE(again->OnSaveDocument(pm::HostPath::fromNative(f.file("second.pmr"))).ok());
    EXPECT_TRUE(readBytes(f.file("first.pmr")) == readBytes(f.file("second.pmr")));
    EXPECT_TRUE(readBytes(f.file("first.pmr")) == readBytes(samples + "/Sample.pmr"))
        << "the sample is what the program writes";
}

TEST(Document, AProjectThatCannotBeReadSaysWhy)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(f.file("good.pmr"))).ok());
    const std::string good = readBytes(f.file("good.pmr"));
    const auto cut = [&](const char *element) {
        const std::string open = std::string("<") + element + ">";
        const std::string close = std::string("</") + element + ">";
        const auto from = good.find(open);
        const auto to = good.find(close, from) + close.size();
        return good.substr(0, from) + good.substr(to);
    };
    const struct
    {
        const char *name;
        std::string text;
        const char *error;
    } rows[] = {
        {"damaged.pmr", good.substr(0, good.size() / 2), "Invalid XML file: "},
        {"no-project-data.pmr", cut("ProjectData"),
         "Failed to read the \"ProjectData\" section of the project file."},
        {"no-uninstall-data.pmr", cut("UninstallData"),
         "Failed to read the \"UninstallData\" section of the project file."},
        {"no-configurations.pmr", cut("BuildConfigurations"),
         "Failed to read the \"BuildConfigurations\" section of the project file."},
    };
    for (const bool unattended : {false, true}) {
        f.m_app.m_unattended = unattended;
        f.m_app.m_standardOutput = unattended;
        for (const auto &row : rows) {
            writeBytes(f.file(row.name), row.text);
            f.m_ui.messages.clear();
            const pm::Status opened = doc->OnOpenDocument(pm::HostPath::fromNative(f.file(row.name)));
            EXPECT_EQ(opened.code(), pm::ProjectFileUnreadable) << row.name;
            EXPECT_EQ(opened.file(), f.file(row.name));
            const std::string &text = opened.message();
            if (std::string_view(row.error).back() == ' ') {
                // A file that does not parse: what the XML document found, and where.
                EXPECT_EQ(text.rfind(row.error, 0), 0u) << text;
                EXPECT_NE(text.find(" at offset "), std::string::npos) << text;
            } else {
                EXPECT_EQ(text, row.error);
                EXPECT_EQ(opened.offset(), 0u) << row.name << ": the file itself is sound";
            }
            EXPECT_EQ(doc->GetPathName(), "");
            // The document tells nobody, in a designer or an unattended run.
            EXPECT_TRUE(f.m_ui.messages.empty()) << row.name;
            EXPECT_TRUE(f.m_app.m_unattendedLines.empty()) << row.name;
            EXPECT_EQ(f.m_app.m_exitCode, 0) << row.name;

            // The designer shows the reason.
            pm::tellProjectFileFailure(opened);
            ASSERT_EQ(f.m_ui.messages.size(), 1u) << row.name;
            EXPECT_EQ(f.m_ui.messages[0].text, text);
            EXPECT_EQ(f.m_ui.messages[0].caption, "Error Loading Document");
            EXPECT_EQ(f.m_ui.messages[0].icon, pm::MessageIcon::Error);
        }
    }
}

// A damaged project file names the byte where the XML document stopped, in
// the text and as the offset of the open's status.
TEST(Document, OpeningADamagedFileGivesTheOffsetWhereItStops)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    const struct
    {
        const char *text;
        std::size_t offset;
        const char *problem;
    } rows[] = {
        {"<?xml version=\"1.0\"?><NotAProject>", 21,
         "Invalid XML file: 34 bytes, Element 'NotAProject' at offset 21 not ended."},
        {"<?xml version=\"1.0\"?>\r\n<DocumentData></Other>", 37, nullptr},
    };
    for (const auto &row : rows) {
        writeBytes(f.file("damaged.pmr"), row.text);
        const pm::Status opened = doc->OnOpenDocument(pm::HostPath::fromNative(f.file("damaged.pmr")));
        EXPECT_EQ(opened.code(), pm::ProjectFileUnreadable) << row.text;
        EXPECT_EQ(opened.file(), f.file("damaged.pmr"));
        EXPECT_EQ(opened.offset(), row.offset) << opened.message();
        EXPECT_NE(opened.message().find(" at offset " + std::to_string(row.offset)),
                  std::string::npos)
            << opened.message();
        if (row.problem != nullptr) {
            EXPECT_EQ(opened.message(), row.problem);
        }
    }
}

// A configuration the project file does not describe whole takes what it
// lacks from the designer's preferences, whoever reads it.
TEST(Document, ConfigurationsReadFromAFileTakeTheDesignersDefaults)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(f.file("project.pmr"))).ok());
    std::string text = readBytes(f.file("project.pmr"));
    const std::string element = "<CodeSignTimeStampURL/>\r\n";
    const auto at = text.find(element);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, element.size());
    writeBytes(f.file("project.pmr"), text);

    doc->Workspace().m_Preferences.m_CodeSignTimeStampURL = "http://stamp.example/designer";
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(f.file("project.pmr"))).ok());
    ASSERT_FALSE(doc->m_Content.m_BuildConfigs.GetConfigs().empty());
    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().front()->m_CodeSignTimeStampURL,
              "http://stamp.example/designer");
}

TEST(Document, UndoGoesBack25ChangesAndPutsBackWhatTheImageLeavesOut)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    for (int i = 1; i <= 30; ++i) {
        doc->m_Content.m_ProjectData.m_ProjFileDesc = "change " + std::to_string(i);
        doc->Project().recordChange(0, "Change");
    }
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), 26u);
    // Changed without a step of their own: an undo step puts back what its
    // snapshot holds of them, as of everything else.
    doc->m_Content.m_ProjectData.m_UserPrivilegeLevel = 0;
    doc->m_Content.m_ProjectData.m_RuntimeModules = {"DAO"};
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(doc->Project().Undo());
    EXPECT_FALSE(doc->Project().Undo());
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileDesc, "change 5");
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_UserPrivilegeLevel, 2);
    EXPECT_TRUE(doc->m_Content.m_ProjectData.m_RuntimeModules.empty());
    ASSERT_TRUE(doc->Project().Redo());
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileDesc, "change 6");
    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().size(), 1u) << "restoring clears the document first";
    EXPECT_EQ(doc->m_Content.m_BeforeScreens.size(), 2u);
}

// The bookmarks of every screen's scripts, in all six phases, outlive the
// undo step of another change.
TEST(Document, AnUndoStepKeepsTheBookmarksOfEveryScreensScripts)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    int line = 0;
    std::vector<std::vector<std::int32_t>> marked;
    doc->m_Content.ForEachScreen([&](CPMRScreenBase &screen) {
        ASSERT_FALSE(screen.m_Events.empty()) << screen.m_Name;
        screen.m_Events.back()->m_bookmarks = {line++, 40};
        marked.push_back(screen.m_Events.back()->m_bookmarks);
    });
    ASSERT_GE(marked.size(), 3u);
    doc->Project().recordChange(0, "Bookmarks");
    doc->m_Content.m_ProjectData.m_ProjFileAuthor = "Jo";
    doc->Project().recordChange(pm::ProjectDataChanged, "Author");
    ASSERT_TRUE(doc->Project().Undo()) << doc->Project().LastRestoreStatus().message();
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileAuthor, "");
    std::vector<std::vector<std::int32_t>> kept;
    doc->m_Content.ForEachScreen(
        [&](CPMRScreenBase &screen) { kept.push_back(screen.m_Events.back()->m_bookmarks); });
    EXPECT_EQ(kept, marked);
}

// An undo step gives the project back as its file holds it: the sample, with
// values its binary records leave out set to other than a fresh record's,
// saves the same bytes after an unrelated change is undone.
TEST(Document, AnUndoStepGivesTheSampleProjectBackByteForByte)
{
    DocumentFixture f;
    const std::string samples = std::string(PELLMOOR_SOURCE_DIR) + "/samples";
    auto doc = f.makeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(samples + "/Sample.pmr")).ok());
    pm::ProjectContent &content = doc->m_Content;
    content.m_ProjectData.m_UserPrivilegeLevel = 0;
    content.m_ProjectData.m_RuntimeModules = {"DAO", "MDAC"};
    content.m_UninstallData.m_LFActionDetailLevel = 2;
    content.m_ProjectData.FindEvent("On Startup")->m_bookmarks = {0, 7};
    content.m_UninstallData.FindEvent("On Shutdown")->m_bookmarks = {2};
    content.ForEachScreen([](CPMRScreenBase &screen) {
        if (!screen.m_Events.empty())
            screen.m_Events.front()->m_bookmarks = {1};
    });
    doc->Project().recordChange(pm::ProjectDataChanged | pm::UninstallChanged, "Settings");
    const std::string path = f.file("saved.pmr");
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    const std::string before = readBytes(path);
    EXPECT_NE(before.find("<UserPrivilegeLevel>0</UserPrivilegeLevel>"), std::string::npos);

    content.m_ProjectData.m_ProjFileAuthor = "Someone else";
    doc->Project().recordChange(pm::ProjectDataChanged, "Author");
    ASSERT_TRUE(doc->Project().Undo()) << doc->Project().LastRestoreStatus().message();
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    EXPECT_TRUE(readBytes(path) == before) << "the file as before the undone change";
}

TEST(Document, TellsItsWindowsWhatChangedAndOnlyWhenItDid)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    std::vector<unsigned> heard;
    pm::DocumentSubscription subscription(doc->Changes(),
                                          [&heard](unsigned changes) { heard.push_back(changes); });
    const auto take = [&heard] {
        unsigned all = 0;
        for (unsigned c : heard)
            all |= c;
        heard.clear();
        return all;
    };

    doc->OnNewDocument();
    // The windows let go of the old entries before they hear of the new ones.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), pm::ContentsClearing);
    EXPECT_EQ(take() & (pm::ContentsReplaced | pm::HistoryChanged),
              pm::ContentsReplaced | pm::HistoryChanged);

    const struct
    {
        const char *why;
        std::function<void()> change;
        unsigned expected;
    } rows[] = {
        {"an edit records a step and marks the project once",
         [&] { doc->Project().edit(pm::PackagesChanged, "Change").packages(); },
         pm::PackagesChanged | pm::ModifiedChanged | pm::HistoryChanged},
        {"marking it again changes nothing", [&] { doc->SetModifiedFlag(true); }, 0},
        {"a later edit tells only its parts and the history",
         [&] { doc->Project().edit(pm::LanguagesChanged, "Change").languages(); },
         pm::LanguagesChanged | pm::HistoryChanged},
        {"undo restores the contents",
         [&] { ASSERT_TRUE(doc->Project().Undo()); },
         pm::HistoryChanged | pm::ContentsClearing | pm::ContentsReplaced},
        {"redo too", [&] { ASSERT_TRUE(doc->Project().Redo()); },
         pm::HistoryChanged | pm::ContentsClearing | pm::ContentsReplaced},
        {"undo with one snapshot left does nothing", [&] {
             while (doc->Project().CanUndo())
                 ASSERT_TRUE(doc->Project().Undo());
             heard.clear();
             EXPECT_FALSE(doc->Project().Undo());
         }, 0},
        {"a build starts", [&] { doc->SetBuilding(1); }, pm::BuildingChanged},
        {"Stop Build clears the flag", [&] { doc->SetBuilding(0); }, pm::BuildingChanged},
        {"a list changed by a view", [&] { doc->Project().recordChange(pm::ArchiveFilesChanged, "Change"); },
         pm::ArchiveFilesChanged | pm::HistoryChanged},
        {"a new path", [&] { doc->SetPathName(pm::HostPath::fromNative(f.file("a.pmr"))); }, pm::PathChanged},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        row.change();
        EXPECT_EQ(take(), row.expected);
    }

    subscription.reset();
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(heard.empty()) << "an ended subscription hears nothing";
}

TEST(Document, AListenerMayEndOtherSubscriptionsWhileItIsTold)
{
    pm::DocumentNotifier notifier;
    std::vector<int> calls;
    int second = 0;
    notifier.subscribe([&](unsigned) {
        calls.push_back(1);
        notifier.unsubscribe(second);
        notifier.subscribe([&](unsigned) { calls.push_back(3); });
    });
    second = notifier.subscribe([&](unsigned) { calls.push_back(2); });
    notifier.notify(pm::ModifiedChanged);
    EXPECT_EQ(calls, std::vector<int>{1}) << "neither the removed nor the added one is told";
    notifier.notify(0);
    EXPECT_EQ(calls, std::vector<int>{1}) << "no change, no call";
}

TEST(Document, EmptyMissingAndReadOnlyFiles)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    writeBytes(f.file("empty.pmr"), "");
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(f.file("empty.pmr"))).ok());
    EXPECT_EQ(doc->GetPathName(), f.file("empty.pmr")) << "an empty file opens as a new project";
    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().size(), 1u);
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), 1u);

    const pm::Status missing = doc->OnOpenDocument(pm::HostPath::fromNative(f.file("missing.pmr")));
    EXPECT_EQ(missing.code(), pm::ProjectFileMissing);
    EXPECT_EQ(missing.file(), f.file("missing.pmr"));
    EXPECT_TRUE(f.m_ui.messages.empty()) << "the document tells nobody";
    pm::tellProjectFileFailure(missing);
    ASSERT_EQ(f.m_ui.messages.size(), 1u);
    EXPECT_EQ(f.m_ui.messages[0].text, "Failed to find project file: " + f.file("missing.pmr"));
    EXPECT_EQ(f.m_ui.messages[0].caption, "Notice");
    EXPECT_EQ(f.m_ui.messages[0].icon, pm::MessageIcon::Warning);
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().size(), 1u) << "a new project in its place";

    // A read-only project: the Open command asks first, the question's
    // default is Yes; unattended nothing is asked. The document asks nothing.
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(f.file("locked.pmr"))).ok());
    fs::permissions(f.file("locked.pmr"), fs::perms::owner_read | fs::perms::group_read);
    for (const bool unattended : {false, true}) {
        f.m_ui.questions.clear();
        EXPECT_TRUE(pm::confirmOpenReadOnly(f.file("locked.pmr"), unattended));
        ASSERT_EQ(f.m_ui.questions.size(), unattended ? 0u : 1u);
        if (!unattended) {
            EXPECT_EQ(f.m_ui.questions[0].caption, "File is Read-Only");
        }
        EXPECT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(f.file("locked.pmr"))).ok());
    }
    EXPECT_EQ(f.m_ui.questions.size(), 0u) << "opening asks nothing";
    // Answered No: nothing is to be opened and nothing is to be told.
    pm::test::ScriptedAnswers no;
    no.answers = {false};
    {
        const pm::ScopedUserInteraction answering(no);
        EXPECT_FALSE(pm::confirmOpenReadOnly(f.file("locked.pmr"), false));
        EXPECT_TRUE(pm::confirmOpenReadOnly(f.file("empty.pmr"), false)) << "writable: not asked";
    }
    EXPECT_EQ(no.questions.size(), 1u);
    EXPECT_TRUE(no.messages.empty());
    // Saving over it replaces it.
    EXPECT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(f.file("locked.pmr"))).ok());
}

// Only a regular file is a project, or an empty one a new project: a pipe or
// a device (or a link to one) has no size to go by and is refused with why.
TEST(Document, WhatIsNoRegularFileIsNoProject)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    ASSERT_EQ(::mkfifo(f.file("pipe.pmr").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", f.file("zero.pmr"));
    fs::create_symlink(f.file("pipe.pmr"), f.file("to-pipe.pmr"));
    const struct
    {
        std::string path;
        const char *why;
    } rows[] = {
        {f.file("pipe.pmr"), "Not a regular file: a named pipe"},
        {"/dev/zero", "Not a regular file: a character device"},
        {f.file("zero.pmr"), "Not a regular file: a character device"},
        {f.file("to-pipe.pmr"), "Not a regular file: a named pipe"},
    };
    for (const auto &row : rows) {
        const pm::Status opened = doc->OnOpenDocument(pm::HostPath::fromNative(row.path));
        EXPECT_EQ(opened.code(), pm::ProjectFileUnreadable) << row.path;
        EXPECT_EQ(opened.message(), row.why) << row.path;
        EXPECT_EQ(opened.file(), row.path);
        EXPECT_EQ(doc->GetPathName(), "") << row.path;
    }
}

// The project's folder is a host path: a "\\" in its name is part of it, for
// the save and for the autosave copies beside the project.
TEST(Document, AProjectInAFolderWithABackslashInItsNameIsSavedThere)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    fs::create_directories(f.file("a\\b"));
    const std::string path = f.file("a\\b/my\\proj.pmr");
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(path)).ok());
    EXPECT_TRUE(fs::is_regular_file(path));
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
    EXPECT_EQ(doc->GetPathName(), path);
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok()) << "saved again in place";
    ASSERT_TRUE(doc->Autosave().ok());
    EXPECT_TRUE(fs::is_regular_file(f.file("a\\b/Autosave/") + pm::autosaveFileName(f.m_clock)));
    EXPECT_FALSE(fs::exists(f.file("a"))) << "no folder of the name's parts";

    // "#PROJECTFILEDIR#" names that very folder when a file's facts are read,
    // whether the list reads them one by one or many at once.
    fs::create_directories(f.file("a\\b/files"));
    pm::test::writeBytes(f.file("a\\b/files/x.txt"), "twelve bytes");
    CSetupFileData entry;
    entry.m_FullName = "#PROJECTFILEDIR#\\files\\x.txt";
    ASSERT_TRUE(doc->ReadFileVersionInfo(entry));
    EXPECT_EQ(entry.m_Size, 12u);
    CSetupFileData many;
    many.m_FullName = entry.m_FullName;
    ASSERT_TRUE(doc->FileFactsReader()(many, doc->HostPathOf(many.m_FullName), nullptr));
    EXPECT_EQ(many.m_Size, 12u);
    EXPECT_EQ(doc->PathResolver().resolve(pm::StoredPath("#PROJECTFILEDIR#\\files\\x.txt")).native(),
              f.file("a\\b/files/x.txt"));
}

// A screen that took a theme's style over names the theme's images by their
// full paths (the Style page does so). A theme folder is a host folder: the
// previews and the document read such an image in the folder whose name holds
// a "\", never at the name the "\" would split into; the project's own names
// are read as its paths are.
TEST(Document, AScreensImageInAThemeFolderNamedWithABackslashIsReadThere)
{
    DocumentFixture f;
    const std::string themes = f.file("a\\dd");
    fs::create_directories(f.file("user/Brackwater/Pellmoor/9.0"));
    writeBytes(f.file("user/Brackwater/Pellmoor/9.0/Preferences.xml"),
               "<Preferences><Folders><AdditionalThemesFolder>" + themes +
                   "</AdditionalThemesFolder></Folders></Preferences>");
    for (const std::string &folder : {themes + "/Mine", f.file("a/dd/Mine")}) {
        fs::create_directories(folder);
        writeBytes(folder + "/top.bmp", "BM");
    }
    CPMRThemeData theme;
    theme.m_name = "Mine";
    theme.m_folder = themes + "/Mine";
    theme.m_file = theme.m_folder + "/Mine.xml";
    ASSERT_TRUE(CPMRThemeManager().SaveThemeFile(&theme));
    auto doc = f.makeDocument();
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_NE(doc->Workspace().m_Themes.FindTheme("Mine"), nullptr);

    const std::string top = themes + "/Mine/top.bmp";
    EXPECT_EQ(doc->PathResolver().resolve(pm::StoredPath(top)).native(), top);
    EXPECT_EQ(doc->GetThemeFilePath(top, 1), top) << "the preview's image";
    EXPECT_EQ(doc->GetThemeFilePath("#PMRDIR#\\Themes\\Default\\top_banner.bmp", 1),
              f.m_dataFolder + "/Themes/Default/top_banner.bmp");
    EXPECT_EQ(doc->GetThemeFilePath("top_banner.bmp", 0),
              f.m_dataFolder + "/Themes/Default/top_banner.bmp")
        << "a screen that follows the theme";
}

TEST(Document, EveryDamagedFiltersFileOfTheUserIsKept)
{
    DocumentFixture f;
    const std::string userFilters = f.m_folders.GetFilePath(7);
    fs::create_directories(fs::path(userFilters).parent_path());
    const char *damaged[] = {"<Filters/>", "no XML at all"};
    for (const char *bytes : damaged) {
        writeBytes(userFilters, bytes);
        f.m_ui.messages.clear();
        auto doc = f.makeDocument();
        EXPECT_TRUE(f.m_ui.messages.empty()) << "the workspace tells nobody";
        const auto &notices = doc->Workspace().StartupNotices();
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices[0].text, "Failed to initialize user filters: " + userFilters);
        EXPECT_EQ(notices[0].caption, "Error");
        EXPECT_EQ(readBytes(userFilters), "<PMRListFilters/>\r\n")
            << "the user's copy is made again from the product's";
    }
    EXPECT_EQ(readBytes(userFilters + ".bad"), damaged[0]) << "the first copy stays";
    EXPECT_EQ(readBytes(userFilters + ".bad2"), damaged[1]);
}

TEST(Document, FileFactsComeFromTheFile)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    doc->Workspace().m_Preferences.m_VersionFileExtensions = "exe, dll";
    pm::test::PeRecipe recipe;
    recipe.version = pm::test::PeVersionRecipe{};
    recipe.version->file[0] = 2;
    recipe.version->file[3] = 7;
    recipe.version->product[0] = 3;
    const std::string program = pm::test::buildPe(recipe);
    writeBytes(f.file("tool.exe"), program);
    writeBytes(f.file("tool.txt"), program);

    const struct
    {
        const char *name;
        const char *ext;
        bool found;
        int trueVersion;
        std::uint32_t fileMS, fileLS, productMS;
    } rows[] = {
        {"tool.exe", "exe", true, 1, 0x20000, 7, 0x30000},
        {"tool.txt", "txt", true, 0, 0, 0, 0},
        {"none.exe", "exe", false, 9, 9, 9, 9},
    };
    for (const auto &row : rows) {
        CSetupFileData entry;
        entry.m_FullName = "#PROJECTFILEDIR#/" + std::string(row.name);
        entry.m_Ext = row.ext;
        entry.m_UseTrueVer = 9;
        entry.m_FileVerMS = entry.m_FileVerLS = entry.m_ProdVerMS = 9;
        doc->SetPathName(pm::HostPath::fromNative(f.file("project.pmr")));
        EXPECT_EQ(doc->ReadFileVersionInfo(entry), row.found) << row.name;
        EXPECT_EQ(entry.m_UseTrueVer, row.trueVersion) << row.name;
        EXPECT_EQ(entry.m_FileVerMS, row.fileMS) << row.name;
        EXPECT_EQ(entry.m_FileVerLS, row.fileLS) << row.name;
        EXPECT_EQ(entry.m_ProdVerMS, row.productMS) << row.name;
        EXPECT_EQ(entry.m_Size, row.found ? program.size() : 0u) << row.name;

        // The reader a build takes reads the same from the file the build
        // found, and leaves the document's constants as they were.
        CSetupFileData again;
        again.m_FullName = entry.m_FullName;
        again.m_Ext = entry.m_Ext;
        doc->m_Constants.DeleteAll();
        const auto readFacts = doc->FileFactsReader();
        EXPECT_EQ(readFacts(again, pm::HostPath::fromNative(f.file(row.name)), nullptr), row.found)
            << row.name;
        EXPECT_EQ(again.m_FileVerMS, row.found ? row.fileMS : 0u) << row.name;
        EXPECT_EQ(again.m_Size, entry.m_Size) << row.name;
        EXPECT_TRUE(doc->m_Constants.GetVariables().empty()) << row.name;
    }
}

TEST(Document, APreviewShowsACopy)
{
    struct Recorder : CScreenController
    {
        void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
                 std::string_view start) override
        {
            shown.push_back(screens.front().get());
            names.push_back(screens.front()->m_Name);
            banners.push_back(screens.front()->GetStyle().m_TBIMG);
            EXPECT_TRUE(start.empty());
        }
        std::vector<const CPMRScreenBase *> shown;
        std::vector<std::string> names, banners;
    } controller;
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    CPMRScreenBase &screen = *doc->m_Content.m_BeforeScreens.front();
    CStyleData own = screen.GetStyle();
    own.m_TBIMG = "own.bmp";
    screen.SetStyle(own);
    doc->PreviewScreen(&screen, controller);
    doc->PreviewScreen(nullptr, controller);
    ASSERT_EQ(controller.shown.size(), 1u);
    EXPECT_NE(controller.shown[0], &screen);
    EXPECT_EQ(controller.names[0], screen.m_Name);
    EXPECT_EQ(controller.banners[0], "top_banner.bmp") << "the copy wears the project theme";
    EXPECT_EQ(screen.GetStyle().m_TBIMG, "own.bmp") << "the previewed screen is not changed";
}

TEST(Document, TheBinaryImageIsStableAndChecksItsFormat)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    const auto image = [&] {
        pm::MemoryFile file;
        pm::Archive ar(file, pm::Archive::Store);
        doc->Serialize(ar);
        return std::string(file.bytes());
    };
    const std::string first = image();
    EXPECT_TRUE(first == image()) << "storing twice gives the same bytes";
    EXPECT_EQ(first.substr(0, 8), std::string("\x09\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(first.substr(8, 9), "\x08Pellmoor");

    const struct
    {
        std::size_t at;
        char value;
        const char *message;
    } rows[] = {
        {0, 8, "This is not a valid Pellmoor 9 project file.\nUse the Project Converter to update your project."},
        {4, 1, "Unrecognized project file version."},
    };
    for (const auto &row : rows) {
        std::string bytes = first;
        bytes[row.at] = row.value;
        f.m_ui.messages.clear();
        doc->DeleteContents();
        pm::MemoryFile file(bytes);
        pm::Archive ar(file, pm::Archive::Load);
        doc->Serialize(ar);
        EXPECT_FALSE(ar.ok());
        EXPECT_EQ(ar.status().message(), row.message);
        EXPECT_TRUE(f.m_ui.messages.empty()) << "the document tells nobody";
        EXPECT_TRUE(doc->m_Content.m_BuildConfigs.GetConfigs().empty()) << "nothing more is read";
    }
}

TEST(Document, AFailedSaveLeavesTheOldFileWhole)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    writeBytes(f.file("project.pmr"), "the previous project");
    // The new file may not grow past a few bytes: the write fails, also for root.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const pm::Status saved = doc->OnSaveDocument(pm::HostPath::fromNative(f.file("project.pmr")));
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(saved.code(), pm::ProjectFileNotSaved);
    EXPECT_EQ(saved.file(), f.file("project.pmr"));
    EXPECT_EQ(readBytes(f.file("project.pmr")), "the previous project");
    EXPECT_TRUE(f.m_ui.messages.empty()) << "the document tells nobody";
    pm::tellProjectFileFailure(saved);
    ASSERT_EQ(f.m_ui.messages.size(), 1u);
    EXPECT_EQ(f.m_ui.messages[0].caption, "Error Saving Document");
    EXPECT_EQ(f.m_ui.messages[0].text, "XML save to file failed: Cannot write \""
                                           + f.file("project.pmr") + "\": File too large.");
}

TEST(Document, AutosaveKeepsTheNewestCopies)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    EXPECT_EQ(doc->Autosave().code(), pm::ProjectFileNotDone)
        << "a project never saved has no autosave folder";
    fs::create_directories(f.file("p"));
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("p/project.pmr"))).ok());
    doc->Workspace().m_Preferences.m_AutoSavePurgeLevel = 3;
    std::vector<std::string> written;
    for (int i = 0; i < 5; ++i) {
        doc->SetModifiedFlag(true);
        ASSERT_TRUE(doc->Autosave().ok());
        EXPECT_TRUE(doc->IsModified()) << "an autosave leaves the modified flag";
        written.push_back(f.file("p/Autosave/") + pm::autosaveFileName(f.m_clock));
        f.m_clock.advance(600);
    }
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(f.file("p/Autosave")))
        left.push_back(entry.path().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>(written.end() - 3, written.end()));
    EXPECT_EQ(doc->GetPathName(), f.file("p/project.pmr"));
}

// The autosave's copies are the program's own files: in a project folder
// that other users share, a copy never goes through a link, nor into a folder
// of another user; what such a link leads to stays as it was, and a refusal
// is told as a failed save is.
TEST(Document, AutosaveNeverWritesThroughALinkNorIntoAFolderOfAnotherUser)
{
    enum Plant { TheirFolderWithLinks, TheirLinkForTheFolder, TheirLinkInOwnFolder, OwnLink };
    struct Row
    {
        const char *why;
        Plant plant;
        bool written;
    };
    const Row rows[] = {
        {"their Autosave folder, links named as the next copies", TheirFolderWithLinks, false},
        {"their link in place of the Autosave folder", TheirLinkForTheFolder, false},
        {"their link at the next copy's name in the author's folder", TheirLinkInOwnFolder, true},
        {"a link that came with the project, at the next copy's name", OwnLink, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        DocumentFixture f;
        auto doc = f.makeDocument();
        doc->OnNewDocument();
        const std::string secret =
            pm::test::makeSecretBesideSharedFolder(f.file("home"), f.file("shared"));
        ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("shared/project.pmr"))).ok());
        const std::string folder = f.file("shared/Autosave");
        const std::string next = folder + "/" + pm::autosaveFileName(f.m_clock);
        const std::string after = folder + "/" + pm::autosaveFileName(pm::FixedClock(
                                                     f.m_clock.now() + 1));
        std::string why;
        bool planted = true;
        switch (row.plant) {
        case TheirFolderWithLinks:
            planted = pm::test::makeOthersFolder(folder, pm::test::OthersFolder::OwnedByAnother,
                                                 why)
                      && pm::test::makeOthersLink(secret, next, why)
                      && pm::test::makeOthersLink(secret, after, why);
            break;
        case TheirLinkForTheFolder:
            planted = pm::test::makeOthersLink(f.file("home"), folder, why);
            break;
        case TheirLinkInOwnFolder:
            fs::create_directory(folder);
            planted = pm::test::makeOthersLink(secret, next, why);
            break;
        case OwnLink:
            fs::create_directory(folder);
            fs::create_symlink(secret, next);
            break;
        }
        if (!planted)
            GTEST_SKIP() << why;

        const pm::Status saved = doc->Autosave();
        EXPECT_EQ(readBytes(secret), pm::test::kAuthorsSecret);
        EXPECT_EQ(std::distance(fs::directory_iterator(f.file("home")), fs::directory_iterator()),
                  1);
        if (row.written) {
            ASSERT_TRUE(saved.ok()) << saved.message();
            EXPECT_FALSE(fs::is_symlink(next)) << "the link at the copy's name is replaced";
            EXPECT_NE(readBytes(next).find("<DocumentData>"), std::string::npos);
            continue;
        }
        EXPECT_EQ(saved.code(), pm::ProjectFileNotSaved);
        EXPECT_EQ(saved.file(), next);
        EXPECT_EQ(saved.message(),
                  row.plant == TheirFolderWithLinks
                      ? "The folder \"" + folder
                            + "\" belongs to another user: nothing is written there"
                      : "The link \"" + folder + "\" to \"" + f.file("home")
                            + "\" belongs to another user and is not followed");
        if (row.plant == TheirFolderWithLinks) {
            EXPECT_TRUE(fs::is_symlink(next)) << "their links stay, the purge does not go there";
            EXPECT_TRUE(fs::is_symlink(after));
        }
        pm::tellProjectFileFailure(saved);
        ASSERT_EQ(f.m_ui.messages.size(), 1u);
        EXPECT_EQ(f.m_ui.messages[0].caption, "Error Saving Document");
    }
}

// Save and Save As write through a link only when it is the author's own:
// one another user planted is refused with a message naming it, and the
// file it leads to stays as it was.
TEST(Document, ASaveThroughALinkOfAnotherUserIsRefusedNamingIt)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    const std::string secret =
        pm::test::makeSecretBesideSharedFolder(f.file("home"), f.file("shared"));
    const std::string planted = f.file("shared/project.pmr");
    std::string why;
    if (!pm::test::makeOthersLink(secret, planted, why))
        GTEST_SKIP() << why;
    const pm::Status saved = doc->DoSave(pm::HostPath::fromNative(planted));
    EXPECT_EQ(saved.code(), pm::ProjectFileNotSaved);
    EXPECT_EQ(saved.message(), "XML save to file failed: The link \"" + planted + "\" to \""
                                   + secret + "\" belongs to another user and is not followed.");
    EXPECT_EQ(readBytes(secret), pm::test::kAuthorsSecret);
    EXPECT_EQ(doc->GetPathName(), "");

    const std::string own = f.file("shared/mine.pmr");
    fs::create_symlink(f.file("home/mine.pmr"), own);
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(own)).ok());
    EXPECT_TRUE(fs::is_symlink(own));
    EXPECT_NE(readBytes(f.file("home/mine.pmr")).find("<DocumentData>"), std::string::npos);
}

// A project reached through a link another user owns, at its own name or on
// its way, is not opened: the failure names the link and its owner, in the
// words a save through it uses, and the author's project it leads to is not
// read. The author's own link is opened as the file it leads to.
TEST(Document, AProjectReachedThroughAnotherUsersLinkIsNotOpened)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    doc->m_Content.m_ProjectData.m_ProjFileNotes = "the author's private notes";
    fs::create_directories(f.file("home/private"));
    const std::string secret = f.file("home/private/Secret.pmr");
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(secret)).ok());
    ASSERT_EQ(::chmod(f.file("home/private").c_str(), 0700), 0);
    pm::test::makeSharedFolder(f.file("team"));
    std::string why;
    if (!pm::test::makeOthersLink(secret, f.file("team/Team.pmr"), why) ||
        !pm::test::makeOthersLink(f.file("home/private"), f.file("team/p"), why))
        GTEST_SKIP() << why;
    const std::string nobody = pm::ownerName(pm::test::kAnotherUser);
    const struct
    {
        std::string path;
        std::string refusal;
    } rows[] = {
        {f.file("team/Team.pmr"), "The link \"" + f.file("team/Team.pmr") + "\" to \"" + secret +
                                      "\" belongs to another user (" + nobody +
                                      ") and is not followed"},
        {f.file("team/p/Secret.pmr"), "The link \"" + f.file("team/p") + "\" to \"" +
                                          f.file("home/private") +
                                          "\" belongs to another user (" + nobody +
                                          ") and is not followed"},
    };
    for (const auto &row : rows) {
        doc->OnNewDocument();
        const pm::Status opened = doc->OnOpenDocument(pm::HostPath::fromNative(row.path));
        EXPECT_EQ(opened.code(), pm::ProjectFileUnreadable) << row.path;
        EXPECT_EQ(opened.message(), row.refusal);
        EXPECT_EQ(opened.file(), row.path);
        EXPECT_EQ(doc->GetPathName(), "");
        EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileNotes, "") << row.path;
    }
    fs::create_symlink(secret, f.file("team/Mine.pmr"));
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(f.file("team/Mine.pmr"))).ok());
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileNotes, "the author's private notes");
}

// A project opened through the author's own links keeps the folder of the
// file they lead to as its folder, however it is named: through a linked
// folder, by a link at its own name, with a ".." after a link. Its
// relative paths and #PROJECTFILEDIR# start there, as the system takes a
// ".." (the designer's file list finds what the build takes, not a file at
// the place the name's text would fold to), its autosave copies go beside
// that file, and Save As through a linked folder keeps the same folder.
TEST(Document, AProjectOpenedThroughTheAuthorsLinksStartsItsPathsWhereItsFileLies)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    const std::string folder = f.file("home/projects/app");
    fs::create_directories(folder);
    const std::string project = folder + "/App.pmr";
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(project)).ok());
    fs::create_directory_symlink("projects/app", f.file("home/work"));
    fs::create_symlink("projects/app/App.pmr", f.file("home/App.pmr"));
    fs::create_directories(f.file("home/projects/shared"));
    fs::create_directories(f.file("home/shared"));
    const std::string common = f.file("home/projects/shared/common.dll");
    writeBytes(common, "current");
    writeBytes(f.file("home/shared/common.dll"), "older");

    for (const std::string &named : {f.file("home/work/App.pmr"), f.file("home/App.pmr"),
                                     f.file("home/work/../app/App.pmr"), project}) {
        SCOPED_TRACE(named);
        ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(named)).ok());
        EXPECT_EQ(doc->GetPathName(), project);
        EXPECT_EQ(doc->HostPathOf("#PROJECTFILEDIR#\\..\\shared\\common.dll").native(), common);
        EXPECT_EQ(doc->HostPathOf("..\\shared\\common.dll").native(), common);
        fs::remove_all(folder + "/Autosave");
        ASSERT_TRUE(doc->Autosave().ok());
        EXPECT_FALSE(fs::is_empty(folder + "/Autosave"));
        EXPECT_FALSE(fs::exists(f.file("home/Autosave"))) << "no copies beside the link";
    }

    // Save writes the file opened; the author's link to it stays a link.
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(f.file("home/App.pmr"))).ok());
    doc->m_Content.m_ProjectData.m_ProjFileNotes = "saved through the link";
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(doc->GetPathName())).ok());
    EXPECT_TRUE(fs::is_symlink(f.file("home/App.pmr")));
    EXPECT_NE(readBytes(project).find("saved through the link"), std::string::npos);

    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("home/work/Copy.pmr"))).ok());
    EXPECT_EQ(doc->GetPathName(), folder + "/Copy.pmr");
    EXPECT_EQ(doc->HostPathOf("..\\shared\\common.dll").native(), common);
}

// Saving a read-only project file makes it writable by its owner, as the
// save's first step sets the file's attributes to normal: the next open asks
// nothing. The rest of its mode stays.
TEST(Document, SavingAReadOnlyProjectMakesItWritableSoTheNextOpenAsksNothing)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    for (const char *name : {"locked.pmr", "other.pmr"}) {
        ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file(name))).ok());
        ASSERT_EQ(::chmod(f.file(name).c_str(), 0444), 0);
    }
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(f.file("locked.pmr"))).ok());
    doc->SetModifiedFlag(true);
    // Save, and Save As over another read-only project file.
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("locked.pmr"))).ok());
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("other.pmr"))).ok());
    for (const char *name : {"locked.pmr", "other.pmr"}) {
        struct stat info {};
        ASSERT_EQ(::stat(f.file(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u) << name;
        f.m_ui.questions.clear();
        EXPECT_TRUE(pm::confirmOpenReadOnly(f.file(name), false));
        EXPECT_TRUE(f.m_ui.questions.empty()) << name << " is read-only no more";
    }
}

// Two designers on one project: a save over the project file that another
// designer saved since this one opened or last saved it writes nothing and
// says why, and the project keeps its changes, until the caller (having
// asked the author) says to save over it. The designer's own saves, and a
// file removed since, ask nothing.
TEST(Document, ASaveOverAProjectFileAnotherDesignerSavedSinceWaitsForTheAuthor)
{
    DocumentFixture f;
    const pm::HostPath path = pm::HostPath::fromNative(f.file("shared.pmr"));
    auto a = f.makeDocument();
    a->OnNewDocument();
    a->m_Content.m_ProjectData.m_ProjFileDesc = "first";
    ASSERT_TRUE(a->DoSave(path).ok());
    auto b = f.makeDocument();
    ASSERT_TRUE(b->OnOpenDocument(path).ok());

    // A saves a change, then B one: B's save would drop A's.
    a->m_Content.m_ProjectData.m_ProjFileDesc = "A's change";
    a->SetModifiedFlag(true);
    ASSERT_TRUE(a->DoSave(path).ok()) << "A's own save since opening asks nothing";
    b->m_Content.m_ProjectData.m_ProjFileDesc = "B's change";
    b->SetModifiedFlag(true);
    EXPECT_TRUE(b->ProjectFileChangedOnDisk(path));
    const pm::Status refused = b->DoSave(path);
    EXPECT_EQ(refused.code(), pm::ProjectFileChanged);
    EXPECT_EQ(refused.file(), path.native());
    EXPECT_EQ(refused.message(), "The project was not saved: the file \"" + path.native()
                                     + "\" has changed on disk since it was opened or last "
                                       "saved here.");
    EXPECT_NE(readBytes(path.native()).find("A's change"), std::string::npos);
    EXPECT_TRUE(b->IsModified()) << "B's changes are kept, unsaved";
    EXPECT_EQ(b->OnSaveDocument(path).code(), pm::ProjectFileChanged);

    // Told the author said so, B saves over it; then A is asked in turn.
    ASSERT_TRUE(b->DoSave(path, true, true).ok());
    EXPECT_NE(readBytes(path.native()).find("B's change"), std::string::npos);
    EXPECT_FALSE(b->IsModified());
    ASSERT_TRUE(b->DoSave(path).ok()) << "B's own saves ask nothing";
    a->SetModifiedFlag(true);
    EXPECT_EQ(a->DoSave(path).code(), pm::ProjectFileChanged);
    EXPECT_NE(readBytes(path.native()).find("B's change"), std::string::npos);

    // A copy elsewhere is no save over the file; a file removed since holds
    // nothing to lose.
    EXPECT_TRUE(a->DoSave(pm::HostPath::fromNative(f.file("copy.pmr")), false).ok());
    fs::remove(path.native());
    EXPECT_TRUE(a->DoSave(path).ok());
    EXPECT_NE(readBytes(path.native()).find("A's change"), std::string::npos);
}

// The question before saving over a project another designer saved: its
// default keeps this designer's work unsaved.
TEST(Document, TheQuestionBeforeSavingOverAChangedProjectKeepsTheWorkByDefault)
{
    pm::RecordingInteraction ui;
    const pm::ScopedUserInteraction scope(ui);
    EXPECT_FALSE(pm::confirmSaveOverChangedProject("/p/shared.pmr"));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].caption, "File Changed on Disk");
    EXPECT_EQ(ui.questions[0].text,
              "The file \"/p/shared.pmr\" has changed on disk since it was opened or last saved "
              "here: another designer or program has saved it.\n\nDo you want to save over it? "
              "Yes replaces what was saved there with this project; No keeps your changes here, "
              "unsaved.");
    pm::test::ScriptedAnswers yes;
    yes.answers = {true};
    const pm::ScopedUserInteraction answering(yes);
    EXPECT_TRUE(pm::confirmSaveOverChangedProject("/p/shared.pmr"));
}

std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A project folder unpacked from another author's archive may hold a link
// "Autosave -> ../../Documents/Autosave" (the user's own once unpacked), or a
// named pipe at that name. The designer, left open, deletes none of the
// copies the link leads to and writes nothing there: the autosave is told
// as a failed save naming the link and where it leads (or what stands
// there), once while the designer runs, and a link to another place is told
// again.
TEST(Document, AnAutosaveFolderThatIsNoRealFolderTakesNoCopyLosesNoneAndIsToldOnce)
{
    enum Plant { ShippedLink, NamedPipe };
    for (const Plant plant : {ShippedLink, NamedPipe}) {
        SCOPED_TRACE(plant == ShippedLink ? "a link shipped in the project" : "a named pipe");
        DocumentFixture f;
        auto doc = f.makeDocument();
        doc->OnNewDocument();
        const std::string documents = f.file("home/Documents/Autosave");
        const std::vector<std::string> others = pm::test::makeOtherProjectsAutosaveCopies(documents);
        fs::create_directories(f.file("home/unpacked/proj"));
        const std::string folder = f.file("home/unpacked/proj/Autosave");
        if (plant == ShippedLink)
            fs::create_symlink("../../Documents/Autosave", folder);
        else
            ASSERT_EQ(::mkfifo(folder.c_str(), 0600), 0);
        ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(f.file("home/unpacked/proj/Setup.pmr")))
                        .ok());
        doc->Workspace().m_Preferences.m_AutoSavePurgeLevel = 1;

        const pm::Status first = doc->Autosave();
        EXPECT_EQ(first.code(), pm::ProjectFileNotSaved);
        EXPECT_EQ(first.file(), folder + "/" + pm::autosaveFileName(f.m_clock));
        const std::string why =
            plant == ShippedLink
                ? "\"" + folder + "\" is a link to \"../../Documents/Autosave\", not a folder: "
                                  "it is not followed"
                : folder + ": Not a folder: a named pipe";
        EXPECT_EQ(first.message(), why);
        pm::tellProjectFileFailure(first);
        ASSERT_EQ(f.m_ui.messages.size(), 1u);
        EXPECT_EQ(f.m_ui.messages[0].caption, "Error Saving Document");
        EXPECT_EQ(f.m_ui.messages[0].text, why);

        // Left open: the next autosaves tell nothing more and do nothing.
        for (int i = 0; i < 3; ++i) {
            f.m_clock.advance(600);
            EXPECT_EQ(doc->Autosave().code(), pm::ProjectFileNotDone);
        }
        EXPECT_EQ(namesIn(documents), others);
        for (const std::string &name : others)
            EXPECT_EQ(readBytes(documents + "/" + name), pm::test::kOtherProjectsCopy);
        EXPECT_EQ(namesIn(f.file("home/unpacked/proj")),
                  (std::vector<std::string>{"Autosave", "Setup.pmr"}));
        if (plant == ShippedLink) {
            fs::remove(folder);
            fs::create_symlink("../../Elsewhere", folder);
            EXPECT_EQ(doc->Autosave().message(),
                      "\"" + folder + "\" is a link to \"../../Elsewhere\", not a folder: it is "
                                      "not followed")
                << "another link is told in its turn";
        }
    }
}

// Save As through another user's link on the way (a folder of theirs that
// leads to the author's "dist") is refused naming it, and the author's files
// there stay as they were; the project is not opened through that link
// either, so no autosave copy goes there, and no folder is made there.
TEST(Document, ASaveAsThroughALinkOfAnotherUserOnTheWayIsRefusedAndNothingGoesThroughIt)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    pm::test::makeSecretBesideSharedFolder(f.file("home"), f.file("shared"));
    fs::create_directories(f.file("home/dist"));
    const std::string authors = f.file("home/dist/Setup.pmr");
    ASSERT_TRUE(doc->DoSave(pm::HostPath::fromNative(authors), false).ok());
    const std::string before = readBytes(authors);
    std::string why;
    if (!pm::test::makeOthersLink(f.file("home/dist"), f.file("shared/dist"), why))
        GTEST_SKIP() << why;
    const std::string through = f.file("shared/dist/Setup.pmr");
    const std::string refusal = "The link \"" + f.file("shared/dist") + "\" to \""
                                + f.file("home/dist")
                                + "\" belongs to another user and is not followed";

    doc->m_Content.m_ProjectData.m_ProjFileDesc = "changed";
    const pm::Status saved = doc->DoSave(pm::HostPath::fromNative(through));
    EXPECT_EQ(saved.code(), pm::ProjectFileNotSaved);
    EXPECT_EQ(saved.message(), "XML save to file failed: " + refusal + ".");
    EXPECT_EQ(doc->GetPathName(), "");

    // Nor is the project opened through it: a read refuses the link as a
    // write does, naming its owner too.
    const pm::Status opened = doc->OnOpenDocument(pm::HostPath::fromNative(through));
    EXPECT_EQ(opened.code(), pm::ProjectFileUnreadable);
    EXPECT_EQ(opened.message(), "The link \"" + f.file("shared/dist") + "\" to \"" +
                                    f.file("home/dist") + "\" belongs to another user (" +
                                    pm::ownerName(pm::test::kAnotherUser) +
                                    ") and is not followed");
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->Autosave().code(), pm::ProjectFileNotDone) << "no project, no copy";

    EXPECT_EQ(readBytes(authors), before);
    EXPECT_EQ(namesIn(f.file("home/dist")), std::vector<std::string>{"Setup.pmr"});
}

// A project file touched (its time changed, its bytes not) was saved by no
// one: saving over it asks nothing. One whose bytes changed, even at the same
// size, was saved by someone: the save waits for the author.
TEST(Document, AProjectFileTouchedWithoutAChangeIsSavedWithoutAQuestion)
{
    DocumentFixture f;
    const pm::HostPath path = pm::HostPath::fromNative(f.file("touched.pmr"));
    const auto touch = [&path] {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        const timespec times[2] = {info.st_atim,
                                   {info.st_mtim.tv_sec + 5, info.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    ASSERT_TRUE(doc->DoSave(path).ok());

    // Touched after this designer's own save, and after an open.
    touch();
    EXPECT_FALSE(doc->ProjectFileChangedOnDisk(path));
    doc->m_Content.m_ProjectData.m_ProjFileDesc = "after the touch";
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(doc->DoSave(path).ok());
    EXPECT_NE(readBytes(path.native()).find("after the touch"), std::string::npos);
    ASSERT_TRUE(doc->OnOpenDocument(path).ok());
    touch();
    EXPECT_FALSE(doc->ProjectFileChangedOnDisk(path));
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(doc->DoSave(path).ok());

    // The same size, other bytes: changed.
    std::string bytes = readBytes(path.native());
    const std::size_t at = bytes.find("after the touch");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, "AFTER");
    writeBytes(path.native(), bytes);
    touch();
    EXPECT_TRUE(doc->ProjectFileChangedOnDisk(path));
    doc->SetModifiedFlag(true);
    EXPECT_EQ(doc->DoSave(path).code(), pm::ProjectFileChanged);
    EXPECT_EQ(readBytes(path.native()), bytes);
}

// What an open keeps of the project file to tell a touched file from a
// changed one is the digest of the bytes it read, with the file's stamp; an
// open for a build, which never saves, keeps the stamp alone. Neither keeps
// the bytes.
TEST(Document, AnOpenKeepsTheDigestOfTheProjectFileAndABuildsOpenNotEvenThat)
{
    DocumentFixture f;
    const pm::HostPath path = pm::HostPath::fromNative(f.file("kept.pmr"));
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    doc->m_Content.m_ProjectData.m_ProjFileDesc = "as saved";
    ASSERT_TRUE(doc->DoSave(path).ok());
    const std::string bytes = readBytes(path.native());
    const pm::FileStamp stamp = pm::fileStampOf(path);
    ASSERT_TRUE(doc->Project().fileSnapshot().content);
    EXPECT_EQ(*doc->Project().fileSnapshot().content, pm::digestOf(bytes)) << "as written";

    ASSERT_TRUE(doc->OnOpenDocument(path).ok());
    ASSERT_TRUE(doc->Project().fileSnapshot().content);
    EXPECT_EQ(*doc->Project().fileSnapshot().content, pm::digestOf(bytes)) << "as read";
    EXPECT_EQ(doc->Project().fileSnapshot().stamp, stamp);

    auto build = f.makeDocument();
    ASSERT_TRUE(build->OnOpenDocument(path, CDesignDoc::OpenFor::BuildingOnly).ok());
    EXPECT_EQ(build->m_Content.m_ProjectData.m_ProjFileDesc, "as saved");
    EXPECT_FALSE(build->Project().fileSnapshot().content);
    EXPECT_EQ(build->Project().fileSnapshot().stamp, stamp);

    // An empty file opens as a new project: what was read is no bytes.
    writeBytes(path.native(), "");
    ASSERT_TRUE(doc->OnOpenDocument(path).ok());
    ASSERT_TRUE(doc->Project().fileSnapshot().content);
    EXPECT_EQ(*doc->Project().fileSnapshot().content, pm::digestOf(""));
}

// Two designers press Save at the same moment: each has looked at the file
// and found it as it read it. The look and the replacement are one step for
// the designers of one machine, so the save that comes second sees the
// first one's file and waits for its author (ProjectFileChanged), whose
// changes stay unsaved; the first one's change is in the file. The folder's
// lock is held here until both saves have written their copies, so that both
// come to the replacement together.
TEST(Document, OfTwoDesignersSavingAtTheSameMomentTheSecondIsAsked)
{
    DocumentFixture f;
    const pm::HostPath path = pm::HostPath::fromNative(f.file("team/shared.pmr"));
    fs::create_directories(f.file("team"));
    std::array<std::unique_ptr<CDesignDoc>, 2> designers{f.makeDocument(), f.makeDocument()};
    designers[0]->OnNewDocument();
    ASSERT_TRUE(designers[0]->DoSave(path).ok());
    ASSERT_TRUE(designers[1]->OnOpenDocument(path).ok());
    const std::array<std::string, 2> changes{"the first designer's change",
                                             "the second designer's change"};
    for (int i = 0; i < 2; ++i) {
        designers[i]->m_Content.m_ProjectData.m_ProjFileDesc = changes[i];
        designers[i]->SetModifiedFlag(true);
    }

    // Both saves wait here for the lock however long the other takes to
    // write its copy.
    pm::LockPatience patient{std::chrono::minutes(1)};
    const pm::ScopedOverride<pm::LockPatience> waiting(patient);
    const int lock = ::open(f.file("team").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::array<pm::Status, 2> saved;
    std::array<std::atomic<bool>, 2> done{};
    std::vector<std::thread> saves;
    for (int i = 0; i < 2; ++i)
        saves.emplace_back([&, i] {
            saved[i] = designers[i]->DoSave(path);
            done[i] = true;
        });
    const auto copies = [&f] {
        std::size_t count = 0;
        for (const auto &entry : fs::directory_iterator(f.file("team")))
            count += entry.path().filename().string().starts_with(".shared.pmr.pmsave-") ? 1 : 0;
        return count;
    };
    while (copies() < 2 && !(done[0] && done[1]))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::close(lock);
    for (std::thread &save : saves)
        save.join();

    ASSERT_NE(saved[0].ok(), saved[1].ok()) << saved[0].message() << " / " << saved[1].message();
    const int first = saved[0].ok() ? 0 : 1;
    const int second = 1 - first;
    EXPECT_EQ(saved[second].code(), pm::ProjectFileChanged);
    EXPECT_EQ(saved[second].message(), pm::projectFileChangedText(path.native()));
    EXPECT_TRUE(designers[second]->IsModified()) << "the second one's changes stay, unsaved";
    EXPECT_FALSE(designers[first]->IsModified());
    const std::string bytes = readBytes(path.native());
    EXPECT_NE(bytes.find(changes[first]), std::string::npos);
    EXPECT_EQ(bytes.find(changes[second]), std::string::npos);
    EXPECT_EQ(copies(), 0u);
    // Asked and told to, the second one saves over it.
    ASSERT_TRUE(designers[second]->DoSave(path, true, true).ok());
    EXPECT_NE(readBytes(path.native()).find(changes[second]), std::string::npos);
}

// Another user who may read the project's folder holds its lock (flock -s)
// as the author presses Save: the save tries for a moment and then tells
// why it saved nothing, naming the folder; the project file stays as it
// was, no copy is left, and the author's changes stay, unsaved, for the
// next Save, which goes through once the other user has let go.
TEST(Document, ASaveWhileAnotherUserHoldsTheProjectsFolderLockIsToldAndLosesNothing)
{
    DocumentFixture f;
    const pm::HostPath path = pm::HostPath::fromNative(f.file("home/app.pmr"));
    fs::create_directories(f.file("home"));
    ASSERT_EQ(::chmod(f.file("home").c_str(), 0755), 0) << "a home folder others may read";
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    ASSERT_TRUE(doc->DoSave(path).ok());
    const std::string before = readBytes(path.native());
    doc->m_Content.m_ProjectData.m_ProjFileDesc = "the author's change";
    doc->SetModifiedFlag(true);
    pm::LockPatience brief{std::chrono::milliseconds(100)};
    const pm::ScopedOverride<pm::LockPatience> impatient(brief);
    {
        const pm::test::LockOfAnotherUser theirs(f.file("home"), ".", true);
        if (!theirs.held())
            GTEST_SKIP() << theirs.why();
        const pm::Status saved = doc->DoSave(path);
        EXPECT_EQ(saved.code(), pm::ProjectFileNotSaved);
        EXPECT_NE(saved.message().find("\"" + f.file("home")
                                       + "\" is held by another program: its lock was not "
                                         "released in time"),
                  std::string::npos)
            << saved.message();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(readBytes(path.native()), before);
        for (const auto &entry : fs::directory_iterator(f.file("home")))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".app.pmr.pmsave-"))
                << entry.path();
    }
    ASSERT_TRUE(doc->DoSave(path).ok());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(readBytes(path.native()).find("the author's change"), std::string::npos);
}

// The document asks and tells the author nothing: why the preview's images
// are made in another folder than the TempFilesFolder is handed over, each
// notice once while the designer runs, for the window that shows the
// preview to tell.
TEST(Document, ThePreviewFolderNoticeIsHandedOverOnceForThePreviewWindowToTell)
{
    DocumentFixture f;
    auto doc = f.makeDocument();
    doc->OnNewDocument();
    doc->TellPreviewFolder("first notice");
    doc->TellPreviewFolder("first notice");
    doc->TellPreviewFolder("second notice");
    EXPECT_TRUE(f.m_ui.messages.empty()) << "the document tells nobody";
    EXPECT_EQ(doc->TakePreviewFolderNotices(),
              (std::vector<std::string>{"first notice", "second notice"}));
    EXPECT_TRUE(doc->TakePreviewFolderNotices().empty());
    doc->TellPreviewFolder("first notice");
    EXPECT_TRUE(doc->TakePreviewFolderNotices().empty()) << "each notice once";
    EXPECT_TRUE(f.m_ui.messages.empty());
}

} // namespace
