/*
 * Carries out three commands of the main window: scanning a Visual Basic project, scanning files
 * for dependencies and starting an external utility. Each scan does nothing while the document is
 * building, asks in a dialog, adds files to the document and records the change last. The project
 * scan passes its files through DesignerScanTarget, which remembers them so that a failed or
 * cancelled scan can be taken back. installProjectToolCommands ties the functions to their command
 * ids.
 */
#include "desktop/designer/tools/ProjectToolCommands.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/tools/CScanVBProjectDlg.h"
#include "builder/steps/CVBProjectScanner.h"
#include "document/CDesignDoc.h"
#include "document/DocumentChanges.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CaseFold.h"
#include "platform/ChildProcess.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "platform/WindowsCommandLine.h"
#include "project/settings/CDependencyModuleTemplateManager.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/missing/CMissingFilesDialog.h"
#include "desktop/settings/resources/dependencies/CDependencyScannerDlg.h"

#include <QLineEdit>

#include <algorithm>

namespace pm {

namespace {

// The data folder of the program ("Data").
HostPath dataFolder(const CDesignDoc &doc)
{
    return HostPath::fromNative(doc.Folders().GetFolderPath(12)).normalised();
}

// Put together piece by piece: GCC 12 warns falsely (-Wrestrict) about an
// inlined std::string::replace here.
std::string replaceFirst(const std::string &text, std::string_view marker, std::string_view value)
{
    // For "a %s b" with the marker "%s" and the value "x", the marker is at 2: "a ", "x" and the
    // text from 4 on give "a x b". The value is not searched, so a "%s" within it stays.
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return text;
    std::string result = text.substr(0, at);
    result += value;
    result += std::string_view(text).substr(at + marker.size());
    return result;
}

// The scan's files go straight into the document's "Archive" list; the list
// view shows them when it is told. The working window takes its Cancel
// between two files, and everything the scan added goes again when the
// author cancelled.
class DesignerScanTarget final : public DocumentFileTarget
{
public:
    DesignerScanTarget(CDesignDoc &doc, CWorkingWithCancelDlg &working, const int &cancelled)
        : DocumentFileTarget(doc.m_Content.m_ArchiveFiles), m_doc(doc), m_working(working),
          m_cancelled(cancelled)
    {
    }

    CSetupFileData *AddFile(const std::string &path) override
    {
        // Null tells the scanner that no file was added. Once the flag is set, the list grows no
        // further.
        if (m_cancelled)
            return nullptr;
        m_working.SetMessageText("Adding file to project...\n" + path);
        // Read again because the flag may have been set while the message was being shown.
        if (m_cancelled)
            return nullptr;
        CSetupFileData *entry = DocumentFileTarget::AddFile(path);
        // Only entries that were really created are remembered, so RemoveAdded meets no null.
        if (entry)
            m_added.push_back(entry);
        return entry;
    }

    void RemoveFile(CSetupFileData *entry) override
    {
        // Forgotten before the base class removes it, so that m_added does not keep a pointer to a
        // removed entry and RemoveAdded cannot remove it twice.
        std::erase(m_added, entry);
        DocumentFileTarget::RemoveFile(entry);
    }

    // The list shows the files once the scan's change is recorded.
    void UpdateAllViews() override {}

    void ShowMissingFiles(std::vector<CSetupFileData *> &missing) override
    {
        // Hidden first, so that it does not stand beside the missing files dialog. That dialog
        // takes the working window's parent as its own for the same reason.
        m_working.hide();
        // A cancelled scan takes back every file anyway.
        if (m_cancelled)
            return;
        CMissingFilesDialog dialog(
            missing, [this](CSetupFileData &entry) { return m_doc.ReadFileVersionInfo(entry); },
            m_working.parentWidget());
        dialog.m_refreshViews = [this] { UpdateAllViews(); };
        dialog.exec();
    }

