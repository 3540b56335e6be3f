/*
 * Lets the user choose a report's file and sections, and leaves the result in public members for
 * the caller. DoModal fills the dialog once from the profile, restores its placement and runs it.
 * OK checks the file before it stores the folder, the tree states and the selection, so a refused
 * or cancelled dialog changes none of them. In the tree, the index of a row in pm::kReportItems
 * links its text, profile key, item pointer and state.
 */
#include "desktop/settings/reports/CProjectReportDialog.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "foundation/files/SettingsProfile.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace {

const char *const kPlacement = "ProjRptDlg";
// PopulateTree reads and SaveTreeStates writes one integer per row in this section, under the
// row's own key.
const char *const kPrefsSection = "ReportPrefs";
const char *const kHelpKey = "GENERATE_PROJECT_REPORT";

} // namespace

CProjectReportCheckTreeCtrl::CProjectReportCheckTreeCtrl(QWidget *parent)
    : CBWCheckBoxTreeCtrl(parent)
{
    setObjectName(QStringLiteral("ReportSections"));
    setHeaderHidden(true);
}

// A parent must come before its children in pm::kReportItems, because the child looks up
// m_items[row.parent] while the array is still being filled. The table must also fit the twelve
// entries of m_items.
void CProjectReportCheckTreeCtrl::PopulateTree(pm::SettingsProfile &profile)
{
    clear();
    InitStateImages();
    for (std::size_t i = 0; i < pm::kReportItems.size(); ++i) {
        const pm::ReportItem &row = pm::kReportItems[i];
        int state = profile.GetProfileInt(kPrefsSection, row.key, pm::ItemChecked);
        // The test relies on ItemPartlyChecked being the highest valid state; a stored 0 ends as
        // ItemUnchecked too.
        if (state <= 0 || state > pm::ItemPartlyChecked)
            state = pm::ItemUnchecked;
        QTreeWidgetItem *parent =
            row.parent < 0 ? nullptr : m_items[static_cast<std::size_t>(row.parent)];
        // Each item goes after its previous sibling.
        QTreeWidgetItem *after = nullptr;
        // Keeps siblings in table order: with three already present the new item goes after index
        // 2, and a first child gets a null `after`.
        const int siblings = parent ? parent->childCount() : topLevelItemCount();
        if (siblings > 0)
            after = parent ? parent->child(siblings - 1) : topLevelItem(siblings - 1);
        m_items[i] = InsertCheckItem(QString::fromLatin1(row.text), state, parent, after);
        // Stored states show as stored, also a partly checked one.
        SetCheckState(m_items[i], state);
    }
    // Rows 0 and 1 open on each fill; which items are expanded is not kept in the profile.
    m_items[0]->setExpanded(true);
    m_items[1]->setExpanded(true);
}

// Before PopulateTree has run the item pointers are null, and those rows count as unchecked.
std::array<int, 12> CProjectReportCheckTreeCtrl::States() const
{
    std::array<int, 12> states{};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = m_items[i] ? GetCheckState(m_items[i]) : pm::ItemUnchecked;
    return states;
}

// Parents are stored like leaves, partly checked ones included, so loading shows them as saved
// instead of deriving them from their children.
void CProjectReportCheckTreeCtrl::SaveTreeStates(pm::SettingsProfile &profile) const
{
    const std::array<int, 12> states = States();
    for (std::size_t i = 0; i < states.size(); ++i)
        profile.WriteProfileInt(kPrefsSection, pm::kReportItems[i].key, states[i]);
}

// Works depth first and leaves `item` itself alone; the caller has already set its state.
void CProjectReportCheckTreeCtrl::SetSubtree(QTreeWidgetItem *item, int state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        SetCheckState(item->child(i), state);
        SetSubtree(item->child(i), state);
    }
}

// Compares siblings level by level. The recursion matters when all siblings show partly checked:
// they agree with each other, but the differing boxes below them still make the answer false. An
// item without children is uniform.
bool CProjectReportCheckTreeCtrl::ChildrenUniform(const QTreeWidgetItem *item) const
{
    if (item->childCount() == 0)
        return true;
    const int first = GetCheckState(item->child(0));
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        if (GetCheckState(child) != first || !ChildrenUniform(child))
            return false;
    }
    return true;
}

// Expects the item's own state to be set already. Ancestors are settled from the nearest upwards,
// because each one compares children that the previous round may have changed. Example: checking
// one of the two items under "Files" while the other is unchecked makes "Files" partly checked,
// and so "Full Report" as well. Checking the second makes "Files" checked, and "Full Report"
// follows only if its other sections are all checked.
void CProjectReportCheckTreeCtrl::OnCheckChanged(QTreeWidgetItem *item)
{
    const int state = GetCheckState(item);
    // A partly checked state is not pushed down, since it describes a mixture below and is no
    // choice for a single box.
    if (state != pm::ItemPartlyChecked)
        SetSubtree(item, state);
    for (QTreeWidgetItem *up = item->parent(); up != nullptr; up = up->parent())
        SetCheckState(up, ChildrenUniform(up) ? state : pm::ItemPartlyChecked);
    // The base class is told last, when the items below and above already agree with the change.
    CBWCheckBoxTreeCtrl::OnCheckChanged(item);
}

void CProjectReportCheckTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        CBWCheckBoxTreeCtrl::keyPressEvent(event);
        return;
    }
    // The space bar is a click on the current item's box.
    if (QTreeWidgetItem *item = currentItem()) {
        const int before = GetCheckState(item);
        const int after = before == pm::ItemChecked ? pm::ItemUnchecked : pm::ItemChecked;
        SetCheckState(item, after);
        if (after != before)
            OnCheckChanged(item);
    }
    // The space bar is taken even without a current item, so it does not travel on to the parent
    // widget.
    event->accept();
}

CProjectReportDialog::CProjectReportDialog(pm::SettingsProfile &profile, QWidget *parent)
    : QDialog(parent), m_profile(profile)
{
    setObjectName(QStringLiteral("ProjectReport"));
    setWindowTitle(QStringLiteral("Project Report"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("ReportFile"));
    m_browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setToolTip(QStringLiteral("Browse for project file"));
    m_browse->setIconSize(QSize(16, 16));
    m_tree = new CProjectReportCheckTreeCtrl(this);
    m_open = new QCheckBox(QStringLiteral("&Open the report when it has been created"), this);
    m_open->setObjectName(QStringLiteral("OpenReport"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = pm::newDialogButtons(*this, kHelpKey);

    // The field and the tree stretch; the buttons keep to the bottom right.
    auto *grid = new QGridLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("Report &file:"), this);
    nameLabel->setBuddy(m_name);
    auto *treeLabel = new QLabel(QStringLiteral("&Include in the report:"), this);
    treeLabel->setBuddy(m_tree);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_browse, 1, 1);
    grid->addWidget(treeLabel, 2, 0, 1, 2);
    grid->addWidget(m_tree, 3, 0, 1, 2);
    grid->addWidget(m_open, 4, 0, 1, 2);
    grid->addWidget(line, 5, 0, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);

    connect(m_browse, &QPushButton::clicked, this, &CProjectReportDialog::OnBrowse);
}

CProjectReportDialog::~CProjectReportDialog() = default;

// Called from DoModal and again from accept(), so OK finds a filled tree even if the dialog was
// not started through DoModal. The flag keeps the second call from overwriting the user's entries.
// The paths and m_bOpenReport must be set before the first call, as later changes are not picked
// up.
void CProjectReportDialog::Initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_Selection = {};
    m_tree->PopulateTree(m_profile);
    const std::string folder = m_profile.GetProfileString(
        "Settings", "Last Report Folder", pm::defaultReportFolder(m_projectsFolder));
    // Kept apart from the edit's text because accept() passes both to the link rule, which needs
    // to know the proposal after the user has changed the name.
    m_proposedPath = pm::defaultReportPath(m_projectPath, folder);
    m_name->setText(pm::toQString(m_proposedPath));
    m_open->setChecked(m_bOpenReport);
}

// The placement is saved after Cancel as well as after OK.
int CProjectReportDialog::DoModal()
{
    Initialize();
    pm::restorePlacement(*this, kPlacement, QSize(420, 440));
    const int result = exec();
    pm::savePlacement(*this, kPlacement);
    return result;
}

// Starts in the folder of the name now in the field. Cancelling leaves that name as it was, and a
// chosen file is still checked by accept().
void CProjectReportDialog::OnBrowse()
{
    const pm::HostPath chosen = pm::chooseHostPath(
        this,
        {.caption = QStringLiteral("Save As"),
         .start = pm::HostPath::fromNative(pm::toUtf8(pm::folderOfPath(m_name->text()))),
         .nameFilters = {QStringLiteral("Report Files (*.htm)"), QStringLiteral("All files (*)")},
         .pick = pm::HostFileRequest::Pick::SaveFile,
         .defaultSuffix = QStringLiteral("htm")});
    if (chosen.empty())
        return;
    m_name->setText(pm::toQString(chosen.native()));
}

// Each refusal returns before the first write to the profile or to the result members, so the
// dialog stays open with nothing stored.
void CProjectReportDialog::accept()
{
    Initialize();
    const QString name = m_name->text();
    if (name.isEmpty()) {
        pm::showNotice(this, QStringLiteral("Please specify a report name."));
        m_name->setFocus();
        return;
    }
    const std::string path = pm::toUtf8(name);
    // The proposed file is the program's own name: a link found there is
    // replaced, never written through. The question names what the report
    // really replaces; a link or folder of another user, and a link in place
    // of the project's "Reports" folder, are refused naming them.
    const pm::LinkRule links = pm::reportLinkRule(path, m_proposedPath);
    const pm::ReportTargetCheck check = pm::checkReportTarget(path, links, m_projectPath);
    if (check.kind == pm::ReportTargetCheck::Refused) {
        pm::showNotice(this, pm::toQString(check.text));
        m_name->setFocus();
        return;
    }
    if (check.kind == pm::ReportTargetCheck::Ask) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm"),
                        pm::toQString(check.text), QMessageBox::Ok | QMessageBox::Cancel, this);
        pm::readyMessageBox(box);
        // The file stays: the report replaces it only once the new one is made.
        if (box.exec() != QMessageBox::Ok)
            return;
    }
    // The caller gets the same rule the check was made with, so the question the user answered and
    // the later write rest on the same terms.
    m_reportLinks = links;
    // Either kind of slash counts: "C:\Reports\a.htm" stores "C:\Reports". A bare file name has no
    // folder, so the remembered one stays.
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        m_profile.WriteProfileString("Settings", "Last Report Folder", path.substr(0, slash));
    m_strReportFile = name;
    m_Selection = pm::readReportSelection(m_tree->States());
    m_tree->SaveTreeStates(m_profile);
    m_bOpenReport = m_open->isChecked();
    QDialog::accept();
}
