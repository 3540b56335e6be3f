/*
 * Runs the publish wizard: choosing the medium, choosing the output file, building, and showing
 * the result. The pages share one CPubWizardData, which the first two fill in validatePage, the
 * build page passes to the builder and the last page reads. The build runs inside OnRunBuild on
 * the building page, with events pumped meanwhile, so Cancel and Stop Build reach it through the
 * flag m_nAbort. SetBuilding lifts the wizard's modality for that time, and showPublishWizard
 * waits in its own event loop because the wizard is hidden and shown again on the way.
 */
#include "desktop/designer/publish/CPublishWizard.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/common/controls/drawn/CStaticImage.h"
#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/HeldFolder.h"
#include "platform/PathNames.h"
#include "project/storage/ProjectFileStatus.h"
#include "project/build/CBuildConfig.h"
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/EventPump.h"
#include "desktop/common/interaction/QtText.h"

#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

using pm::toQString;
using pm::toUtf8;
using pm::userInteraction;

namespace {

// Focus moves after the message has been shown, so the user lands in the field to correct. A null
// field means there is nothing to focus.
void refuse(std::string_view text, QWidget *field)
{
    userInteraction().showMessage(text, "Notice", pm::MessageIcon::Warning);
    if (field)
        field->setFocus();
}

// Anything there, a dangling link included: the folder is reached as every
// read reaches one (behind another user's link nothing is there), the name
// in it looked at as it stands.
bool anythingAt(const pm::HostPath &path)
{
    pm::HeldFolder folder;
    struct stat info {};
    // A bare file name such as "setup.exe" has no folder part, and the current folder "." is
    // searched instead. A folder that cannot be opened counts as nothing there.
    const pm::HostPath above = path.folder();
    return pm::HeldFolder::openToRead(above.empty() ? pm::HostPath::fromNative(".") : above,
                                      folder)
               .ok() &&
           folder.stat(path.fileName(), info).ok();
}

} // namespace

// ---- Media type -------------------------------------------------------------

CPublishWizardMediaType::CPublishWizardMediaType(CPubWizardData &data, QWidget *parent)
    : QWizardPage(parent), m_data(data), m_media(new QButtonGroup(this)),
      m_description(new QLabel(this)), m_size(new QLineEdit(this)), m_unit(new QComboBox(this))
{
    setTitle(QStringLiteral("Media Type"));
    setSubTitle(QStringLiteral("Choose how the setup will be distributed."));
    auto *layout = new QVBoxLayout(this);
    // The medium's number serves as the button id, so checkedId can be stored directly as
    // m_nSegmentSizeMode.
    for (int medium = 0; medium < pm::kPublishMediaCount; ++medium) {
        auto *button = new QRadioButton(QString::fromLatin1(pm::publishMediumName(medium)), this);
        m_media->addButton(button, medium);
        layout->addWidget(button);
    }
    auto *custom = new QHBoxLayout;
    custom->addSpacing(20);
    custom->addWidget(m_size);
    // The position in this list is the stored unit: 0 for bytes, 1 for KB, 2 for MB. The clamp in
    // initializePage relies on there being three.
    m_unit->addItems({QStringLiteral("bytes"), QStringLiteral("KB"), QStringLiteral("MB")});
    custom->addWidget(m_unit);
    custom->addStretch();
    layout->addLayout(custom);
    m_description->setWordWrap(true);
    m_description->setObjectName(QStringLiteral("MediumDescription"));
    layout->addWidget(m_description);
    layout->addStretch();
    m_size->setObjectName(QStringLiteral("CustomSize"));
    m_unit->setObjectName(QStringLiteral("CustomSizeUnit"));
    connect(m_media, &QButtonGroup::idClicked, this, [this] { UpdateDescription(); });
}

void CPublishWizardMediaType::initializePage()
{
    // A stored mode that matches no button falls back to the first medium, so one is checked
    // whenever the page opens.
    QAbstractButton *chosen = m_media->button(m_data.m_nSegmentSizeMode);
    (chosen ? chosen : m_media->button(0))->setChecked(true);
    // A stored unit outside the list is pulled to its nearest end: 7 selects MB, -1 selects bytes.
    m_unit->setCurrentIndex(std::clamp(m_data.m_nCustomSizeUnit, 0, 2));
    m_size->setText(QString::number(m_data.m_nCustomSegSize));
    // Checking a button from code does not emit idClicked, so the description and the size fields
    // are brought up to date here.
    UpdateDescription();
}

