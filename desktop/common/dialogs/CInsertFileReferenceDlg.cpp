/*
 * Lets the user pick a project file as a reference text, from one of three sources and through a
 * filter. The caller sets the source, filter and allowed fields; exec loads them into the widgets,
 * takeData reads source and filter back, and FillList rebuilds the list from them. accept leaves
 * the picked line in m_strResult. AddFile changes the project at once, not on OK.
 */
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"
#include "desktop/common/core/FileReferences.h"

#include "platform/UserInteraction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

CInsertFileReferenceDlg::CInsertFileReferenceDlg(pm::FileReferenceProject &project, QWidget *parent)
    : QDialog(parent), m_project(project), m_list(new QListWidget(this)),
      m_filter(new QLineEdit(this)), m_refresh(new QToolButton(this)), m_add(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("Insert File Reference"));
    auto *group = new QGroupBox(QStringLiteral("Files from"), this);
    auto *groupLayout = new QHBoxLayout(group);
    const char *labels[] = {"&Archive files", "&External files", "&Primer files"};
    // The index is the source number throughout: 0 archive, 1 external, 2 primer. The flags in
    // exec, the cast in FillList and the tests in AddFile rely on this order, so the labels cannot
    // be rearranged alone.
    for (int i = 0; i < 3; ++i) {
        m_sources[i] = new QRadioButton(QString::fromLatin1(labels[i]), group);
        groupLayout->addWidget(m_sources[i]);
        // A change of source toggles two buttons, one off and one on; acting on the one turned on
        // fills the list once.
        connect(m_sources[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                FillList();
        });
    }
    // Rows are in sorted order, not in the order they were added, so a row number is no index into
    // the references; selectReference searches by text for this reason.
    m_list->setSortingEnabled(true);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    m_refresh->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh"),
                                        style()->standardIcon(QStyle::SP_BrowserReload)));
    m_refresh->setToolTip(QStringLiteral("Refresh the file list"));
    // The filter edit has no connection of its own here: typed text takes effect at the next
    // FillList, for example through this button.
    connect(m_refresh, &QToolButton::clicked, this, &CInsertFileReferenceDlg::FillList);
    m_add->setIcon(QIcon::fromTheme(QStringLiteral("list-add"),
                                    style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    m_add->setToolTip(QStringLiteral("Add a new file to the project"));
    m_add->setText(QStringLiteral("Add File"));
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_add, &QToolButton::clicked, this, &CInsertFileReferenceDlg::AddFile);

    auto *filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterLabel->setBuddy(m_filter);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    auto *buttons = pm::newDialogButtons(*this, "INSERT_FILE_REFERENCE");

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(m_refresh);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_list, 1);
    layout->addLayout(filterRow);
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    layout->addWidget(separator);
    layout->addWidget(buttons);
}

namespace {
constexpr const char *kInsertPlacement = "InsertFileRef";
}

void CInsertFileReferenceDlg::showEvent(QShowEvent *event)
{
    // A dialog can be shown more than once. The flag restores the placement the first time only,
    // so a window the user has moved does not jump back.
    if (!m_placed) {
        m_placed = true;
        pm::restorePlacement(*this, kInsertPlacement, QSize(420, 360));
    }
    QDialog::showEvent(event);
}

void CInsertFileReferenceDlg::done(int result)
{
    // accept and reject both end in done, so the placement is saved on OK and on Cancel alike.
    pm::savePlacement(*this, kInsertPlacement);
    QDialog::done(result);
}

int CInsertFileReferenceDlg::exec()
{
    const bool allowed[] = {m_bArchiveAllowed, m_bExternalAllowed, m_bPrimerAllowed};
    m_filter->setText(pm::toQString(m_strFilter));
    // A source out of range falls back to the archive files: 5 and -1 both become 0.
    const int source = m_nSource >= 0 && m_nSource < 3 ? m_nSource : 0;
    for (int i = 0; i < 3; ++i) {
        // Without the blocker, setChecked would run FillList through toggled, and its takeData
        // would read the buttons while they are half set. The one call after the loop does the
        // filling.
        const QSignalBlocker quiet(m_sources[i]);
        m_sources[i]->setEnabled(allowed[i]);
        m_sources[i]->setChecked(i == source);
    }
    FillList();
    return QDialog::exec();
}

