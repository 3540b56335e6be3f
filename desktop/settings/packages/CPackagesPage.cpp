/*
 * Shows the project's packages in a tree where each top-level row stands for the package at the
 * same index in the project's list. Editing commands change the list, the working map of file
 * memberships or both, mirror the change in the tree and then take a checkpoint, so that Undo can
 * step back over it. Rows hold no pointers to packages, so the shared order is their one link, and
 * an insert or removal must be made in both. Buttons, menus and tree keys lead to the same command
 * methods.
 */
#include "desktop/settings/packages/CPackagesPage.h"

#include "document/DesignWorkspace.h"
#include "project/content/ProjectContent.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/ClipboardText.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/core/properties/CFilePackageMapManager.h"
#include "desktop/settings/core/packages/PackageStrings.h"
#include "desktop/settings/packages/CPackagePropertiesDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The language the project marks as its default; null when none is.
const CPMRLanguageMap *defaultLanguageOf(const CPMRLanguageMapList &languages)
{
    // The first marked entry wins if several are marked.
    for (const auto &language : languages) {
        if (language->m_default)
            return language.get();
    }
    return nullptr;
}

constexpr std::string_view kStringsFilter = "XML files (*.xml)|*.xml|All files (*.*)|*.*||";

// A wait cursor for one command, put back however it ends.
class WaitCursor
{
public:
    // Qt stacks override cursors, so each one set needs exactly one restore; hence no copies,
    // which would restore twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A package item shows a closed package, and an open one while it is expanded
// (the tree draws an expanded item's icon in its "on" state).
QIcon packageIcon()
{
    QIcon both;
    const QSize size(16, 16);
    both.addPixmap(QIcon::fromTheme(QStringLiteral("package-x-generic")).pixmap(size),
                   QIcon::Normal, QIcon::Off);
    both.addPixmap(QIcon::fromTheme(QStringLiteral("archive-extract")).pixmap(size),
                   QIcon::Normal, QIcon::On);
    return both;
}

} // namespace

// The history works on the project's own package list and is given a function for the map's side:
// each call takes a snapshot and returns a function that puts it back, so list and memberships are
// undone together. The lambdas hold the map by reference, so it has to outlive them.
CPackagesPage::CPackagesPage(pm::ProjectContent &project, pm::DesignWorkspace &workspace,
                             CFilePackageMapManager &map, pm::SettingsProfile *profile,
                             QWidget *parent)
    : CBWPropertyPage(parent), m_project(project), m_workspace(workspace),
      m_packages(project.m_Packages), m_map(map), m_profile(profile),
      m_history(project.m_Packages,
                [&map] { return [&map, kept = map.Snapshot()] { map.Restore(kept); }; })
{
    setObjectName(QStringLiteral("PackagesPage"));
    auto *layout = new QGridLayout(this);
    m_showFiles = new QCheckBox(QStringLiteral("Show files"), this);
    m_showFiles->setChecked(true);
    m_showTips = new QCheckBox(QStringLiteral("Show info tips"), this);
    m_showTips->setChecked(true);
    auto *checks = new QHBoxLayout;
    checks->addStretch(1);
    checks->addWidget(m_showFiles);
    checks->addWidget(m_showTips);
    layout->addLayout(checks, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("PackageTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->installEventFilter(this);
    layout->addWidget(m_tree, 1, 0);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *text, const char *tip) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setToolTip(QString::fromLatin1(tip));
        buttons->addWidget(b);
        return b;
    };
    m_add = button("&Add", "Add a new package");
    m_remove = button("&Remove", "Remove selected package(s)");
    m_edit = button("&Edit", "Edit selected package");
    m_duplicate = button("&Duplicate", "Duplicate selected package");
    m_advanced = button("Ad&vanced", "Advanced options");
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0);

    connect(m_add, &QPushButton::clicked, this, &CPackagesPage::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CPackagesPage::OnRemove);
    connect(m_edit, &QPushButton::clicked, this, &CPackagesPage::OnEdit);
    connect(m_duplicate, &QPushButton::clicked, this, &CPackagesPage::OnDuplicate);
    m_advanced->setObjectName(QStringLiteral("Advanced"));
    // Built afresh on each press, since the items depend on the selected package. The focus then
    // goes back to the tree so that the command keys work again.
    connect(m_advanced, &QPushButton::clicked, this, [this] {
        AdvancedMenu()->exec(m_advanced->mapToGlobal(QPoint(m_advanced->width(), 0)));
        m_tree->setFocus();
    });
    connect(m_showFiles, &QCheckBox::clicked, this, &CPackagesPage::Refresh);
    connect(m_showTips, &QCheckBox::clicked, this, &CPackagesPage::Refresh);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        ContextMenu()->exec(m_tree->viewport()->mapToGlobal(at));
    });
}