void CPublishWizardMediaType::UpdateDescription()
{
    const int medium = m_media->checkedId();
    m_description->setText(QString::fromLatin1(pm::publishMediumDescription(medium)));
    m_size->setEnabled(medium == pm::kCustomMedium);
    m_unit->setEnabled(medium == pm::kCustomMedium);
}

bool CPublishWizardMediaType::validatePage()
{
    // checkedId and currentIndex return -1 when nothing is selected; both are raised to 0 so that
    // a valid index is stored.
    const int medium = std::max(m_media->checkedId(), 0);
    const int unit = std::max(m_unit->currentIndex(), 0);
    bool isNumber = false;
    // The size is parsed for every medium because it is stored below in any case; only its limits
    // are left to the custom medium. " 650 " is read as 650, while "12.5" or an empty field is
    // refused.
    const qlonglong size = m_size->text().trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        refuse("Please enter an integer.", m_size);
        return false;
    }
    if (medium == pm::kCustomMedium) {
        const std::string refusal = pm::checkCustomSegmentSize(size, unit);
        if (!refusal.empty()) {
            refuse(refusal, m_size);
            return false;
        }
    }
    // The comparison needs the old values, so it precedes the assignments. The flag is only ever
    // raised here: passing the page again unchanged does not clear it.
    if (medium != m_data.m_nSegmentSizeMode || unit != m_data.m_nCustomSizeUnit
        || size != m_data.m_nCustomSegSize)
        m_data.m_bSettingsChanged = 1;
    m_data.m_nSegmentSizeMode = medium;
    m_data.m_nCustomSizeUnit = unit;
    m_data.m_nCustomSegSize = size;
    return true;
}

// ---- Output location --------------------------------------------------------

