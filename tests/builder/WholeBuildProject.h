#pragma once

// A new project as a whole build of the build's tests takes it.

#include "BuildTestSupport.h"
#include "document/CDesignDoc.h"
#include "project/build/CBuildConfig.h"
#include "tests/document/DocumentFixture.h"

#include <filesystem>
#include <memory>

namespace pm::test {

// Makes `doc` a new project of `fixture` whose data folder holds the runtime
// files and the constants files the build's scripts start with. It has no
// global script (the program's own lies in the program's folder, which a
// test program does not have); its first configuration builds a 64-bit
// "setup.exe" into the fixture's "out", the temporary files going to
// "temp". The configuration; null when the project has none.
inline CBuildConfig *newProjectToBuild(DocumentFixture &fixture, std::unique_ptr<CDesignDoc> &doc)
{
    namespace fs = std::filesystem;
    writeRuntimeFiles(fixture.m_dataFolder);
    for (const auto &entry : fs::directory_iterator(PELLMOOR_SOURCE_DIR "/data/Data"))
        if (entry.is_regular_file() && entry.path().filename().string()[0] == '_')
            fs::copy_file(entry.path(),
                          fixture.m_dataFolder + "/Data/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing);
    fs::create_directories(fixture.file("out"));
    doc = fixture.makeDocument();
    doc->OnNewDocument();
    doc->m_Content.m_GlobalIncludes.RemoveAll();
    if (doc->m_Content.m_BuildConfigs.GetConfigs().empty())
        return nullptr;
    CBuildConfig *config = doc->m_Content.m_BuildConfigs.GetConfigs().front().get();
    config->m_OutputFolder = fixture.file("out");
    config->m_Filename = "setup.exe";
    config->m_Platform = 1;
    doc->Workspace().m_Preferences.m_TempFilesFolder = fixture.file("temp");
    return config;
}

} // namespace pm::test
