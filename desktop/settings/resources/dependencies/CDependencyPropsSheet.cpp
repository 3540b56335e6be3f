/*
 * Edits one dependency module through five pages that are filled in the constructor and read back
 * by Apply. Closing goes through done, which consults the change detector shared by both script
 * pages when the result is a rejection. runDependencyModuleProperties ties the steps together:
 * build the sheet, run it, and apply only on acceptance. Apply does not look at the dialog's
 * result, so code that uses the sheet directly has to test it first.
 */
#include "desktop/settings/resources/dependencies/CDependencyPropsSheet.h"

#include "project/preferences/CPreferences.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsBuildConfigs.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsFiles.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsInfo.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsScript.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

CDependencyPropsSheet::CDependencyPropsSheet(const CSetupDependency &module,
                                             const CBuildConfigManager &configs,
                                             const CPreferences *preferences,
                                             pm::ScriptEditorSetup setup, QWidget *parent)
    : CBWResizePropSheet(QStringLiteral("Dependency Module Properties"), parent, 0, 560, 480),
      m_info(new CDependencyPropsInfo),
      m_detection(new CDependencyPropsScript(QStringLiteral("Detection"),
                                             QStringLiteral("Dependency detection script:"),
                                             true)),
      m_installation(new CDependencyPropsScript(QStringLiteral("Installation"),
                                                QStringLiteral("Dependency installation script:"),
                                                false)),
      m_files(new CDependencyPropsFiles),
      m_configs(new CDependencyPropsBuildConfigs(configs, module.m_BuildConfigs)),
      m_confirmCancel(preferences == nullptr || preferences->m_ConfirmScriptCancel != 0)
{
    setObjectName(QStringLiteral("DependencyPropsSheet"));
    SetPlacementName("DepModulePropsDialog");
    // A null preferences pointer turns the check on, as it does the cancel question above. With
    // preferences, 0 turns it off and any other value turns it on.
    const bool check = preferences == nullptr || preferences->m_AutoSyntaxCheck != 0;
    m_detection->m_checkSyntax = check;
    m_installation->m_checkSyntax = check;

    m_info->NameEdit()->setText(pm::toQString(module.m_Name));
    m_info->DescriptionEdit()->setPlainText(pm::toQString(module.m_Description));
    m_detection->FunctionEdit()->setText(pm::toQString(module.m_DetectFunction));
    // The scripts go into the pages' strings, not into editors, because the panels are created
    // only when a page is initialised.
    m_detection->m_strScriptText = module.m_DetectScript;
    m_installation->m_strScriptText = module.m_InstallScript;
    // The first page gets a copy and the second takes the original by move, so this order matters.
    m_detection->SetSetup(setup);
    m_installation->SetSetup(std::move(setup));
    m_files->TempFolderEdit()->setText(pm::toQString(module.m_RuntimeTempFolder));
    std::vector<std::string> files;
    for (const auto &file : module.m_SupportFiles)
        files.push_back(file->m_File);
    m_files->SetFiles(files);
    // One detector serves both scripts, whichever page Cancel is pressed on;
    // each editor registers its starting text when its page is first shown.
    m_detection->SetChangeDetector(&m_detector);
    m_installation->SetChangeDetector(&m_detector);

    AddPage(m_info, QStringLiteral("Information"), CDependencyPropsInfo::kHelpKey);
    AddPage(m_detection, QStringLiteral("Detection"), "DEPENDENCY_DETECTION");
    AddPage(m_installation, QStringLiteral("Installation"), "DEPENDENCY_INSTALLATION");
    AddPage(m_files, QStringLiteral("Files"), CDependencyPropsFiles::kHelpKey);
    AddPage(m_configs, QStringLiteral("Build Configurations"),
            CDependencyPropsBuildConfigs::kHelpKey);
}

void CDependencyPropsSheet::done(int result)
{
    // When ConfirmCancel returns true, the base class is not called and the sheet stays open with
    // its edits. Any result other than Rejected passes straight through.
    if (result == QDialog::Rejected && m_detector.ConfirmCancel(m_confirmCancel))
        return;
    CBWResizePropSheet::done(result);
}

void CDependencyPropsSheet::Apply(CSetupDependency &module) const
{
    module.m_Name = pm::toUtf8(m_info->NameEdit()->text());
    module.m_Description = pm::toUtf8(m_info->DescriptionEdit()->toPlainText());
    module.m_DetectFunction = pm::toUtf8(m_detection->FunctionEdit()->text());
    // ScriptText also covers a page that was never opened, so its script is written back as it
    // came.
    module.m_DetectScript = m_detection->ScriptText();
    module.m_InstallScript = m_installation->ScriptText();
    module.m_RuntimeTempFolder = pm::toUtf8(m_files->TempFolderEdit()->text());
    module.m_BuildConfigs = m_configs->List();
    // The list is rebuilt, not matched up: the old file objects are destroyed and a new one is
    // made for each name. Pointers to the old entries must not be kept across this call.
    module.m_SupportFiles.clear();
    for (const std::string &file : m_files->Files())
        module.m_SupportFiles.push_back(std::make_unique<CDependencyFile>(file));
}

namespace pm {

bool runDependencyModuleProperties(QWidget *parent, CSetupDependency &module,
                                   const CBuildConfigManager &configs,
                                   const CPreferences *preferences, ScriptEditorSetup setup)
{
    CDependencyPropsSheet sheet(module, configs, preferences, std::move(setup), parent);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    // Apply reads the widgets, so it has to run while the sheet still exists.
    sheet.Apply(module);
    return true;
}

} // namespace pm
