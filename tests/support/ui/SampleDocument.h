#pragma once

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Replaceable.h"
#include "project/shell/DesignApplication.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace pm::test {

// A document over a copy of the build tree's data folder of the test's own
// (new themes go into the user folder of its own), for the windows that edit a
// project as the program does. Tests of the screens' sheets derive their
// fixtures from it.
struct SampleDocument
{
    static std::string copyOfData(const TempDir &dir)
    {
        std::filesystem::copy(PELLMOOR_BINARY_DIR "/data", dir.file("data"),
                              std::filesystem::copy_options::recursive);
        return dir.file("data");
    }

    // Opens a copy of the source tree's sample project.
    void openSample()
    {
        std::filesystem::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"),
                              std::filesystem::copy_options::recursive);
        EXPECT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(dir.file("project/Sample.pmr"))).ok());
    }

    // A second project language, German, which every screen then has.
    void addGerman()
    {
        auto german = std::make_unique<CPMRLanguageMap>();
        german->m_name = "German";
        german->m_primary = 7;
        doc->m_Content.m_Languages.push_back(std::move(german));
        doc->SyncLanguages();
    }

    TempDir dir;
    CDirectoryManager folders{
        CDirectoryManager::Roots{copyOfData(dir), dir.file("user"), dir.file("documents")}};
    ScopedOverride<CDirectoryManager> inUse{folders};
    HeadlessApplication app;
    std::unique_ptr<CDesignDoc> doc =
        std::make_unique<CDesignDoc>(CDesignDoc::Environment{app, folders});
};

} // namespace pm::test
