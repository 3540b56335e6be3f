/*
 * Fills a registry tree on demand and turns the selected item into a root number and a key path.
 * An item stores no path of its own: its path is rebuilt from the texts of its ancestors and then
 * split at the first backslash. Expanding or selecting an item may read the registry, and such
 * reads run between beginEnumeration and endEnumeration, which lock the controls and show a window
 * with Cancel. That window and the loop over the sub-keys share the cancel flag, which the loop
 * tests before each child.
 */
#include "desktop/scripteditor/CImportRegistryValuesDlg.h"

#include "scripting/registry/RegistrySource.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

// Set on an item once its sub-keys were read (its first expansion).
constexpr int kFilledRole = Qt::UserRole + 1;

// The root and key path of a tree path; false for a root we do not know.
bool splitPath(const std::string &path, pm::RegistryRoot &root, std::string &key)
{
    // "HKEY_CURRENT_USER\Software\Test" gives that root and the key "Software\Test". Without a
    // backslash the whole path is the root's name and the key is empty. For an unknown root both
    // outputs stay untouched.
    const std::size_t sep = path.find('\\');
    const std::optional<pm::RegistryRoot> found = pm::registryRootFromName(path.substr(0, sep));
    if (!found)
        return false;
    root = *found;
    key = sep == std::string::npos ? std::string() : path.substr(sep + 1);
    return true;
}

} // namespace

CImportRegistryValuesDlg::CImportRegistryValuesDlg(const pm::RegistrySource &registry,
                                                   QWidget *parent)
    : QDialog(parent), m_registry(registry), m_tree(new QTreeWidget(this)),
      m_subkeys(new QCheckBox(QStringLiteral("Include &sub-keys"), this)),
      m_buttons(pm::newDialogButtons(*this, "IMPORT_REGISTRY_VALUES"))
{
    setWindowTitle(QStringLiteral("Import Registry Values"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected before there are any items, so that the first expansion of every item reaches
    // onExpanded.
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CImportRegistryValuesDlg::onExpanded);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            &CImportRegistryValuesDlg::onSelected);

    auto *group = new QGroupBox(QStringLiteral("Import"), this);
    auto *modes = new QHBoxLayout(group);
    const char *labels[] = {"&Keys only", "&Values only", "Keys &and values"};
    for (int mode = 0; mode < 3; ++mode) {
        // The shared parent makes the three buttons exclude one another; a button's index is the
        // value of m_nImportMode.
        m_modes[mode] = new QRadioButton(QString::fromLatin1(labels[mode]), group);
        modes->addWidget(m_modes[mode]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(group);
    layout->addWidget(m_subkeys);
    layout->addWidget(m_buttons);
    resize(440, 320);
}

// Defined here, where CWorkingWithCancelDlg is a complete type, as the unique_ptr needs for
// deleting it.
CImportRegistryValuesDlg::~CImportRegistryValuesDlg() = default;

int CImportRegistryValuesDlg::exec()
{
    // The caller sets the public fields after construction, so they reach the controls only now. A
    // mode outside 0 to 2 selects the first button.
    m_modes[m_nImportMode >= 0 && m_nImportMode < 3 ? m_nImportMode : 0]->setChecked(true);
    m_subkeys->setChecked(m_bIncludeSubkeys);
    return QDialog::exec();
}

void CImportRegistryValuesDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reading the registry the first time takes a moment: the dialog is
    // painted first.
    if (!m_rootsAdded)
        QTimer::singleShot(0, this, &CImportRegistryValuesDlg::AddRoots);
}

void CImportRegistryValuesDlg::AddRoots()
{
    // Tested again because AddRoots is public and may have run before the timer fires, or the
    // dialog may have been shown twice.
    if (m_rootsAdded)
        return;
    m_rootsAdded = true;
    const pm::WaitCursor wait;
    for (int root = 0; root < 5; ++root) {
        auto *item = new QTreeWidgetItem(m_tree);
        // The loop number is the enum value, the same number that accept stores in m_nRoot.
        item->setText(0, pm::toQString(pm::registryRootName(static_cast<pm::RegistryRoot>(root))));
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        addFirstSubkey(item);
    }
}

std::string CImportRegistryValuesDlg::GetItemPath(const QTreeWidgetItem *item) const
{
    std::string path;
    // Climbs from the item to its root and puts each text in front: "Test", then "Software\Test",
    // then "HKEY_CURRENT_USER\Software\Test". A null item gives an empty path.
    for (; item; item = item->parent())
        path = path.empty() ? pm::toUtf8(item->text(0)) : pm::toUtf8(item->text(0)) + "\\" + path;
    return path;
}

QTreeWidgetItem *CImportRegistryValuesDlg::addChild(QTreeWidgetItem *parent,
                                                    const std::string &name)
{
    auto *child = new QTreeWidgetItem(parent);
    child->setText(0, pm::toQString(name));
    child->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    return child;
}

void CImportRegistryValuesDlg::addFirstSubkey(QTreeWidgetItem *item)
{
    pm::RegistryRoot root;
    std::string key;
    if (!splitPath(GetItemPath(item), root, key))
        return;
    // The child added here bears a real name but serves as a placeholder: the first expansion
    // removes it and lists all the sub-keys.
    const std::vector<std::string> names = m_registry.SubKeys(root, key);
    if (!names.empty() && !m_cancelFlag)
        addChild(item, names.front());
}

void CImportRegistryValuesDlg::addSubkeys(QTreeWidgetItem *item)
{
    pm::RegistryRoot root;
    std::string key;
    if (!splitPath(GetItemPath(item), root, key))
        return;
    for (const std::string &name : m_registry.SubKeys(root, key)) {
        // Cancelling keeps the children added so far.
        if (m_cancelFlag)
            break;
        QTreeWidgetItem *child = addChild(item, name);
        // Directly below a root the key is empty, and the name must then stand without a leading
        // backslash. The extra read only finds out whether the child needs an expand button.
        if (!m_registry.SubKeys(root, key.empty() ? name : key + "\\" + name).empty())
            new QTreeWidgetItem(child, QStringList(QStringLiteral("TEMP")));
        // Lets the working window handle its input during the loop, so that Cancel can set the
        // flag.
        if (m_busy && m_working)
            m_working->PumpMessages();
    }
}

void CImportRegistryValuesDlg::onExpanded(QTreeWidgetItem *item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Marked before the read, because the loop handles messages and a second expansion must not
    // fill the item twice.
    item->setData(0, kFilledRole, true);
    // The placeholder goes; the sub-keys come in its place.
    delete item->takeChild(0);
    beginEnumeration();
    addSubkeys(item);
    endEnumeration();
}

void CImportRegistryValuesDlg::onSelected()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // Only an item without children is looked up again, so that it gains an expand button if it
    // has sub-keys. While a read is running, a change of selection must not start another.
    if (!item || item->childCount() > 0 || m_busy)
        return;
    beginEnumeration();
    addFirstSubkey(item);
    endEnumeration();
}

