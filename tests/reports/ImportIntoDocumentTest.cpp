// An import run for the document: the importers of its data folder, its new
// project as the starting file, the converted project opened afterwards.
#include "../document/DocumentFixture.h"
#include "document/CDesignDoc.h"
#include "reports/ProjectImport.h"
#include "support/RecordingOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ImportIntoDocument, TheConvertedProjectOpens)
{
    pm::test::DocumentFixture fixture;
    const std::string importers = fixture.m_dataFolder + "/Data/Importers";
    fs::copy_file(PELLMOOR_IMPORTER_CONVERTS, importers + "/old.so");
    pm::test::writeBytes(importers + "/old.xml",
                         "<PMR7Importer><Extension>old</Extension><Description>Old Projects"
                         "</Description><DLL>old.so</DLL></PMR7Importer>");

    // The "other format" is a project file the fixture importer copies.
    const std::string input = fixture.file("Legacy.old");
    {
        auto source = fixture.makeDocument();
        source->OnNewDocument();
        source->m_Content.m_ProjectData.m_ProjFileDesc = "From the old tool";
        ASSERT_TRUE(source->WriteProjectFile(pm::HostPath::fromNative(input)).ok());
    }

    auto doc = fixture.makeDocument();
    EXPECT_NE(doc->Workspace().m_Importers.GetOpenFilter().find("Old Projects (*.old)|*.old|"),
              std::string::npos);
    ASSERT_TRUE(doc->Workspace().m_Importers.HasImporterFor(input));
    doc->OnNewDocument();
    pm::test::RecordingOutput output;
    std::string converted = fixture.file("Converted.pmr");
    ASSERT_TRUE(pm::importProject(*doc, input, converted, output));
    EXPECT_EQ(output.lines.back(), "0 Errors - 1 Warnings");
    EXPECT_EQ(output.lines[3], "Program folder: " + doc->ProgramFolder());
    EXPECT_EQ(doc->IsBuilding(), 0);
    ASSERT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(converted)).ok());
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjFileDesc, "From the old tool");
}

} // namespace
