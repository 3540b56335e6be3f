/*
 * Shows the welcome dialog and turns its controls into three results for the caller: the start
 * option, the wizard choice and the selected file. The constructor builds and fills the controls,
 * and UpdateControls keeps the enabled ones in step with the radio buttons. OK, a double click on
 * a recent project and a browsed file all end in accept, which settles the results before the
 * dialog closes. The results are therefore to be read after the dialog was accepted.
 */
#include "desktop/projectfiles/CStartupDialog.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/UserInteraction.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "project/shell/RecentFileList.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const std::string kPlacementName = "StartupDialog";

} // namespace

// Any start option other than 1 is taken as 0, so a stored 2 or -1 begins with the new project
// choice. The profile must outlive the dialog; help may be null, and then the help commands do
// nothing.
CStartupDialog::CStartupDialog(int startOption, bool useWizard, pm::SettingsProfile &profile,
                               CPMRHelpTopicDisplayer *help, QWidget *parent)
    : QDialog(parent),
      m_nStartOption(startOption == 1 ? 1 : 0),
      m_bUseWizard(useWizard),
      m_profile(profile),
      m_help(help)
{
    setObjectName(QStringLiteral("StartupDialog"));
    setWindowTitle(QStringLiteral("Welcome to Pellmoor"));

    m_radNew = new QRadioButton(QStringLiteral("&Create a new project"), this);
    m_radNew->setObjectName(QStringLiteral("newProject"));
    m_chkWizard = new QCheckBox(QStringLiteral("&Use the project wizard"), this);
    m_chkWizard->setObjectName(QStringLiteral("useWizard"));
    m_radOpen = new QRadioButton(QStringLiteral("&Open an existing project"), this);
    m_radOpen->setObjectName(QStringLiteral("openProject"));
    m_lstRecent = new QListWidget(this);
    m_lstRecent->setObjectName(QStringLiteral("recentProjects"));
    m_btnBrowse = new QToolButton(this);
    m_btnBrowse->setObjectName(QStringLiteral("browse"));
    m_btnBrowse->setIcon(QIcon::fromTheme(QStringLiteral("document-open"),
                                          style()->standardIcon(QStyle::SP_DialogOpenButton)));
    m_btnBrowse->setIconSize(QSize(16, 16));
    m_btnBrowse->setToolTip(QStringLiteral("Choose a project file"));

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

    auto *wizardRow = new QHBoxLayout;
    wizardRow->addSpacing(20);
    wizardRow->addWidget(m_chkWizard);
    auto *browseRow = new QHBoxLayout;
    browseRow->addWidget(new QLabel(QStringLiteral("Recent projects:"), this));
    browseRow->addStretch();
    browseRow->addWidget(m_btnBrowse);
    auto *listRow = new QHBoxLayout;
    listRow->addSpacing(20);
    auto *listColumn = new QVBoxLayout;
    listColumn->addLayout(browseRow);
    listColumn->addWidget(m_lstRecent, 1);
    listRow->addLayout(listColumn, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_radNew);
    layout->addLayout(wizardRow);
    layout->addWidget(m_radOpen);
    layout->addLayout(listRow, 1);
    layout->addWidget(separator);
    layout->addWidget(buttons);

    // Recent files that are gone are left out; the rest keep their order.
    for (const std::string &path : pm::RecentFileList::ExistingFiles(m_profile))
        m_lstRecent->addItem(pm::toQString(path));
    m_lstRecent->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Preselecting the first row lets OK open a project without a further click; with no recent
    // files there is no current row, and accept asks for a file.
    if (m_lstRecent->count() > 0)
        m_lstRecent->setCurrentRow(0);

    (m_nStartOption == 1 ? m_radOpen : m_radNew)->setChecked(true);
    m_chkWizard->setChecked(m_bUseWizard);

    // clicked is not raised by setChecked, so the first enabling is left to the UpdateControls
    // call at the end of the constructor.
    connect(m_radNew, &QRadioButton::clicked, this, [this] { UpdateControls(); });
    connect(m_radOpen, &QRadioButton::clicked, this, [this] { UpdateControls(); });
    connect(m_lstRecent, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_lstRecent->currentRow() >= 0)
            accept();
    });
    connect(m_btnBrowse, &QToolButton::clicked, this, [this] { OnBrowse(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    const auto showHelp = [this] {
        if (m_help)
            m_help->ShowTopic("PROJECT_WIZARD_START");
    };
    connect(buttons, &QDialogButtonBox::helpRequested, this, showHelp);
    auto *helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, showHelp);

    pm::restorePlacement(*this, kPlacementName, QSize(420, 340));
    UpdateControls();
}

// QDialog ends both accept and reject here, so the placement is saved after Cancel too.
void CStartupDialog::done(int result)
{
    pm::savePlacement(*this, kPlacementName);
    QDialog::done(result);
}

void CStartupDialog::readControls()
{
    m_nStartOption = m_radOpen->isChecked() ? 1 : 0;
    m_bUseWizard = m_chkWizard->isChecked();
}

// Reads the controls first, as the enabling depends on m_nStartOption: 0 leaves the wizard box
// usable, 1 the recent list and the browse button.
void CStartupDialog::UpdateControls()
{
    readControls();
    m_chkWizard->setEnabled(m_nStartOption == 0);
    m_lstRecent->setEnabled(m_nStartOption == 1);
    m_btnBrowse->setEnabled(m_nStartOption == 1);
}

// Entries are pairs of caption and pattern, each part ended by a bar, with one more bar closing
// the list. For "8" the loop adds "Pellmoor 8.0 Projects (*.pm8)|*.pm8|".
std::string CStartupDialog::BrowseFilter()
{
    std::string filter = "Project Files (*.pmr)|*.pmr|";
    for (const char *version : {"8", "7", "6"}) {
        const std::string extension = std::string("pm") + version;
        filter += std::string("Pellmoor ") + version + ".0 Projects (*." + extension + ")|*." +
                  extension + "|";
    }
    return filter + "All Files (*.*)|*.*||";
}

void CStartupDialog::OnBrowse()
{
    const pm::HostPath chosen =
        pm::userInteraction().chooseFile("Open Project File", {}, BrowseFilter(), false);
    if (chosen.empty())
        return;
    // Set before accept, which then skips the recent list: a browsed file takes precedence over
    // the selected row. Cancelling the file dialog leaves this dialog open.
    m_strSelectedFile = chosen.native();
    accept();
}

// Checks the choice before closing. The wizard choice goes to the profile only for a new project,
// and a failed write does not keep the dialog open.
void CStartupDialog::accept()
{
    readControls();
    if (m_nStartOption == 1) {
        if (m_strSelectedFile.empty()) {
            QListWidgetItem *row = m_lstRecent->currentItem();
            if (!row) {
                pm::showNotice(this, QStringLiteral("Select a file to open."));
                // Returning without QDialog::accept keeps the dialog open for another choice.
                return;
            }
            m_strSelectedFile = pm::toUtf8(row->text());
        }
    } else {
        (void)m_profile.WriteProfileInt("StartupOptions", "ShowWizard", m_bUseWizard ? 1 : 0);
    }
    QDialog::accept();
}
