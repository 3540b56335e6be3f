/*
 * Runs the wizard for a new project and brings the files it finds into the document's file view.
 * The wizard's pages share one document and one set of values, so each page works on what the
 * others left there. When a file controller asks for the wizard, the installed handler builds a
 * file target for the archive view and passes it, with a callback that shows the wizard, to
 * runProjectWizard.
 */
#include "desktop/designer/newproject/CProjectWizard.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/newproject/CProjectWizardLanguages.h"
#include "desktop/designer/newproject/CProjectWizardOptionsPage.h"
#include "desktop/designer/newproject/CProjectWizardPage.h"
#include "desktop/designer/newproject/CProjectWizardPlatformPage.h"
#include "desktop/designer/newproject/CProjectWizardRuntimesPage.h"
#include "desktop/designer/newproject/CProjectWizardSessionVariables.h"
#include "desktop/designer/newproject/CProjectWizardSourceDirPage.h"
#include "desktop/designer/newproject/CProjectWizardThemePage.h"
#include "desktop/designer/newproject/CProjectWizardWindowStyle.h"
#include "desktop/projectfiles/ProjectFileController.h"
#include "builder/steps/CVBProjectScanner.h"
#include "document/CDesignDoc.h"
#include "document/DocumentChanges.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/missing/CMissingFilesDialog.h"

#include <QAbstractButton>
#include <QShortcut>

// ---- The wizard -------------------------------------------------------------

CProjectWizard::CProjectWizard(CDesignDoc &document, CProjectWizardValues &values,
                               QWidget *parent)
    : QWizard(parent), m_document(document)
{
    setObjectName(QStringLiteral("ProjectWizard"));
    setWindowTitle(QStringLiteral("Project Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    // Next (Finish on the last page) is the default button: Enter goes on.
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::HaveHelpButton);
    setPage(GeneralInformation, new CProjectWizardSessionVariables(document, values, this));
    setPage(Platform, new CProjectWizardPlatformPage(document, values, this));
    setPage(SourceFolder, new CProjectWizardSourceDirPage(document, values, this));
    setPage(WindowStyle, new CProjectWizardWindowStyle(document, values, this));
    setPage(Theme, new CProjectWizardThemePage(document, values, this));
    setPage(Languages, new CProjectWizardLanguages(document, values, this));
    setPage(Dependencies, new CProjectWizardRuntimesPage(document, values, this));
    setPage(OptionalFeatures, new CProjectWizardOptionsPage(document, values, this));
    setStartId(GeneralInformation);
    // The Help button and F1 share one handler. The shortcut belongs to the wizard's window, so F1
    // works whichever field of a page has the focus.
    connect(this, &QWizard::helpRequested, this, &CProjectWizard::OnHelp);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &CProjectWizard::OnHelp);
}

CProjectWizardPage *CProjectWizard::WizardPage(int id) const
{
    // Null for an id without a page and for a page of another class, so callers must test the
    // result.
    return qobject_cast<CProjectWizardPage *>(page(id));
}

void CProjectWizard::OnHelp()
{
    // Before the wizard is started currentId() is -1, no page is found and the request does
    // nothing.
    if (CProjectWizardPage *current = WizardPage(currentId()))
        m_document.Workspace().m_Help.ShowTopic(current->HelpKey());
}

namespace pm {

bool showProjectWizard(CDesignDoc &document, CProjectWizardValues &values, QWidget *parent)
{
    // The wizard lives only for this call, but `values` belongs to the caller, who can read it
    // after the return. False means that the user cancelled.
    CProjectWizard wizard(document, values, parent);
    return wizard.exec() == QDialog::Accepted;
}

// ---- The files of the new project -------------------------------------------

// The scan's files go into the document's "Archive" list; the view shows
// them when told, and the author sees the files whose sources are missing.
class DesignViewWizardFiles::ScanTarget final : public DocumentFileTarget
{
public:
    explicit ScanTarget(CDesignView &view)
        : DocumentFileTarget(view.GetDocument()->m_Content.m_ArchiveFiles), m_view(view)
    {
    }

    // The list shows the files once the wizard's change is recorded.
    void UpdateAllViews() override {}

    void ShowMissingFiles(std::vector<CSetupFileData *> &missing) override
    {
        CDesignDoc *doc = m_view.GetDocument();
        // The entries are pointers into the caller's data. The dialog is modal and local, so the
        // document and this target stay valid for both callbacks while it runs.
        CMissingFilesDialog dialog(
            missing, [doc](CSetupFileData &entry) { return doc->ReadFileVersionInfo(entry); },
            m_view.window());
        // The dialog's refresh ends in the empty override above, so nothing is redrawn while the
        // dialog is open.
        dialog.m_refreshViews = [this] { UpdateAllViews(); };
        dialog.exec();
    }

private:
    CDesignView &m_view;
};

DesignViewWizardFiles::DesignViewWizardFiles(CDesignView &view)
    : m_view(view), m_scanTarget(std::make_unique<ScanTarget>(view))
{
}

// Defined here, where ScanTarget is a complete type, because destroying the pointer that owns it
// needs the full definition.
DesignViewWizardFiles::~DesignViewWizardFiles() = default;

void DesignViewWizardFiles::addSourceFolder(const std::string &folder, bool subfolders)
{
    // Set up from the current file list before anything is added, so that both calls below start
    // from the same state.
    m_view.GetAddFilesMemory().Initialize(m_view.GetFileList());
    m_view.ShowWorkingDialog(true);
    // The folder's own files are added first, under a path that ends in one slash: "src" becomes
    // "src/" and "src/" stays. The subfolders follow in a separate call that takes the folder as
    // it was given.
    m_view.AddFilesInFolder(folder.ends_with('/') ? folder : folder + "/", true, false);
    if (subfolders)
        m_view.AddFolderTree(folder, false, true);
    // Matches the call with true above; a new early return between the two would leave the working
    // dialog showing.
    m_view.ShowWorkingDialog(false);
}

VBScanTarget &DesignViewWizardFiles::scanTarget()
{
    // The target stays owned by this object, so the reference is valid only as long as the object
    // lives.
    return *m_scanTarget;
}

void installProjectWizard(ProjectFileController &files, CMainFrame &frame, CDesignDoc &document,
                          SettingsProfile &profile)
{
    // With the frame as context, Qt drops the connection when the frame or the controller is
    // destroyed. The document and the profile are held by reference and must outlive it.
    QObject::connect(&files, &ProjectFileController::projectWizardRequested, &frame,
                     [&frame, &document, &profile] {
                         CDesignView *archive = frame.FileView(0);
                         std::unique_ptr<DesignViewWizardFiles> target;
                         // The view is used only if it shows this very document; otherwise the
                         // scan would add files to another one. In that case runProjectWizard
                         // receives a null target.
                         if (archive && archive->GetDocument() == &document)
                             target = std::make_unique<DesignViewWizardFiles>(*archive);
                         // The target is owned by this handler, so it exists until
                         // runProjectWizard returns and must not be kept beyond that.
                         runProjectWizard(
                             document, profile,
                             [&frame, &document](CProjectWizardValues &values) {
                                 return showProjectWizard(document, values, &frame);
                             },
                             target.get());
                     });
}

} // namespace pm