CPackagesPage::~CPackagesPage() = default;

// Checkpoints are taken after a change, so the list as the page opens needs one of its own: it is
// the state that the first edit can be undone to.
void CPackagesPage::OnInitDialog()
{
    fillTree();
    updateButtons();
    m_history.Clear();
    m_history.Checkpoint();
}

void CPackagesPage::Refresh()
{
    fillTree();
    updateButtons();
}

// Finds the package by the index of the current row. File rows give null, and so does a row that
// is current without being selected, which Qt allows.
CPMRPackage *CPackagesPage::selectedPackage() const
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (item == nullptr || item->parent() != nullptr || !item->isSelected())
        return nullptr;
    const int index = m_tree->indexOfTopLevelItem(item);
    // While a command has added its row but not yet the package, the tree is one longer than the
    // list; this keeps the last row from reading past the end.
    if (index < 0 || index >= static_cast<int>(m_packages.size()))
        return nullptr;
    return m_packages[index].get();
}

// Goes through both file lists and adds the entries whose memberships in the working map include
// this ID, so a file in several packages appears under each of them. An entry unknown to the map
// is passed over.
void CPackagesPage::fillFiles(QTreeWidgetItem *item, const std::string &id)
{
    const auto addFrom = [&](const CSetupFileDataList &list, bool external) {
        for (const auto &entry : list) {
            const std::vector<std::string> *ids = m_map.FindEntry(entry.get());
            if (ids == nullptr || std::find(ids->begin(), ids->end(), id) == ids->end())
                continue;
            auto *child = new QTreeWidgetItem(item);
            child->setText(0, pm::toQString(PackageFileItemText(*entry, external)));
            child->setIcon(0, QIcon::fromTheme(QStringLiteral("text-x-generic")));
            if (m_showTips->isChecked())
                child->setToolTip(0, pm::plainToolTip(pm::toQString(PackageFileTip(*entry))));
        }
    };
    addFrom(m_project.m_ArchiveFiles, false);
    addFrom(m_project.m_ExternalFiles, true);
}

// Adds the row at `before`, or at the end when that is negative. The list is left alone: the
// caller has to put the package at the same index. The ID, and the memberships if files are
// listed, must be set before the call, as the row's texts are made here from them.
QTreeWidgetItem *CPackagesPage::addPackageItem(CPMRPackage &package, int before, bool listFiles)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, pm::toQString(package.m_ID));
    item->setIcon(0, packageIcon());
    if (m_showTips->isChecked())
        item->setToolTip(0, pm::plainToolTip(pm::toQString(PackageTip(package))));
    if (before < 0)
        m_tree->addTopLevelItem(item);
    else
        m_tree->insertTopLevelItem(before, item);
    if (listFiles)
        fillFiles(item, package.m_ID);
    return item;
}

// Rows follow the list's order, which selectedPackage relies on. Selection is lost, and collapsed
// packages open again.
void CPackagesPage::fillTree()
{
    m_tree->clear();
    for (const auto &package : m_packages) {
        package->GetLanguageManager().SetLanguageList(&package->m_Languages);
        selectDefaultLanguage(*package);
        addPackageItem(*package, -1, m_showFiles->isChecked());
    }
    m_tree->expandAll();
}

// Picks the language table in three tries: the one for the project's default language, then the
// package's own default, then its first. A package with no tables gets a null selection.
void CPackagesPage::selectDefaultLanguage(CPMRPackage &package)
{
    CStaticLanguageManager &messages = package.GetLanguageManager();
    messages.SetLanguageList(&package.m_Languages);
    if (package.m_Languages.empty()) {
        messages.SelectLanguageFile(nullptr);
        return;
    }
    const CPMRLanguageMap *language = defaultLanguageOf(m_project.m_Languages);
    CPMRLanguageFile *table = language != nullptr
                                  ? messages.FindLanguage(language->m_primary,
                                                          language->m_secondary)
                                  : nullptr;
    if (table == nullptr)
        table = messages.FindDefaultLanguage();
    messages.SelectLanguageFile(table != nullptr ? table : package.m_Languages.front().get());
}

