#pragma once

#include "program/InteractiveBuild.h"

#include "platform/Status.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CBuildConfig;
class CDesignDoc;
class CSetupBuilderWizard;
struct CPMR7BuildSettings;

// What the publish wizard's pages share: the configuration being built, the
// choices made on the pages and the result of the build.
class CPubWizardData
{
public:
    virtual ~CPubWizardData() = default;

    CBuildConfig *m_pConfig = nullptr;
    std::int32_t m_nSegmentSizeMode = 0;
    std::int32_t m_nCustomSizeUnit = 0;
    std::int64_t m_nCustomSegSize = 0;
    std::string m_strOutputFolder;
    std::string m_strSetupFilename;
    std::int32_t m_nBuildResult = 0;
    std::string m_strBuildLog;
    std::int32_t m_bAborted = 0;
    std::int32_t m_nErrorCount = 0;
    std::int32_t m_nWarningCount = 0;
    std::string m_strWarnings;
    std::string m_strErrors;
    std::string m_strSummary;
    std::int32_t m_bSettingsChanged = 0;
};

namespace pm {

// The media the first page offers, in the order of its choices.
inline constexpr int kPublishMediaCount = 6;
inline constexpr int kCustomMedium = 5;
const char *publishMediumName(int medium);
const char *publishMediumDescription(int medium);

// The custom segment size (a count of bytes, KB or MB: unit 0, 1, 2): the
// refusal's text, or empty when the size may be used.
std::string checkCustomSegmentSize(std::int64_t size, int unit);
// The output folder and setup file name: the refusal's text, or empty.
// `emptyField` receives 0 for the folder, 1 for the file name.
std::string checkOutputLocation(std::string_view folder, std::string_view fileName,
                                int *emptyField = nullptr);

// The name a saved build log takes: "<project>_<d-m-Y_H-M-S>.txt", the
// project's file name without its extension ("Unsaved Project" without one).
std::string buildLogFileName(std::string_view projectPath, std::int64_t unixSeconds);
// The expanded output folder of the wizard's configuration.
HostPath publishOutputFolder(CDesignDoc &document, const CPubWizardData &data);
// Writes the build log into the output folder at its own name (a link found
// there is replaced, a folder of another user refused); `written` receives
// its path.
Status saveBuildLog(CDesignDoc &document, const CPubWizardData &data, std::int64_t unixSeconds,
                    HostPath *written = nullptr);

// The result the finished page shows.
std::string publishResultText(const CPubWizardData &data);

// The build of the building page: stores the wizard's choices into the
// configuration, builds (through `runner` when one is given) and fills the
// record with the result; whatever the build changed in the configuration
// is undone.
using PublishBuildRunner =
    std::function<int(CSetupBuilderWizard &builder, CPMR7BuildSettings &settings)>;
void storeWizardChoices(CPubWizardData &data);
int runPublishBuild(CDesignDoc &document, CPubWizardData &data, CSetupBuilderWizard &builder,
                    const std::int32_t *abortFlag, const PublishBuildRunner &runner = {});

// The Build command with the publish wizard: chooses the configuration, loads
// its constants and shows the wizard (`showWizard` returns true when it ended
// with Finish). A wizard that does not finish leaves the configuration as it
// was; one that finishes with changed settings takes a checkpoint and marks
// the document. The building flag is set for the whole command and cleared on
// every way out. Returns true when the wizard finished.
using PublishWizardShow = std::function<bool(CPubWizardData &data)>;
bool runPublishWizard(CDesignDoc &document, BuildCommandWindows &windows,
                      const PublishWizardShow &showWizard);

} // namespace pm