void CInsertFileReferenceDlg::takeData()
{
    // If no button is checked, m_nSource keeps its value.
    for (int i = 0; i < 3; ++i) {
        if (m_sources[i]->isChecked())
            m_nSource = i;
    }
    m_strFilter = pm::toUtf8(m_filter->text());
}

void CInsertFileReferenceDlg::FillList()
{
    // The widgets are read first so that the list matches what they show. This also means that the
    // source and filter fields may have changed even when the dialog is cancelled.
    takeData();
    m_list->clear();
    const auto references =
        pm::fileReferences(m_project, static_cast<pm::FileReferenceSource>(m_nSource));
    for (const std::string &reference : pm::filterFileReferences(references, m_strFilter))
        m_list->addItem(pm::toQString(reference));
}

void CInsertFileReferenceDlg::selectReference(const std::string &reference)
{
    const QString text = pm::toQString(reference);
    for (int row = 0; row < m_list->count(); ++row) {
        // The match is a prefix without regard to case, and the first row wins: "a.txt" finds
        // "A.TXT" but would also find "a.txt.bak". If the filter hides the entry, there may be no
        // match and no row is chosen.
        if (m_list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_list->setCurrentRow(row);
            return;
        }
    }
}

void CInsertFileReferenceDlg::AddFile()
{
    takeData();
    const std::string path =
        pm::userInteraction()
            .chooseFile("Add File", pm::HostPath::fromNative("*.*"), "All Files (*.*)|*.*||", false)
            .native();
    if (path.empty())
        return;
    const QString exists = QStringLiteral("Failed to add file to project. The file already exists.");
    if (m_nSource == 2) {
        CPrimerFileList &primers = m_project.PrimerFiles();
        // The test must come before the push, since push_back itself would accept a duplicate.
        if (pm::hasPrimerFile(primers, path)) {
            pm::showMessageBox(this, exists, QStringLiteral("Status"), pm::MessageIcon::Warning);
            return;
        }
        auto primer = std::make_unique<CPrimerFile>();
        primer->m_SourcePath = path;
        // The list takes ownership of the new entry; `primer` is empty from here on.
        primers.push_back(std::move(primer));
        // The list must be rebuilt before the selection, as the new row does not exist until then.
        FillList();
        selectReference(pm::primerFileReference(path));
        return;
    }
    // Primer files have returned above, so the flag is true for archive files and false for
    // external ones. A null result is reported as a file that already exists.
    CSetupFileData *entry = m_project.AddFileToList(m_nSource == 0, path);
    if (!entry) {
        pm::showMessageBox(this, exists, QStringLiteral("Status"), pm::MessageIcon::Warning);
        return;
    }
    FillList();
    // The reference is folder, backslash and name: "%AppFolder%" and "a.txt" give
    // "%AppFolder%\a.txt".
    selectReference(entry->m_Dest + "\\" + entry->m_FileName);
}

void CInsertFileReferenceDlg::accept()
{
    QListWidgetItem *item = m_list->currentItem();
    // A list can have a current item that is not selected, so both are tested. Without a selection
    // the dialog stays open and m_strResult is untouched.
    if (!item || !item->isSelected()) {
        pm::showMessageBox(this, QStringLiteral("Select a file then click OK"), QStringLiteral("Notice"),
                           pm::MessageIcon::Warning);
        m_list->setFocus();
        return;
    }
    // Picks up filter text typed since the last fill. All results are stored before
    // QDialog::accept ends exec.
    takeData();
    m_strResult = pm::toUtf8(item->text());
    QDialog::accept();
}
