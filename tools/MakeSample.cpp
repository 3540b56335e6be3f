// Writes samples/Sample.pmr with the program's own writer, together with the
// files it installs. The project names its files through "#PROJECTFILEDIR#",
// so it opens and builds from wherever the samples folder lies; its output
// folder is the constant "#OUTPUTDIR#" (beside the project unless a constants
// file says otherwise).
//
//     pellmoor_make_sample <samples folder> <data folder>

#include "document/CDesignDoc.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/SaveFile.h"
#include "platform/PrivateFolder.h"
#include "platform/UserInteraction.h"
#include "project/shell/DesignApplication.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

struct SampleFile
{
    const char *name;
    const char *text;
    const char *dest;
    const char *description;
};

// "é" is a Windows-1252 character; "☃" is not, and is kept as a reference.
constexpr SampleFile kFiles[] = {
    {"readme.txt", "Pellmoor sample project.\r\nThis file is installed into the application folder.\r\n",
     "%AppFolder%", "Read me first"},
    {"license.txt", "Sample license text: use it as you like.\r\n", "%AppFolder%",
     "Caf\xC3\xA9 license \xE2\x98\x83"},
    {"notes.txt", "Notes installed only by the Full configuration.\r\n", "%AppFolder%\\Docs",
     "Notes"},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellmoor_make_sample <samples folder> <data folder>\n");
        return 2;
    }
    // Whole paths: the project names its files by its own folder.
    const std::string samples = std::filesystem::absolute(argv[1]).string();
    const std::string data = std::filesystem::absolute(argv[2]).string();
    pm::HeadlessInteraction quiet;
    pm::ScopedUserInteraction scope(quiet);
    pm::HeadlessApplication app;
    // The designer's own files go to a folder of this run, not to the samples.
    // mkdtemp makes it with mode 0700 under a name no one else has taken.
    std::string user = pm::systemTempFolder() + "/pellmoor-sample-XXXXXX";
    if (!::mkdtemp(user.data()))
        return 1;
    CDirectoryManager folders(CDirectoryManager::Roots{data, user, user});
    pm::FixedClock clock(1704067200); // 2024-01-01: the sample does not change with the day
    CDesignDoc doc(CDesignDoc::Environment{app, folders, clock});
    doc.OnNewDocument();

    std::filesystem::create_directories(samples + "/files");
    for (const SampleFile &f : kFiles) {
        if (!pm::saveFileContents(pm::HostPath::fromNative(samples + "/files/" + f.name), f.text).ok())
            return 1;
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FileName = f.name;
        entry->m_Source = "#PROJECTFILEDIR#\\files";
        entry->m_FullName = entry->m_Source + "\\" + f.name;
        entry->m_Ext = std::string(f.name).substr(std::string(f.name).rfind('.') + 1);
        entry->m_Dest = f.dest;
        entry->m_Desc = f.description;
        entry->m_Size = std::string(f.text).size();
        if (std::string(f.name) == "notes.txt")
            entry->m_BuildConfigs = {"Full"};
        doc.m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }

    // Two configurations and two languages; English is the default.
    doc.m_Content.m_BuildConfigs.AddConfig("Full", doc.m_Content.m_BuildConfigs.FindConfig("Default"));
    if (const CPMRLanguageMap *german = doc.Workspace().m_LanguageMapManager.FindMap(7, CSecondaryIds{1})) {
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(german, copy.get());
        copy->m_default = 0;
        doc.m_Content.m_Languages.push_back(std::move(copy));
    }
    doc.SyncLanguages();
    // The output folder is a design-time constant, so a command-line build
    // can send the setup elsewhere ("/CONST:"); its own value is a folder
    // beside the project, wherever that lies.
    for (const auto &config : doc.m_Content.m_BuildConfigs.GetConfigs()) {
        config->m_Vars.push_back(std::make_unique<CBCVar>("#OUTPUTDIR#", "#PROJECTFILEDIR#\\Output"));
        config->m_OutputFolder = "#OUTPUTDIR#";
    }
    // The first configuration makes a 64-bit setup and signs nothing, so it
    // builds without UPX or a signing tool; "Full" stays a 32-bit setup.
    CBuildConfig &first = *doc.m_Content.m_BuildConfigs.GetConfigs().front();
    first.m_Platform = 1;
    first.m_CodeSignSetups = 0;

    CProjectData &project = doc.m_Content.m_ProjectData;
    project.m_ProjFileDesc = "Pellmoor sample project";
    project.m_ProjFileAuthor = "Pellmoor";
    project.m_ProjFileCompany = "Brackwater";
    project.m_ProjFileCopyright = "Copyright 2024 Brackwater";
    project.m_ProjFileNotes = "Caf\xC3\xA9 \xE2\x98\x83: a Windows-1252 letter and a snowman.";
    project.m_RuntimeModules = {};
    doc.m_Content.m_SessionVars.SetVariable("%ProductName%", "Pellmoor Sample", 1);
    doc.m_Content.m_SessionVars.SetVariable("%CompanyName%", "Brackwater", 1);

    const pm::Status saved = doc.OnSaveDocument(pm::HostPath::fromNative(samples + "/Sample.pmr"));
    pm::tellProjectFileFailure(saved);
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return saved.ok() ? 0 : 1;
}