    // Takes out every file this scan added.
    void RemoveAdded()
    {
        // Works on a copy, because RemoveFile erases from m_added and would upset a loop over it.
        const std::vector<CSetupFileData *> added = m_added;
        for (CSetupFileData *entry : added)
            RemoveFile(entry);
        UpdateAllViews();
    }

private:
    CDesignDoc &m_doc;
    CWorkingWithCancelDlg &m_working;
    // A reference to the caller's flag, so a Cancel during the scan is seen here at once. A copy
    // would stay at 0.
    const int &m_cancelled;
    std::vector<CSetupFileData *> m_added;
};

bool isExecutableName(const std::string &fileName)
{
    static const char *const kExtensions[] = {".exe", ".dll", ".ocx", ".cpl", ".scr",
                                              ".sys", ".drv", ".ax",  ".tlb"};
    // The last dot counts: "Setup.old.EXE" gives ".EXE", which in lower case matches ".exe". A
    // name without a dot is no program.
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = toLowerCase(fileName.substr(dot));
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&extension](const char *known) { return extension == known; });
}

} // namespace

// Returns true only if the scan went through and its change was recorded. Refused, cancelled and
// failed runs all return false.
bool runVBProjectScan(CMainFrame &frame, CDesignDoc &doc)
{
    if (doc.IsBuilding())
        return false;
    CScanVBProjectDlg dialog(&frame);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    CVBProjectScanner scanner;
    scanner.m_Version = dialog.m_nVersion;
    scanner.m_ProjectPath = toUtf8(dialog.m_strProjectFile);
    // Each version has its own data file for the scanner; the dialog returns only 0 or 1.
    if (dialog.m_nVersion == 0)
        scanner.m_DataFile = (dataFolder(doc) / "vbdata/vb5.ini").native();
    else if (dialog.m_nVersion == 1)
        scanner.m_DataFile = (dataFolder(doc) / "vbdata/vb6.ini").native();

    // Declared before the working window and the target, which both refer to it, so it is
    // destroyed after them.
    int cancelled = 0;
    CWorkingWithCancelDlg working(&frame);
    working.m_pCancelFlag = &cancelled;
    working.Start(QStringLiteral("Scanning Visual Basic project..."));
    DesignerScanTarget target(doc, working, cancelled);
    scanner.m_Target = &target;
    const bool scanned = scanner.Scan();
    working.hide();

    // A scan that failed or was cancelled leaves the project as it was: no
    // undo step, not marked as changed.
    if (!scanned || cancelled) {
        // The files go before the message is shown, so the list is already restored while the
        // message is open. If the scan failed, the failure text is used even when Cancel was
        // pressed too.
        target.RemoveAdded();
        userInteraction().showMessage(scanned ? kVBScanCancelled : kVBScanFailed, "Status",
                                      MessageIcon::Warning);
        return false;
    }

    CDependencyModuleTemplateManager templates;
    templates.LoadTemplatesFrom(doc.Folders().GetFolderPath(9));
    // A result of 0 means that no module was added for the runtime. That only brings a notice; the
    // scanned files stay and the scan still counts as done.
    if (templates.AddModuleToProject(scanner.m_RuntimeName,
                                     doc.m_Content.m_ProjectData.m_DependencyModules) == 0)
        userInteraction().showMessage(std::string(kVBRuntimeNotAdded) + scanner.m_RuntimeName,
                                      "Notice", MessageIcon::Warning);
    userInteraction().showMessage(kVBScanSucceeded, "Status", MessageIcon::Warning);
    // Recorded once, after the files and the dependency module are in place, so that both belong
    // to one change.
    doc.Project().recordChange(ArchiveFilesChanged | ProjectDataChanged, "Scan VB Project");
    return true;
}

// The first program of the "Archive" list as a path on this machine, or "".
static std::string firstProgramToScan(CDesignDoc &doc)
{
    // Has to come first, since ExpandVariables below reads the constants it fills.
    doc.FillDesignTimeConstants();
    for (const auto &entry : doc.m_Content.m_ArchiveFiles) {
        // The first match in list order wins. Entries with another m_FldRef are passed over even
        // if their name fits.
        if (entry->m_FldRef == 0 && isExecutableName(entry->m_FileName))
            return doc.PathResolver()
                .resolve(StoredPath(doc.m_Constants.ExpandVariables(entry->m_FullName)))
                .native();
    }
    return {};
}

