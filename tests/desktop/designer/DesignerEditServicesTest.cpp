// The edit fields' services over the designer's document: its variables,
// files and primer files, and its one preferences object, saved once when a
// field's spell checker changed it.

#include "desktop/designer/DesignerEditServices.h"
#include "document/CDesignDoc.h"
#include "project/preferences/CPreferences.h"

#include "document/DocumentFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the services twice over one fixture document: first only reading and comparing what they
// hand out, then reporting a spelling change. Whether the preferences file exists on disk after
// each run tells if that run saved.
TEST(DesignerEditServices, FieldsTakeTheDocumentsListsAndOnePreferencesObject)
{
    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc = fixture.makeDocument();
    doc->m_Content.m_ArchiveFiles.push_back(std::make_unique<CSetupFileData>());
    doc->m_Content.m_ArchiveFiles.back()->m_Dest = "%AppFolder%";
    doc->m_Content.m_ArchiveFiles.back()->m_FileName = "app.exe";
    // The file is removed before the first run, so its existence later can only come from a save
    // made in this test.
    const std::string prefsFile = doc->Workspace().m_Preferences.GetFilePath();
    ::unlink(prefsFile.c_str());
    {
        // The block ends the services' life before the stat below, so a save made on destruction
        // is seen too.
        pm::DesignerEditServices services(*doc);
        std::vector<std::string> names, expected;
        services.GetVariableNames(names);
        doc->GetVariableNames(expected);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(services.Preferences(), &doc->Workspace().m_Preferences);
        // Addresses are compared, not contents: an equal copy of the list would fail here.
        EXPECT_EQ(&services.Files(true), &doc->m_Content.m_ArchiveFiles);
        EXPECT_EQ(&services.Files(false), &doc->m_Content.m_ExternalFiles);
        EXPECT_EQ(&services.PrimerFiles(), &doc->m_Content.m_ProjectData.m_PrimerFiles);
        EXPECT_EQ(services.AddFileToList(true, fixture.file("x.txt")), nullptr)
            << "no view to add the file yet";
    }
    struct stat info
    {
    };
    EXPECT_NE(::stat(prefsFile.c_str(), &info), 0) << "nothing changed, nothing written";
    {
        pm::DesignerEditServices services(*doc);
        pm::test::writeBytes(fixture.file("en_GB.dic"), "1\ncolour\n");
        // Set straight on the document's object, which the services share, so the saved file must
        // carry this path.
        doc->Workspace().m_Preferences.m_Dictionaries = {fixture.file("en_GB.dic")};
        services.SpellingStateChanged();
        services.SpellingStateChanged();
    }
    // An assertion that stops the test, since the next line reads the file.
    ASSERT_EQ(::stat(prefsFile.c_str(), &info), 0) << "saved once at the end of the run";
    EXPECT_NE(pm::test::readBytes(prefsFile).find("en_GB.dic"), std::string::npos);
}

} // namespace
