#pragma once

#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"
#include "project/settings/CSetupDependency.h"
#include "screens/model/languages/CPMRLanguageFile.h"
#include "screens/model/screens/ScreenListXml.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBuildConfig;
class CBWTTFManager;
class CDesignDoc;
class CDuringInstallingScreenData;
class CGlobalIncludeLuaFileList;
class CImageInfoList;
class CProjectData;
class CSessionVariableManager;
class CUninstallData;
class CMainWindowSettings;
class CSetupArchiveWriter;

namespace pm {
class Clock;
}

namespace pm {

// The parts of the build copy that the archive steps read and change. The
// build copy owns them; the pipeline points these at its copy.
struct BuildCopyData
{
    CSetupFileDataList *archiveFiles = nullptr;
    CSetupFileDataList *externalFiles = nullptr;
    CPMRPackageList *packages = nullptr;
    CSetupDependencyList *dependencies = nullptr;
    CMainWindowSettings *mainWindow = nullptr;
    // The project data's flag, replaced by the configuration's choice.
    std::uint8_t *verifyArchive = nullptr;
    const CBuildConfig *config = nullptr;
    // The document that refreshes file entries from their files.
    CDesignDoc *document = nullptr;
    // Host paths of the setup's converted images.
    const std::vector<std::string> *images = nullptr;

    // The six screen lists of the setup and its uninstaller.
    enum ScreenStage {
        BeforeInstalling,
        DuringInstalling,
        AfterInstalling,
        BeforeUninstalling,
        DuringUninstalling,
        AfterUninstalling,
        StageCount
    };
    std::array<CPMRScreenList *, StageCount> screens{};
    // The setup's font collection and the faces the preferences exclude.
    CBWTTFManager *fonts = nullptr;
    std::vector<std::string> excludedFonts;
    // The project's languages and the setup's message tables.
    const CPMRLanguageMapList *projectLanguages = nullptr;
    CPMRLanguageFileList *setupLanguages = nullptr;

    // The rest of what the setup configuration file carries.
    CGlobalIncludeLuaFileList *globalIncludes = nullptr;
    CDuringInstallingScreenData *duringScreens = nullptr;
    CSessionVariableManager *sessionVars = nullptr;
    CUninstallData *uninstallData = nullptr;
    CProjectData *projectData = nullptr;
    CImageInfoList *imageList = nullptr;
    // Where the build time comes from; the system clock when not given.
    const Clock *clock = nullptr;
};

} // namespace pm

// Turns the open project into a setup executable. The steps report through the
// virtual sinks below; the variants send the lines to the Output pane, to
// standard output and a log file, or to the publish wizard. Every sink of the
// base does nothing but count and format.
class CSetupBuilderBase
{
public:
    explicit CSetupBuilderBase(bool reportStatus = false);
    virtual ~CSetupBuilderBase();
    CSetupBuilderBase(const CSetupBuilderBase &) = delete;
    CSetupBuilderBase &operator=(const CSetupBuilderBase &) = delete;

    virtual void AddLine(std::string_view line);
    // Counts the warning and writes "Warning %d: %s".
    virtual void Warning(std::string_view text, int code);
    // Counts the error and writes "Error %d: %s".
    virtual void Error(std::string_view text, int code);
    virtual bool IsCancelled();
    virtual void PumpMessages();
    virtual void SetProgressRange(int steps);
    virtual void StepProgress();
    virtual void AddSummaryLine(std::string_view line);
    // Writes "> Setup segment created: %s" and remembers the name.
    virtual void AddSegmentCreated(std::string_view fileName);

    // The build copy the steps below work on.
    void SetBuildCopyData(const pm::BuildCopyData &data) { m_BuildCopy = data; }
    const pm::BuildCopyData &GetBuildCopyData() const { return m_BuildCopy; }

    // Archive preparation and file-list steps, in the pipeline's order. Each
    // returns 0 or the code that ends the build.
    virtual int InitializeArchive(CSetupArchiveWriter *writer, const std::string &tempFolder);
    virtual int VerifyFiles(CSetupFileDataList *list, bool archive);
    virtual int CalculateExternalFileCRCs();
    virtual int OrderFileList(CSetupFileDataList &list);
    virtual void InsertByInstallOrder(CSetupFileDataList &list,
                                      std::unique_ptr<CSetupFileData> entry);
    virtual int ProcessWhileInstallingScreens();
    virtual int CalculatePackageSizes();
    // Fonts of the background window and of every screen, into the setup's
    // font collection.
    virtual int CollectFonts();
    virtual int AddFont(CPMRScreenList *screens);
    // One message table per project language, the default language first.
    virtual int ProcessLanguageModules(const std::string &tempFolder);
    // Writes the build copy's runtime data for the setup; 0 or 3010.
    virtual int CreateSetupConfigFile(std::string path);
    // Refreshes an entry from its source file through the document (size and
    // times only without one); false when the file does not exist.
    virtual bool ReadFileVersionInfo(CSetupFileData &entry);

    std::string GetLogText() const { return m_LogText; }
    int GetErrorCount() const { return m_ErrorCount; }
    int GetWarningCount() const { return m_WarningCount; }
    bool GetReportStatus() const { return m_ReportStatus; }
    const std::vector<std::string> &GetCreatedFiles() const { return m_CreatedFiles; }

protected:
    // Pumps messages and asks whether the author stopped the build; reports
    // the cancel once (1000 in `result`) and returns false then.
    bool PumpAndPoll(int &result);

    pm::BuildCopyData m_BuildCopy;
    int m_WarningCount = 0;
    int m_ErrorCount = 0;
    std::vector<std::string> m_HeaderFiles;
    std::vector<std::string> m_CreatedFiles;
    std::string m_TempBuildFolder;
    bool m_ReportStatus = false;
    std::string m_LogText;
    std::int32_t m_CollectedLines = 0;
};