// A file row counts as no package, so moving from a package to one of its files greys all three.
// Add needs no selection and stays enabled.
void CPackagesPage::updateButtons()
{
    const bool selected = selectedPackage() != nullptr;
    m_remove->setEnabled(selected);
    m_edit->setEnabled(selected);
    m_duplicate->setEnabled(selected);
}

void CPackagesPage::checkpoint()
{
    m_history.Checkpoint();
}

// The new package stays out of the list until the dialog is accepted, so on Cancel it is simply
// destroyed and the tree needs no change.
void CPackagesPage::OnAdd()
{
    auto package = std::make_unique<CPMRPackage>();
    package->SyncLanguages(m_project.m_Languages, m_workspace.m_LanguageMapManager);
    package->m_ID = NewPackageId(m_packages);
    selectDefaultLanguage(*package);
    CPackagePropertiesDlg dialog(*package, true, true, &m_packages, &m_project.m_Languages,
                                 &m_workspace.m_CurrentDesignLanguage, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The row is made first because the move below leaves `package` null. Selecting waits until
    // the list has the package, as the tree's signal runs updateButtons, which looks the row up
    // there.
    QTreeWidgetItem *item = addPackageItem(*package, -1, false);
    m_packages.push_back(std::move(package));
    m_tree->setCurrentItem(item);
    m_tree->setFocus();
    updateButtons();
    checkpoint();
}

// The order matters. The memberships go first, while the ID can still be read, and the index is
// taken before the row goes. Erasing destroys the package, so `package` must not be used after
// that. The buttons are set last, when tree and list agree again.
void CPackagesPage::OnRemove()
{
    CPMRPackage *package = selectedPackage();
    if (package == nullptr)
        return;
    m_map.RemovePackage(package->m_ID);
    const int index = m_tree->indexOfTopLevelItem(m_tree->currentItem());
    // takeTopLevelItem hands over ownership of the row and its file rows, so they are deleted
    // here.
    delete m_tree->takeTopLevelItem(index);
    m_packages.erase(m_packages.begin() + index);
    checkpoint();
    updateButtons();
}

void CPackagesPage::OnEdit()
{
    CPMRPackage *package = selectedPackage();
    if (package == nullptr)
        return;
    const std::string oldId = package->m_ID;
    CPackagePropertiesDlg dialog(*package, true, false, &m_packages, &m_project.m_Languages,
                                 &m_workspace.m_CurrentDesignLanguage, this);
    if (dialog.exec() == QDialog::Accepted) {
        // The map knows packages by ID, so a changed ID has to be carried over to keep their
        // files.
        if (package->m_ID != oldId)
            m_map.RenamePackage(oldId, package->m_ID);
        QTreeWidgetItem *item = m_tree->currentItem();
        item->setText(0, pm::toQString(package->m_ID));
        if (m_showTips->isChecked())
            item->setToolTip(0, pm::plainToolTip(pm::toQString(PackageTip(*package))));
        checkpoint();
    }
    // Runs after OK and Cancel alike, so that a choice made in the dialog's language selector
    // doesn't stay with the package.
    selectDefaultLanguage(*package);
    updateButtons();
}

// The copy goes to the end of the list, not beside its source. Its memberships are copied before
// the row is built, because fillFiles looks them up in the map under the new ID.
void CPackagesPage::OnDuplicate()
{
    CPMRPackage *source = selectedPackage();
    if (source == nullptr)
        return;
    std::unique_ptr<CPMRPackage> copy = CopyPackage(*source);
    if (copy == nullptr)
        return;
    copy->m_ID = NewPackageId(m_packages);
    selectDefaultLanguage(*copy);
    if (m_maintainFiles)
        m_map.CopyPackageMembership(source->m_ID, copy->m_ID);
    QTreeWidgetItem *item = addPackageItem(*copy, -1, m_maintainFiles);
    m_packages.push_back(std::move(copy));
    m_tree->setCurrentItem(item);
    checkpoint();
    m_tree->setFocus();
    updateButtons();
}

void CPackagesPage::OnCopy()
{
    if (CPMRPackage *package = selectedPackage()) {
        const std::string text = WriteClipboardPackage(*package);
        if (!text.empty())
            SetClipboardText(text);
    }
}

// Copying has to come first, while the package still exists. OnRemove takes the checkpoint, so the
// cut is one step for Undo.
void CPackagesPage::OnCut()
{
    if (selectedPackage() == nullptr)
        return;
    OnCopy();
    OnRemove();
}

// Pastes before the selected package, or at the end when none is selected; with a file row
// selected it does nothing. Each new ID is worked out against the list as it then stands, earlier
// packages of the same paste included.
void CPackagesPage::OnPaste()
{
    if (!IsClipboardXmlOf(kClipboardPackagesRoot))
        return;
    CPMRPackageList pasted;
    if (!ReadClipboardPackages(GetClipboardText(), pasted).ok())
        return;
    int before = -1;
    if (QTreeWidgetItem *current = m_tree->currentItem(); current != nullptr
                                                          && current->isSelected()) {
        if (current->parent() != nullptr)
            return;
        before = m_tree->indexOfTopLevelItem(current);
    }
    const WaitCursor wait;
    QTreeWidgetItem *last = nullptr;
    for (auto &package : pasted) {
        // Memberships in the map are looked up under the ID as read, which may differ from the new
        // one.
        const std::string readId = package->m_ID;
        package->m_ID = PastedPackageId(readId, m_packages);
        package->SyncLanguages(m_project.m_Languages, m_workspace.m_LanguageMapManager);
        selectDefaultLanguage(*package);
        if (m_maintainFiles)
            m_map.CopyPackageMembership(readId, package->m_ID);
        last = addPackageItem(*package, before, m_maintainFiles);
        if (before < 0) {
            m_packages.push_back(std::move(package));
        } else {
            m_packages.insert(m_packages.begin() + before, std::move(package));
            // Stepping on keeps the clipboard's order. With A, B, C and B selected, `before` is 1:
            // X goes to 1 and Y to 2, giving A, X, Y, B, C.
            ++before;
        }
    }
    if (last != nullptr) {
        m_tree->setCurrentItem(last);
        m_tree->scrollToItem(last);
    }
    // One checkpoint for the whole paste, so a single Undo takes it back.
    checkpoint();
    m_tree->setFocus();
    updateButtons();
}

// The tree is emptied before the history changes the list, so no row is left whose index could
// lead to the wrong package. Refresh then builds the rows from the restored state, with nothing
// selected.
void CPackagesPage::OnUndo()
{
    if (!m_history.CanUndo())
        return;
    m_tree->clear();
    m_history.Undo();
    Refresh();
}

void CPackagesPage::OnRedo()
{
    if (!m_history.CanRedo())
        return;
    m_tree->clear();
    m_history.Redo();
    Refresh();
}

// Made anew on each call so that the enabled states are current. The previous menu is deleted, so
// a pointer from an earlier call must not be kept.
QMenu *CPackagesPage::ContextMenu()
{
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PKG_MGR"));
    const bool selected = selectedPackage() != nullptr;
    // The key is shown beside the text; on the tree itself eventFilter handles the keys.
    const auto item = [this](const char *text, const char *key, bool enabled, auto slot) {
        QAction *action = m_menu->addAction(QString::fromLatin1(text), this, slot);
        if (key != nullptr)
            action->setShortcut(QKeySequence(QString::fromLatin1(key)));
        action->setEnabled(enabled);
        return action;
    };
    item("&Undo", "Ctrl+Z", m_history.CanUndo(), &CPackagesPage::OnUndo);
    item("&Redo", "Ctrl+Y", m_history.CanRedo(), &CPackagesPage::OnRedo);
    m_menu->addSeparator();
    item("Cu&t", "Ctrl+X", selected, &CPackagesPage::OnCut);
    item("&Copy", "Ctrl+C", selected, &CPackagesPage::OnCopy);
    item("&Paste", "Ctrl+V", IsClipboardXmlOf(kClipboardPackagesRoot), &CPackagesPage::OnPaste);
    m_menu->addSeparator();
    // The tree selects one package at a time: the list pages' selection items stay greyed.
    m_menu->addAction(QStringLiteral("Select &All"))->setEnabled(false);
    m_menu->addAction(QStringLiteral("Select &None"))->setEnabled(false);
    m_menu->addSeparator();
    item("&Add", "Ins", true, &CPackagesPage::OnAdd);
    item("&Delete", "Del", selected, &CPackagesPage::OnRemove);
    item("D&uplicate", "Ctrl+D", selected, &CPackagesPage::OnDuplicate);
    fillAdvanced(*m_menu->addMenu(QStringLiteral("Advanced")));
    m_menu->addSeparator();
    item("P&roperties", "Ctrl+P", selected, &CPackagesPage::OnEdit);
    return m_menu;
}

QMenu *CPackagesPage::AdvancedMenu()
{
    delete m_advancedMenu;
    m_advancedMenu = new QMenu(this);
    m_advancedMenu->setObjectName(QStringLiteral("Advanced"));
    fillAdvanced(*m_advancedMenu);
    return m_advancedMenu;
}

// Fills the submenu for both menus. Each language item carries an index and not a pointer, and
// OnExportLanguage looks the package up and checks the index again when it runs.
void CPackagesPage::fillAdvanced(QMenu &advanced)
{
    CPMRPackage *package = selectedPackage();
    if (package == nullptr) {
        advanced.addAction(QStringLiteral("&Export Language"))->setEnabled(false);
    } else {
        QMenu *languages = advanced.addMenu(QStringLiteral("&Export Language"));
        languages->setObjectName(QStringLiteral("ExportLanguage"));
        // With 250 languages the menu stops at 201 items, indexes 0 to 200.
        const int count = std::min(static_cast<int>(package->m_Languages.size()),
                                   kMaxExportLanguages);
        for (int i = 0; i < count; ++i) {
            languages->addAction(pm::toQString(package->m_Languages[i]->m_map.m_name), this,
                                 [this, i] { OnExportLanguage(i); });
        }
    }
    advanced.addAction(QStringLiteral("&Import Language"), this, &CPackagesPage::OnImportLanguage)
        ->setEnabled(package != nullptr);
}

// Export and import both start here: in the folder the profile has kept, otherwise in the default
// derived from the projects folder.
pm::HostPath CPackagesPage::exportFolder() const
{
    const pm::HostPath fallback = DefaultExportedStringsFolder(
        pm::HostPath::fromNative(m_workspace.m_Preferences.m_ProjectsFolder));
    if (m_profile == nullptr)
        return fallback;
    return pm::HostPath::fromNative(m_profile->GetProfileString(
        "Preferences", "LastExportedPackagesFolder", fallback.native()));
}

void CPackagesPage::OnExportLanguage(int index)
{
    CPMRPackage *package = selectedPackage();
    if (package == nullptr || index < 0
        || index >= static_cast<int>(package->m_Languages.size()))
        return;
    const CPMRLanguageFile &table = *package->m_Languages[index];
    const pm::HostPath folder = exportFolder();
    CreateFolderPath(folder);
    const pm::HostPath path = pm::userInteraction().chooseFile(
        "Export " + table.m_map.m_name + " Strings",
        folder / ExportedStringsFileName(*package, table), kStringsFilter, true);
    if (path.empty())
        return;
    // The folder is kept as soon as a file is chosen, whatever the export then gives. Import
    // doesn't change it.
    if (m_profile != nullptr)
        m_profile->WriteProfileString("Preferences", "LastExportedPackagesFolder",
                                      path.folder().native());
    ExportPackageStrings(*package, table, path.native());
}

void CPackagesPage::OnImportLanguage()
{
    CPMRPackage *package = selectedPackage();
    if (package == nullptr)
        return;
    const pm::HostPath path = pm::userInteraction().chooseFile(
        "Import Language Strings", exportFolder(), kStringsFilter, false);
    if (path.empty())
        return;
    const WaitCursor wait;
    if (ImportPackageStrings(*package, path.native()) != ImportOutcome::Imported)
        return;
    if (m_showTips->isChecked())
        m_tree->currentItem()->setToolTip(0,
                                          pm::plainToolTip(pm::toQString(PackageTip(*package))));
    // Undo takes the import back alone, not with the edit made before it.
    checkpoint();
    m_tree->setFocus();
}

// Returning true keeps a key from the tree, which would otherwise act on some itself, such as
// Ctrl+C to copy an item's text. The commands check the selection themselves, so Delete with no
// package selected is swallowed without effect.
bool CPackagesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // These compare exactly: Ctrl+Shift+Z, for example, is neither and goes on to the base
        // class.
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        const bool plain = key->modifiers() == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Insert) {
            OnAdd();
            return true;
        }
        if (plain && key->key() == Qt::Key_Delete) {
            OnRemove();
            return true;
        }
        if (ctrl) {
            switch (key->key()) {
            case Qt::Key_P: OnEdit(); return true;
            case Qt::Key_D: OnDuplicate(); return true;
            case Qt::Key_X: OnCut(); return true;
            case Qt::Key_C: OnCopy(); return true;
            case Qt::Key_V: OnPaste(); return true;
            case Qt::Key_Z: OnUndo(); return true;
            case Qt::Key_Y: OnRedo(); return true;
            default: break;
            }
        }
    }
    return CBWPropertyPage::eventFilter(watched, event);
}