// The dialog's own controls take no input while the registry is read; the
// working window does (disabling the dialog itself would disable it too).
void CImportRegistryValuesDlg::enableControls(bool enable)
{
    // The parent of the first mode button is the group box, so one call covers all three. The
    // casts give the braced list a single element type.
    for (QWidget *control : {static_cast<QWidget *>(m_tree), m_modes[0]->parentWidget(),
                             static_cast<QWidget *>(m_subkeys), static_cast<QWidget *>(m_buttons)})
        control->setEnabled(enable);
}

void CImportRegistryValuesDlg::beginEnumeration()
{
    m_busy = true;
    // Cleared before the window gets its address, so that an earlier Cancel does not stop this
    // read.
    m_cancelFlag = 0;
    enableControls(false);
    if (!m_working) {
        m_working = std::make_unique<CWorkingWithCancelDlg>(this);
        m_working->m_pCancelFlag = &m_cancelFlag;
        m_working->Start(QStringLiteral("Enumerating Registry..."));
    }
}

void CImportRegistryValuesDlg::endEnumeration()
{
    m_busy = false;
    m_cancelFlag = 0;
    enableControls(true);
    // Destroys the working window; the next read creates a new one.
    m_working.reset();
}

void CImportRegistryValuesDlg::accept()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    pm::RegistryRoot root;
    std::string key;
    // The tree can have a current item that is not selected, so both are tested. Returning without
    // QDialog::accept leaves the dialog open.
    if (!item || !item->isSelected()) {
        pm::showNotice(this, QStringLiteral("Please select a key."));
        return;
    }
    if (!splitPath(GetItemPath(item), root, key))
        return;
    // The result fields change only from here on, so a refused OK leaves the caller's values
    // alone. A root itself gives an empty key path.
    m_nRoot = static_cast<int>(root);
    m_strKeyPath = key;
    for (int mode = 0; mode < 3; ++mode) {
        if (m_modes[mode]->isChecked())
            m_nImportMode = mode;
    }
    m_bIncludeSubkeys = m_subkeys->isChecked();
    QDialog::accept();
}