bool runFileDependencyScan(CMainFrame &frame, CDesignDoc &doc)
{
    if (doc.IsBuilding())
        return false;
    // Declared before the dialog, which writes its result through a pointer to it.
    std::vector<std::string> found;
    CDependencyScannerDlg dialog(&frame);
    dialog.m_NegativeListFile = (dataFolder(doc) / "negativelist.ini").native();
    dialog.m_UseNegativeList = true;
    dialog.m_pResult = &found;
    // The scanner reads the disk: a path in the project's stored form (with
    // its folder variables and either separator) is expanded first.
    dialog.SetPathExpander([&doc](const std::string &path) {
        doc.FillDesignTimeConstants();
        return doc.PathResolver().resolve(StoredPath(doc.m_Constants.ExpandVariables(path))).native();
    });
    // Only a suggestion: the field stays empty if the list holds no program.
    dialog.FileEdit()->setText(toQString(firstProgramToScan(doc)));
    if (dialog.exec() != QDialog::Accepted)
        return false;

    CDesignView *view = frame.FileView(0);
    if (view) {
        view->ShowWorkingDialog(true);
        // Set up from the current list before the first file is added, so it starts from the state
        // before this command.
        view->GetAddFilesMemory().Initialize(view->GetFileList());
    }
    // A reference, so that the assignment in the loop changes the document itself.
    std::string &baseFolder = doc.m_Content.m_ProjectData.m_BaseFolderArchive;
    for (const std::string &path : found) {
        // Only an empty base folder is filled, with the folder of the first path found; after that
        // the test fails and the later paths leave it alone.
        if (baseFolder.empty())
            baseFolder = HostPath::fromNative(path).folder().native();
        if (view)
            view->AddFileToList(path);
    }
    if (view)
        view->ShowWorkingDialog(false);
    doc.Project().recordChange(ArchiveFilesChanged, "Add Files");
    return true;
}

bool runRuntimeConfigUtility(CDesignDoc &doc, const SettingsProfile &profile)
{
    const std::string command =
        profile.GetProfileString(kRuntimeUtilitySection, kRuntimeUtilityKey, "");
    const std::vector<std::string> words = splitWindowsCommandLine(command);
    // Covers both a missing entry and a command whose first word, the program, is empty. The check
    // also guards front() and begin() + 1 below, which need at least one word.
    if (words.empty() || words.front().empty()) {
        userInteraction().showMessage(kRuntimeUtilityNotHere, "Notice", MessageIcon::Warning);
        return false;
    }
    // Started as the words of the command, never through a shell.
    ChildProcess utility;
    // The first word is the program and the rest are its arguments: three words give one program
    // and two arguments.
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    // A result other than 0 means that the utility did not start; the message then names the
    // program that was tried.
    if (utility.start(words.front(), arguments, doc.ProgramFolder(), false) != 0) {
        userInteraction().showMessage(replaceFirst(kRuntimeUtilityMissing, "%s", words.front()),
                                      "Notice", MessageIcon::Warning);
        return false;
    }
    // The utility runs on its own.
    utility.detach();
    // Says only that the utility was started. How it ends is not waited for.
    return true;
}

// The handlers keep references, so the frame, the document and the profile must live as long as
// the commands can be called. The results of the functions are dropped, since they show their own
// messages.
void installProjectToolCommands(CMainFrame &frame, CDesignDoc &doc,
                                const SettingsProfile &profile)
{
    frame.setCommandHandler(ID_SCAN_VB_PROJECT, [&frame, &doc] { runVBProjectScan(frame, doc); });
    frame.setCommandHandler(ID_SCAN_FILE_DEPENDENCIES,
                            [&frame, &doc] { runFileDependencyScan(frame, doc); });
    frame.setCommandHandler(ID_RUNTIME_CONFIG_UTILITY,
                            [&doc, &profile] { runRuntimeConfigUtility(doc, profile); });
}

} // namespace pm