CPublishWizardOutputLocation::CPublishWizardOutputLocation(CDesignDoc &document,
                                                           CPubWizardData &data, QWidget *parent)
    : QWizardPage(parent), m_document(document), m_data(data), m_folder(new CPMREdit(this)),
      m_fileName(new CPMREdit(this)), m_browse(new QPushButton(QStringLiteral("..."), this))
{
    // The folder offers folder paths and variables, the file name variables.
    for (CPMREdit *edit : {m_folder, m_fileName}) {
        // These switches are set per field; the last one is true for the folder field alone.
        edit->m_bInsertFilePath = false;
        edit->m_bInsertFileReference = false;
        edit->m_bSpellCheck = false;
        edit->m_bInsertFolderPath = edit == m_folder;
    }
    m_folder->SetFolderCompletion(true);
    setTitle(QStringLiteral("Output Location"));
    setSubTitle(QStringLiteral("Choose where the setup is written and what it is called."));
    m_folder->setObjectName(QStringLiteral("OutputFolder"));
    m_fileName->setObjectName(QStringLiteral("SetupFilename"));
    m_browse->setObjectName(QStringLiteral("BrowseFolder"));
    m_browse->setToolTip(QStringLiteral("Browse for file"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Output folder:"), this), 0, 0, 1, 2);
    layout->addWidget(m_folder, 1, 0);
    layout->addWidget(m_browse, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Setup filename:"), this), 2, 0, 1, 2);
    layout->addWidget(m_fileName, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
}

void CPublishWizardOutputLocation::initializePage()
{
    m_folder->setText(toQString(m_data.m_strOutputFolder));
    m_fileName->setText(toQString(m_data.m_strSetupFilename));
}

void CPublishWizardOutputLocation::OnBrowseFolder()
{
    std::string start = toUtf8(m_folder->text());
    // The constants must be loaded before the text is expanded with them. Without a configuration
    // the text is used as typed.
    if (m_data.m_pConfig) {
        m_document.LoadDesignTimeConstants(m_data.m_pConfig);
        start = m_document.m_Constants.ExpandVariables(start);
    }
    // The field holds the configuration's folder as the project stores it.
    const pm::HostPath folder = m_document.PathResolver().resolve(pm::StoredPath(start));
    const pm::HostPath chosen = pm::chooseHostPath(
        this, {.caption = QStringLiteral("Select Folder"),
               .start = folder,
               .pick = pm::HostFileRequest::Pick::Folder});
    // An empty path leaves the field alone. A chosen folder replaces the whole text, including any
    // variables that were in it.
    if (!chosen.empty())
        m_folder->setText(toQString(chosen.native()));
}

// Checks the two fields, asks before an existing file is replaced, and only then stores the
// answers, so a refusal or a No leaves m_data untouched.
bool CPublishWizardOutputLocation::validatePage()
{
    const std::string folder = toUtf8(m_folder->text());
    const std::string fileName = toUtf8(m_fileName->text());
    // Filled in by the check to tell which field to focus: 0 means the folder, anything else the
    // file name.
    int emptyField = 0;
    const std::string refusal = pm::checkOutputLocation(folder, fileName, &emptyField);
    if (!refusal.empty()) {
        refuse(refusal, emptyField == 0 ? m_folder : m_fileName);
        return false;
    }
    if (m_data.m_pConfig)
        m_document.LoadDesignTimeConstants(m_data.m_pConfig);
    // A temporary configuration carries the texts just typed, so the path can be worked out before
    // anything is stored in m_data.
    CBuildConfig probe;
    probe.m_OutputFolder = folder;
    probe.m_Filename = fileName;
    const pm::HostPath outputPath = pm::interactiveOutputPath(m_document, probe);
    // Yes deletes nothing: the setup that is there stays until the new one
    // is complete, which the build writes beside it.
    if (anythingAt(outputPath)
        && !userInteraction().askYesNo("The file:\n\n" + outputPath.native()
                                           + "\n\nalready exists.  Do you want to overwrite it?",
                                       "Output File Exists", true))
        return false;
    // Compared before the assignment below, while m_data still holds the previous answers.
    if (folder != m_data.m_strOutputFolder || fileName != m_data.m_strSetupFilename)
        m_data.m_bSettingsChanged = 1;
    m_data.m_strOutputFolder = folder;
    m_data.m_strSetupFilename = fileName;
    // The save follows the assignments above. Its outcome goes to tellProjectFileFailure and does
    // not keep the user on this page.
    if (m_document.Workspace().m_Preferences.m_AutoSaveEnabled != 0)
        pm::tellProjectFileFailure(m_document.Autosave());
    return true;
}

// ---- Building status --------------------------------------------------------

class CPublishWizardBuildingStatus::LogWindow final : public pm::BuildLogWindow
{
public:
    LogWindow(CHistoryEdit *edit, const pm::PublishWizardHost &host) : m_edit(edit), m_host(host)
    {
    }
    bool Exists() const override { return !m_edit.isNull(); }
    void AppendLine(std::string_view line) override
    {
        if (m_edit)
            m_edit->AppendLine(line, true);
        // The host gets the line even when the log widget is gone, as the two outlets do not
        // depend on each other.
        if (m_host.statusLine)
            m_host.statusLine(line);
    }

private:
    // QPointer turns null when the widget is destroyed, which is what Exists reports and
    // AppendLine tests.
    QPointer<CHistoryEdit> m_edit;
    // A reference to the host held by the wizard, not a copy, so that object has to outlive any
    // call to AppendLine.
    const pm::PublishWizardHost &m_host;
};

class CPublishWizardBuildingStatus::ProgressWindow final : public pm::BuildProgressWindow
{
public:
    explicit ProgressWindow(QProgressBar *bar) : m_bar(bar) {}
    bool Exists() const override { return !m_bar.isNull(); }
    // Setting a new range also starts the bar again at 0, so steps taken before do not carry over.
    void SetRange(int maximum) override
    {
        if (m_bar) {
            m_bar->setRange(0, maximum);
            m_bar->setValue(0);
        }
    }
    void StepIt() override
    {
        // The value stops at the maximum: with a range of 0 to 3, three steps give 1, 2 and 3, and
        // a fourth stays at 3.
        if (m_bar)
            m_bar->setValue(std::min(m_bar->value() + 1, m_bar->maximum()));
    }

private:
    QPointer<QProgressBar> m_bar;
};

CPublishWizardBuildingStatus::CPublishWizardBuildingStatus(CDesignDoc &document,
                                                           CPubWizardData &data, bool reportStatus,
                                                           pm::PublishBuildRunner runner,
                                                           const pm::PublishWizardHost &host,
                                                           QWidget *parent)
    : QWizardPage(parent), m_document(document), m_data(data), m_runner(std::move(runner)),
      m_host(host), m_bReportStatus(reportStatus), m_builder(reportStatus),
      m_progress(new QProgressBar(this)), m_log(new CHistoryEdit(this))
{
    setTitle(QStringLiteral("Building Status"));
    setSubTitle(QStringLiteral("Your setup is being built."));
    // A commit page cannot be returned to with Back, so the finished page offers no way into a
    // build that has already run.
    setCommitPage(true);
    m_progress->setObjectName(QStringLiteral("BuildProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_log->setObjectName(QStringLiteral("BuildLog"));
    m_log->SetAllowFocus(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addWidget(m_log, 1);
    // Both adapters wrap widgets that exist by now; the page owns them and lends the builder plain
    // pointers in OnRunBuild.
    m_logWindow = std::make_unique<LogWindow>(m_log, m_host);
    m_progressWindow = std::make_unique<ProgressWindow>(m_progress);
}

// Defined here, where LogWindow and ProgressWindow are complete types, because the unique_ptr
// members need that to delete them.
CPublishWizardBuildingStatus::~CPublishWizardBuildingStatus() = default;

void CPublishWizardBuildingStatus::initializePage()
{
    pm::storeWizardChoices(m_data);
    // Cleared so that OnRunBuild gets past its guard. Until the build ends, isComplete returns
    // false and the wizard keeps its forward button disabled.
    m_bDone = false;
    // The build starts once the page is shown.
    QTimer::singleShot(0, this, [this] { OnRunBuild(); });
}

void CPublishWizardBuildingStatus::OnRunBuild()
{
    // Events are handled while the build runs, so this method could be entered again; the guard
    // keeps a running build from being nested and a finished one from being repeated.
    if (m_bRunning || m_bDone)
        return;
    m_bRunning = true;
    // An abort request left from an earlier run would otherwise stop this build as well.
    m_nAbort = 0;
    // Null when the page is not inside a CPublishWizard; the build then runs without any change of
    // modality.
    auto *sheet = qobject_cast<CPublishWizard *>(wizard());
    if (sheet)
        sheet->SetBuilding(true);
    m_log->setFocus();
    m_builder.m_LogWindow = m_logWindow.get();
    m_builder.m_ProgressWindow = m_progressWindow.get();
    {
        // The program's answers, but only the wizard (its Cancel reaches the
        // abort question) and what the host lends it (the main window's Stop
        // Build) take input meanwhile.
        pm::EventPump pump;
        // The wizard is allowed both input and closing, since a close request ends up in reject,
        // which asks the abort question.
        pump.allow(wizard());
        pump.allowClose(wizard());
        if (m_host.allowDuringBuild)
            m_host.allowDuringBuild(pump);
        // Stop Build sets the build's own stop flag and clears the building
        // flag; the wizard counts its build as aborted from the latter.
        pm::PumpingInteraction duringBuild(userInteraction(), [this, &pump] {
            // Events come first and the flag second, so a Stop Build chosen during this very pump
            // is noticed at once.
            pump.pump();
            if (m_document.IsBuilding() == 0)
                m_nAbort = 1;
        });
        // The objects of this block are destroyed in reverse order: the gathering ends first, then
        // the previous interaction is restored, and the pump goes last. The lambda's reference to
        // the pump thus stays valid for as long as it can be called.
        const pm::ScopedUserInteraction scope(duringBuild);
        // The log is written a few times a second; every line is in it once
        // the build has ended.
        const CHistoryEdit::Gathering gathering(m_log);
        // The build gets the address of m_nAbort, so a value set by OnQueryCancel or by the lambda
        // above is visible to it while it runs.
        pm::runPublishBuild(m_document, m_data, m_builder, &m_nAbort, m_runner);
    }
    if (sheet)
        sheet->SetBuilding(false);
    // Read after the block above, when the gathered lines have reached the widget. Without status
    // reporting, m_strBuildLog is left as it is.
    if (m_bReportStatus)
        m_data.m_strBuildLog = toUtf8(m_log->toPlainText());
    if (m_host.buildEnded)
        m_host.buildEnded(m_data.m_nBuildResult, m_data.m_strBuildLog);
    m_bRunning = false;
    // Must be set before completeChanged is emitted, because the wizard answers that signal by
    // asking isComplete, which returns this flag.
    m_bDone = true;
    emit completeChanged();
    // Moves on only if this page is still the one shown, so that a wizard that is elsewhere by now
    // does not skip a page.
    if (wizard() && wizard()->currentPage() == this)
        wizard()->next();
}

// Answering No does not withdraw an earlier request: if Stop Build has already set the flag, the
// result is still true.
bool CPublishWizardBuildingStatus::OnQueryCancel()
{
    if (userInteraction().askYesNo("Are you are you want to abort the build?", "Confirm", true))
        m_nAbort = 1;
    return m_nAbort != 0;
}

// ---- Finished ---------------------------------------------------------------

CPublishWizardFinishedPage::CPublishWizardFinishedPage(CDesignDoc &document,
                                                       CPubWizardData &data, QWidget *parent)
    : QWizardPage(parent), m_document(document), m_data(data), m_result(new CHistoryEdit(this)),
      m_openFolder(new QCheckBox(QStringLiteral("Open the output folder"), this)),
      m_saveLog(new QPushButton(QStringLiteral("Save Log..."), this))
{
    setTitle(QStringLiteral("Finished"));
    setSubTitle(QStringLiteral("The build has ended."));
    m_result->setObjectName(QStringLiteral("BuildResult"));
    m_result->SetAllowFocus(true);
    m_openFolder->setObjectName(QStringLiteral("OpenFolder"));
    // Only a starting state; initializePage replaces it with the stored preference.
    m_openFolder->setChecked(true);
    m_saveLog->setObjectName(QStringLiteral("SaveLog"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_result, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_openFolder);
    row->addStretch();
    row->addWidget(m_saveLog);
    layout->addLayout(row);
    connect(m_saveLog, &QPushButton::clicked, this, [this] { OnSaveLog(); });
}

void CPublishWizardFinishedPage::initializePage()
{
    // Opening the folder is offered only for a build result of 0, the same test validatePage uses
    // before it acts on the box.
    m_openFolder->setEnabled(m_data.m_nBuildResult == 0);
    QString text = toQString(pm::publishResultText(m_data));
    // Line ends are reduced to a plain newline first, so that the test below finds a single
    // character to remove: "a\r\nb\r\n" becomes "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_result->clear();
    // No events are let through here: the wizard switches to this page with
    // its painting held, and an expose handled meanwhile (the wizard shows
    // again as the build ends) would be lost, leaving the building page on
    // the screen until the window is exposed anew.
    m_result->AppendLine(text, false);
    m_openFolder->setChecked(m_document.Workspace().m_Preferences.m_OpenFolderAfterBuild != 0);
}

void CPublishWizardFinishedPage::OnSaveLog()
{
    // Receives the path the log was saved to, which is opened below once saving has succeeded.
    pm::HostPath written;
    const pm::Status saved =
        pm::saveBuildLog(m_document, m_data, pm::systemClock().now(), &written);
    if (!saved.ok()) {
        userInteraction().showMessage("The build log could not be saved:\n" + saved.message(),
                                      "Error", pm::MessageIcon::Error);
        return;
    }
    userInteraction().openDocument(written);
}

bool CPublishWizardFinishedPage::validatePage()
{
    // After any other result Finish just closes the wizard: the preference is not touched and no
    // folder is opened.
    if (m_data.m_nBuildResult != 0)
        return true;
    CPreferences &prefs = m_document.Workspace().m_Preferences;
    prefs.m_OpenFolderAfterBuild = m_openFolder->isChecked() ? 1 : 0;
    // A failed save is reported but does not hold the wizard open; the folder is still opened
    // according to the box.
    if (!prefs.Save())
        userInteraction().showMessage(prefs.GetLastSaveStatus().message(), "Error",
                                      pm::MessageIcon::Error);
    if (m_openFolder->isChecked())
        userInteraction().openDocument(pm::publishOutputFolder(m_document, m_data));
    return true;
}

// ---- The wizard -------------------------------------------------------------

CPublishWizard::CPublishWizard(CDesignDoc &document, CPubWizardData &data,
                               pm::PublishBuildRunner runner, QWidget *parent,
                               pm::PublishWizardHost host)
    : QWizard(parent), m_document(document), m_host(std::move(host)),
      m_mediaPage(new CPublishWizardMediaType(data, this)),
      m_outputPage(new CPublishWizardOutputLocation(document, data, this)),
      m_buildingPage(new CPublishWizardBuildingStatus(
          document, data, document.Workspace().m_Preferences.m_ReportStatusDuringBuild != 0,
          std::move(runner), m_host, this)),
      m_finishedPage(new CPublishWizardFinishedPage(document, data, this))
{
    setObjectName(QStringLiteral("PublishWizard"));
    setWindowTitle(QStringLiteral("Publish Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    // Next (Finish on the last page) is the default button: Enter goes on,
    // from the fields of a page too.
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::NoBackButtonOnLastPage
               | QWizard::HaveHelpButton);
    // Leaving the output location starts the build: no way back from there.
    m_outputPage->setCommitPage(true);
    // A commit page shows the Commit button where Next would be. Giving it the same text keeps the
    // pages looking alike; the text is read after setWizardStyle because its default depends on
    // the style.
    setButtonText(QWizard::CommitButton, buttonText(QWizard::NextButton));
    // The ids are the enum values 0 to 3. As the pages shown here name no successor of their own,
    // QWizard goes on to the next higher id, so the enum's order is the order of the pages.
    setPage(MediaType, m_mediaPage);
    setPage(OutputLocation, m_outputPage);
    setPage(BuildingStatus, m_buildingPage);
    setPage(Finished, m_finishedPage);
    setStartId(MediaType);
    const pm::HostPath dataFolder = pm::HostPath::fromNative(document.Folders().GetFolderPath(12));
    setSideWidget(pm::newPictureBand((dataFolder.normalised() / "pw.jpi").native(), this));
    connect(this, &QWizard::helpRequested, this, &CPublishWizard::OnHelp);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &CPublishWizard::OnHelp);
}

// An id that is no page, such as the -1 of currentId while nothing is shown, gives an empty key,
// and OnHelp then opens no topic.
const char *CPublishWizard::HelpKey(int page)
{
    switch (page) {
    case MediaType:
        return "PUBLISH_WIZARD_MEDIA_TYPE";
    case OutputLocation:
        return "PUBLISH_WIZARD_OUTPUT_LOCATION";
    case BuildingStatus:
        return "PUBLISH_WIZARD_BUILDING_STATUS";
    case Finished:
        return "PUBLISH_WIZARD_FINISHED";
    default:
        return "";
    }
}

void CPublishWizard::OnHelp()
{
    if (const char *key = HelpKey(currentId()); *key != '\0')
        m_document.Workspace().m_Help.ShowTopic(key);
}

void CPublishWizard::SetBuilding(bool building)
{
    // An action added to the wizard has its shortcut working while the wizard is the active
    // window. It is taken off again when the build ends, and null entries are skipped.
    for (QAction *action : std::as_const(m_host.buildActions)) {
        if (action == nullptr)
            continue;
        if (building)
            addAction(action);
        else
            removeAction(action);
    }
    const Qt::WindowModality modality = building ? Qt::NonModal : Qt::ApplicationModal;
    // With the modality already right, the wizard is spared being hidden and shown for nothing.
    if (windowModality() == modality)
        return;
    // A window's modality takes effect when it is shown: the wizard shows
    // again, where it was.
    const bool visible = isVisible();
    // Read before hiding and put back before showing, so that the window manager does not place
    // the window afresh.
    const QPoint position = pos();
    if (visible)
        hide();
    setWindowModality(modality);
    if (visible) {
        move(position);
        show();
        activateWindow();
    }
}

// Cancel, Escape and closing the window all arrive here. During a build none of them closes the
// wizard, as OnRunBuild is still on the stack and using its pages.
void CPublishWizard::reject()
{
    if (m_buildingPage->IsRunning()) {
        // The build ends at its next look at the flag and moves on by itself.
        m_buildingPage->OnQueryCancel();
        return;
    }
    QWizard::reject();
}

namespace pm {

bool showPublishWizard(CDesignDoc &document, CPubWizardData &data, QWidget *parent,
                       const PublishBuildRunner &runner, PublishWizardHost host)
{
    CPublishWizard wizard(document, data, runner, parent, std::move(host));
    // Modal, but not through exec(): the wizard stops blocking the other
    // windows while it builds, which hides and shows it again.
    wizard.setWindowModality(Qt::ApplicationModal);
    // The loop ends on finished, which hiding the dialog does not emit, so the hide and show in
    // SetBuilding cannot end the wait early.
    QEventLoop loop;
    QObject::connect(&wizard, &QDialog::finished, &loop, &QEventLoop::quit);
    wizard.show();
    loop.exec(QEventLoop::DialogExec);
    // Cancelling leaves the result at Rejected, so only Finish gives true. This speaks of how the
    // wizard was closed, not of whether the build succeeded.
    return wizard.result() == QDialog::Accepted;
}

} // namespace pm
