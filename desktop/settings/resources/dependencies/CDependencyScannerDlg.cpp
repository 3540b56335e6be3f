/*
 * Scans a program file for the libraries it needs and lets the user prune the result before
 * accepting it. Browse puts the chosen path in the edit and scans at once, while Scan Now works on
 * whatever the edit holds. A scan starts the list afresh, so lines removed earlier can come back.
 * Between scan and OK the list widget is the only store of the result; accept copies its remaining
 * lines to the caller, and a cancel leaves the caller's list and flag as they were.
 */
#include "desktop/settings/resources/dependencies/CDependencyScannerDlg.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "foundation/executables/CBWScanPE.h"
#include "foundation/files/PathFunctions.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/settings/resources/ResourceDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The chooser used until SetFileChooser replaces it. The second filter admits programs with other
// extensions.
std::string chooseProgram(QWidget *parent)
{
    return pm::chooseHostPath(
               parent,
               {.caption = QStringLiteral("Open"),
                .nameFilters = {QStringLiteral("Portable Executable Files (*.exe *.dll "
                                               "*.ocx *.vbx *.cpl *.drv *.scr)"),
                                QStringLiteral("All Files (*)")}})
        .native();
}

} // namespace

CDependencyScannerDlg::CDependencyScannerDlg(QWidget *parent)
    : QDialog(parent), m_file(new QLineEdit(this)),
      m_useNegative(new QCheckBox(QStringLiteral("&Leave out the system's own libraries"), this)),
      m_list(new QListWidget(this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)), m_choose(chooseProgram)
{
    setObjectName(QStringLiteral("DependencyScannerDlg"));
    setWindowTitle(QStringLiteral("File Dependency Scanner"));
    m_file->setObjectName(QStringLiteral("File"));
    m_useNegative->setObjectName(QStringLiteral("UseNegativeList"));
    m_list->setObjectName(QStringLiteral("Dependencies"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter sees key presses before the list does, which lets Delete work like the Remove
    // button.
    m_list->installEventFilter(this);
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_remove->setToolTip(QStringLiteral("Remove selected file(s) from list"));
    auto *browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    browse->setObjectName(QStringLiteral("Browse"));
    browse->setToolTip(QStringLiteral("Browse for file"));
    auto *scan = new QPushButton(QStringLiteral("&Scan Now"), this);
    scan->setObjectName(QStringLiteral("ScanNow"));
    scan->setToolTip(QStringLiteral("Re-scan the file for dependencies"));
    scan->setDefault(true);
    // Return scans: OK is not the default button here.
    auto *buttons = pm::newDialogButtons(*this, kHelpKey);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(m_remove);
    listButtons->addStretch();
    listButtons->addWidget(scan);
    auto *fileLabel = new QLabel(QStringLiteral("&File to scan:"), this);
    fileLabel->setBuddy(m_file);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addWidget(m_useNegative);
    layout->addWidget(new QLabel(QStringLiteral("Dependencies found:"), this));
    layout->addWidget(m_list, 1);
    layout->addLayout(listButtons);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(scan, &QPushButton::clicked, this, [this] { OnScanNow(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    // No selection signal has arrived yet, so the starting state is set by hand.
    m_remove->setEnabled(false);
}

int CDependencyScannerDlg::exec()
{
    // Loaded here and not in the constructor, because the caller sets m_UseNegativeList after
    // construction.
    m_useNegative->setChecked(m_UseNegativeList);
    return pm::execPlaced(*this, "FileDepScannerDlg", QSize(460, 400));
}

void CDependencyScannerDlg::OnBrowse()
{
    // Calling an empty std::function would throw, so a missing chooser is treated like a cancelled
    // choice.
    const std::string path = m_choose ? m_choose(this) : std::string();
    if (path.empty())
        return;
    m_file->setText(pm::toQString(path));
    m_file->setFocus();
    OnScanNow();
}

void CDependencyScannerDlg::OnScanNow()
{
    // Clearing comes before the early returns, so an empty or refused path doesn't leave the
    // previous file's libraries on show.
    m_list->clear();
    const std::string typed = pm::toUtf8(m_file->text().trimmed());
    if (typed.empty())
        return;
    // The expander resolves a path in the project's form to this machine's;
    // without one the typed text may use either separator.
    const pm::HostPath file = m_expand ? pm::HostPath::fromNative(m_expand(typed))
                                       : pm::HostPath::fromStoredText(typed);
    // A file behind another user's link is not scanned: the author learns
    // why the list stays empty, once, the link and its owner named.
    if (const std::string refused = pm::refusedReadNote(file); !refused.empty()) {
        pm::showMessageBox(this, pm::toQString("Failed to scan file: " + typed + refused),
                           QStringLiteral("Error"), pm::MessageIcon::Warning);
        m_remove->setEnabled(false);
        return;
    }
    // Made after the refusal box, so the wait cursor covers only the scan and the filling of the
    // list.
    pm::WaitCursor wait;
    std::vector<std::string> found;
    CBWScanPE scan;
    // The scanner is given the address of this vector, which is declared before it and so outlives
    // it.
    scan.SetOutputList(&found);
    // The negative list lies in the data folder: a host path as it stands.
    scan.SetNegativeListFile(pm::HostPath::fromNative(m_NegativeListFile));
    scan.SetUseNegativeList(m_useNegative->isChecked());
    scan.ScanFile(file);
    // Inside the loop, file is a found name and hides the scanned path of the same name.
    for (const std::string &file : found)
        m_list->addItem(pm::toQString(file));
    m_remove->setEnabled(false);
}

void CDependencyScannerDlg::OnRemove()
{
    // Deleting a QListWidgetItem also takes it out of its widget. selectedItems returns a list of
    // its own, so the deletions don't disturb the walk over it.
    qDeleteAll(m_list->selectedItems());
    m_list->setFocus();
    m_remove->setEnabled(false);
}

void CDependencyScannerDlg::accept()
{
    m_UseNegativeList = m_useNegative->isChecked();
    // A null m_pResult means the caller wants only the flag. Otherwise the old contents are
    // replaced: five lines found and two removed give three strings, in the order shown.
    if (m_pResult != nullptr) {
        m_pResult->clear();
        for (int row = 0; row < m_list->count(); ++row)
            m_pResult->push_back(pm::toUtf8(m_list->item(row)->text()));
    }
    QDialog::accept();
}

bool CDependencyScannerDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true uses up the key press, so the list doesn't handle it as well. Other events go
    // on to the base class.
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        OnRemove();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
