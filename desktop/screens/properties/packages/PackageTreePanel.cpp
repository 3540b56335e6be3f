/*
 * Shows the package tree beside the list of the project's packages and turns buttons, keys and
 * clicks into calls on PackageTreeEditor, which holds the tree. The widget rows are a picture of
 * it: each holds a pointer to its item, so a change of structure is followed by rebuild().
 * Selection runs from the view to the editor in onTreeSelection() and back in selectInTree(), with
 * signals blocked on the way back. Category and package dialogs are framed by two hooks, a backup
 * of the screen's texts and a return to the project's language. The owner sets the selector, then
 * calls LoadTree().
 */
#include "desktop/screens/properties/packages/PackageTreePanel.h"

#include "desktop/screens/properties/packages/CScreenCategoryProps.h"

#include "project/content/ProjectContent.h"
#include "project/files/CPMRPackage.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/core/packages/LanguageTablesBackup.h"
#include "desktop/screens/properties/core/packages/PackageTreeStore.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/packages/CPackagePropertiesDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pm {

namespace {

// Each row keeps the address of its PackageTreeItem under this role, as an integer; itemData()
// turns it back.
constexpr int kItemRole = Qt::UserRole;

// The tree's window: a click beside every item clears the selection, a
// double click on an item edits it (and neither expands nor collapses it),
// and the editor's keys are offered to the panel first.
class PackageTreeWidget : public QTreeWidget
{
public:
    explicit PackageTreeWidget(QWidget *parent) : QTreeWidget(parent) {}

    // Set by the panel after construction; an empty one is skipped. onKey returns true for a key
    // it has used up, which then does not reach the tree view.
    std::function<void()> onClickBeside;
    std::function<void()> onDoubleClick;
    std::function<bool(int, Qt::KeyboardModifiers)> onKey;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        QTreeWidgetItem *hit = itemAt(at);
        if (hit == nullptr || at.x() > labelRight(*hit)) {
            // Not the view's own handling: it would select the row's item
            // when the button comes up.
            setFocus(Qt::MouseFocusReason);
            event->accept();
            // clearSelection() signals only if something was selected. That signal empties the
            // editor's selection; onClickBeside then refreshes the buttons in either case.
            clearSelection();
            setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
            if (onClickBeside)
                onClickBeside();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        QTreeWidgetItem *hit = itemAt(at);
        if (hit != nullptr && at.x() <= labelRight(*hit) && onDoubleClick) {
            onDoubleClick();
            event->accept();
            return;
        }
        QTreeWidget::mouseDoubleClickEvent(event);
    }
    // Where the item's icon and label end: what lies beyond is no item.
    int labelRight(const QTreeWidgetItem &item) const
    {
        // The width is summed from indent, icon, margins and text. With the cell at 40, an icon of
        // 16, a style margin of 2 (so margin is 3) and a text 80 wide, the end is 40 + 16 + 12 +
        // 80 = 148: x = 148 is on the item, 149 beside it.
        const QRect cell = visualItemRect(&item);
        // A view whose icon size was never set reports an invalid one; the style's small icon size
        // stands in.
        const int icon = iconSize().isValid() ? iconSize().width()
                                              : style()->pixelMetric(QStyle::PM_SmallIconSize);
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        return cell.left() + icon + 4 * margin + fontMetrics().horizontalAdvance(item.text(0));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (onKey && onKey(event->key(), event->modifiers())) {
            event->accept();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

struct ButtonLook
{
    const char *name;
    QStyle::StandardPixmap icon;
    const char *tip;
};

// In the order of PackageTreePanel::Button.
constexpr ButtonLook kButtons[] = {
    {"AddCategory", QStyle::SP_FileDialogNewFolder, "Add a category"},
    {"RemoveItem", QStyle::SP_DialogDiscardButton, "Remove selected item(s)"},
    {"EditItem", QStyle::SP_FileDialogDetailedView, "Edit selected item"},
    {"MoveUp", QStyle::SP_ArrowUp, "Move selected item up"},
    {"MoveDown", QStyle::SP_ArrowDown, "Move selected item down"},
    {"MoveLeft", QStyle::SP_ArrowLeft, "Move selected item left"},
    {"MoveRight", QStyle::SP_ArrowRight, "Move selected item right"},
    {"AddPackages", QStyle::SP_ArrowLeft, "Add selected package(s)"},
    {"RemovePackage", QStyle::SP_ArrowRight, nullptr},
};

QIcon categoryIcon()
{
    // A folder's icon as the desktop shows folders: no folder of this
    // machine is looked at for it.
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

QIcon packageIcon(const QWidget &widget)
{
    // The second icon is used when the desktop's icon theme has none of that name.
    return QIcon::fromTheme(QStringLiteral("package-x-generic"),
                            widget.style()->standardIcon(QStyle::SP_FileIcon));
}

PackageTreeItem *itemData(const QTreeWidgetItem *item)
{
    // The row does not own the item. The address is good for as long as the editor keeps the item,
    // so rows must be rebuilt after a removal before anything reads through them.
    return item ? reinterpret_cast<PackageTreeItem *>(item->data(0, kItemRole).value<quintptr>())
                : nullptr;
}

} // namespace

// projectPackageIds() reads m_project while the initialisers still run, so m_project must be
// declared before m_editor in the class. The tree stays empty until the owner calls LoadTree().
PackageTreePanel::PackageTreePanel(ProjectContent &project, CPMRLanguageMap &currentLanguage,
                                   std::unique_ptr<PackageTreeStore> store,
                                   QWidget *parent)
    : QWidget(parent), m_project(project), m_currentLanguage(currentLanguage),
      m_editor(std::move(store), projectPackageIds())
{
    auto *tree = new PackageTreeWidget(this);
    m_tree = tree;
    m_tree->setObjectName(QStringLiteral("PackageTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setExpandsOnDoubleClick(false);
    tree->onClickBeside = [this] { UpdateButtons(); };
    tree->onDoubleClick = [this] { OnEditItem(); };
    tree->onKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        return onTreeKey(key, modifiers);
    };
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { onTreeSelection(); });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PackageList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

    // One index serves the enum, kButtons and m_buttons alike; a new button needs its place in all
    // of them, or looks and actions drift apart.
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QToolButton(this);
        const ButtonLook &look = kButtons[i];
        button->setObjectName(QString::fromLatin1(look.name));
        button->setIcon(style()->standardIcon(look.icon));
        if (look.tip != nullptr) {
            button->setToolTip(QString::fromLatin1(look.tip));
            // The button shows only its picture: screen readers say the tooltip.
            button->setAccessibleName(button->toolTip());
        }
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
    connect(m_buttons[AddCategory], &QToolButton::clicked, this, [this] { OnAddCategory(); });
    connect(m_buttons[RemoveItem], &QToolButton::clicked, this, [this] { OnRemoveItem(); });
    connect(m_buttons[EditItem], &QToolButton::clicked, this, [this] { OnEditItem(); });
    for (Button move : {MoveUp, MoveDown, MoveLeft, MoveRight})
        connect(m_buttons[move], &QToolButton::clicked, this, [this, move] { OnMove(move); });
    connect(m_buttons[AddPackages], &QToolButton::clicked, this, [this] { OnAddPackages(); });
    connect(m_buttons[RemovePackage], &QToolButton::clicked, this,
            [this] { OnRemovePackage(); });

    m_showAll = new QRadioButton(QStringLiteral("Show &all packages"), this);
    m_showAll->setObjectName(QStringLiteral("ShowAllPackages"));
    m_showNotInTree =
        new QRadioButton(QStringLiteral("Show only packages &not in tree"), this);
    m_showNotInTree->setObjectName(QStringLiteral("ShowPackagesNotInTree"));
    // clicked, unlike toggled, is not raised by setChecked(), so LoadTree() can set the radio
    // buttons without refilling the list through OnShowType().
    connect(m_showAll, &QRadioButton::clicked, this,
            [this] { OnShowType(PackageTreeEditor::kShowAll); });
    connect(m_showNotInTree, &QRadioButton::clicked, this,
            [this] { OnShowType(PackageTreeEditor::kShowNotInTree); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *treeColumn = new QVBoxLayout;
    auto *treeLabel = new QLabel(QStringLiteral("Package &tree:"), this);
    treeLabel->setBuddy(m_tree);
    treeColumn->addWidget(treeLabel);
    treeColumn->addWidget(m_tree, 1);
    auto *treeButtons = new QHBoxLayout;
    for (Button button :
         {AddCategory, RemoveItem, EditItem, MoveUp, MoveDown, MoveLeft, MoveRight})
        treeButtons->addWidget(m_buttons[button]);
    treeButtons->addStretch(1);
    treeColumn->addLayout(treeButtons);
    layout->addLayout(treeColumn, 3);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_buttons[AddPackages]);
    middle->addWidget(m_buttons[RemovePackage]);
    middle->addStretch(1);
    layout->addLayout(middle);

    auto *listColumn = new QVBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("&Packages:"), this);
    listLabel->setBuddy(m_list);
    listColumn->addWidget(listLabel);
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(m_showAll);
    listColumn->addWidget(m_showNotInTree);
    layout->addLayout(listColumn, 2);

    (m_editor.PackageShowType() == PackageTreeEditor::kShowAll ? m_showAll : m_showNotInTree)
        ->setChecked(true);
    UpdateButtons();
}

PackageTreePanel::~PackageTreePanel() = default;

// The first hook runs ahead of the text backup, so what it stores outlives a cancelled dialog; the
// second runs last in backToProjectLanguage(). Either may be left empty.
void PackageTreePanel::SetDialogHooks(std::function<void()> before, std::function<void()> after)
{
    m_beforeDialog = std::move(before);
    m_afterDialog = std::move(after);
}

std::vector<std::string> PackageTreePanel::projectPackageIds() const
{
    std::vector<std::string> ids;
    for (const auto &package : m_project.m_Packages) {
        if (package)
            ids.push_back(package->m_ID);
    }
    return ids;
}

void PackageTreePanel::LoadTree()
{
    // Asked before Load(), which may fill the editor. A tree already built keeps its rows, and
    // with them what is expanded; just the names are renewed. That counts on Load() leaving
    // existing items in place, since the rows point at them.
    const bool built = !m_editor.IsEmpty();
    m_editor.Load();
    (m_editor.PackageShowType() == PackageTreeEditor::kShowAll ? m_showAll : m_showNotInTree)
        ->setChecked(true);
    if (built)
        RefreshNames();
    else
        rebuild();
    FillPackageList();
    UpdateButtons();
}

void PackageTreePanel::rebuild(const PackageTreeItem *collapse)
{
    // Expanded items are remembered by address. After a removal some addresses may be stale, but
    // they are only compared here, not followed.
    QSet<const PackageTreeItem *> expanded;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->isExpanded())
            expanded.insert(itemData(*it));
    }
    // OnMove() passes the moved item, which so comes back collapsed.
    expanded.remove(collapse);
    // clear() would otherwise signal a lost selection, onTreeSelection() would empty the editor's
    // selection, and selectInTree() below would have nothing to select.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    const QIcon category = categoryIcon();
    const QIcon package = packageIcon(*this);
    // Level by level with a stack of our own: a deep tree uses no recursion.
    std::vector<std::pair<const PackageTreeEditor::ItemList *, QTreeWidgetItem *>> pending{
        {&m_editor.TopLevel(), nullptr}};
    std::vector<QTreeWidgetItem *> toExpand;
    while (!pending.empty()) {
        // The last list pushed is taken first, which does not disturb the order shown: each list
        // fills its own parent from front to back. With A and B both holding children, B's are
        // made first but still stand under B.
        auto [items, parent] = pending.back();
        pending.pop_back();
        for (const auto &item : *items) {
            auto *shown = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            shown->setText(0, toQString(m_editor.ItemText(*item)));
            shown->setIcon(0, item->IsPackage() ? package : category);
            // The cast to PackageTreeItem comes before the one to an integer, so that itemData()
            // casts back to the very type that was stored.
            shown->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(
                                             static_cast<PackageTreeItem *>(item.get()))));
            if (expanded.contains(item.get()))
                toExpand.push_back(shown);
            if (!item->children.empty())
                pending.emplace_back(&item->children, shown);
        }
    }
    // Done last, when the rows have received their children from the stack.
    for (QTreeWidgetItem *item : toExpand)
        item->setExpanded(true);
    selectInTree(m_editor.Selected());
}

QTreeWidgetItem *PackageTreePanel::ItemOf(const PackageTreeItem *item) const
{
    if (item == nullptr)
        return nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (itemData(*it) == item)
            return *it;
    }
    return nullptr;
}

void PackageTreePanel::expand(const PackageTreeItem *item)
{
    if (QTreeWidgetItem *shown = ItemOf(item))
        shown->setExpanded(true);
}

void PackageTreePanel::selectInTree(const PackageTreeItem *item)
{
    // The editor is the source here; without the blocker the cleared selection would travel back
    // through onTreeSelection() and deselect the item.
    const QSignalBlocker blocker(m_tree);
    QTreeWidgetItem *shown = ItemOf(item);
    m_tree->clearSelection();
    if (shown != nullptr) {
        m_tree->setCurrentItem(shown);
        shown->setSelected(true);
        m_tree->scrollToItem(shown);
    } else {
        m_tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
}

// Rewrites the labels and nothing else, so selection and expansion stay. It follows the rows'
// pointers and so needs rows that match the editor's items.
void PackageTreePanel::RefreshNames()
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (const PackageTreeItem *item = itemData(*it))
            (*it)->setText(0, toQString(m_editor.ItemText(*item)));
    }
}

void PackageTreePanel::FillPackageList()
{
    // With signals blocked the lost list selection goes unnoticed, hence the UpdateButtons() at
    // the end, which sets the buttons for a list with nothing picked.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    CPMRScreenBase *screen = m_editor.Screen();
    if (screen != nullptr) {
        if (const CPMRLanguageFile *language = screen->m_LanguageManager.GetSelectedLanguage()) {
            // The packages show their texts in the screen's language.
            for (const auto &package : m_project.m_Packages)
                package->m_LanguageManager.SelectLanguage(language->m_map.m_primary,
                                                          language->m_map.m_secondary);
        }
    }
    for (const std::string &id : m_editor.AvailablePackages())
        m_list->addItem(toQString(id));
    UpdateButtons();
}

void PackageTreePanel::UpdateButtons()
{
    const PackageTreeButtons states = m_editor.Buttons(!m_list->selectedItems().isEmpty());
    m_buttons[AddCategory]->setEnabled(states.addCategory);
    m_buttons[RemoveItem]->setEnabled(states.remove);
    m_buttons[EditItem]->setEnabled(states.edit);
    m_buttons[MoveUp]->setEnabled(states.moveUp);
    m_buttons[MoveDown]->setEnabled(states.moveDown);
    m_buttons[MoveLeft]->setEnabled(states.moveLeft);
    m_buttons[MoveRight]->setEnabled(states.moveRight);
    m_buttons[AddPackages]->setEnabled(states.addPackages);
    m_buttons[RemovePackage]->setEnabled(states.removePackage);
}

void PackageTreePanel::ClearSelection()
{
    // The editor is cleared by hand, since selectInTree() blocks the signal that would do it.
    m_editor.ClearSelection();
    selectInTree(nullptr);
    UpdateButtons();
}

void PackageTreePanel::onTreeSelection()
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    m_editor.Select(selected.isEmpty() ? nullptr : itemData(selected.front()));
    UpdateButtons();
}

bool PackageTreePanel::onTreeKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys of the number pad carry an extra modifier, which is taken out so that its Insert,
    // Delete and arrows count too. The rest must match exactly: Ctrl+P edits, Ctrl+Shift+P goes on
    // to the tree.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && key == Qt::Key_Insert)
        OnAddCategory();
    else if (mods == Qt::NoModifier && key == Qt::Key_Delete)
        OnRemoveItem();
    else if (mods == Qt::ControlModifier && key == Qt::Key_P)
        OnEditItem();
    else if (mods == Qt::ControlModifier && key == Qt::Key_U)
        ClearSelection();
    else if (mods == Qt::AltModifier && key == Qt::Key_Up)
        OnMove(MoveUp);
    else if (mods == Qt::AltModifier && key == Qt::Key_Down)
        OnMove(MoveDown);
    else
        return false;
    // True also when the action found nothing to do; the key is used up.
    return true;
}

void PackageTreePanel::backToProjectLanguage()
{
    // Read after the dialog has closed, as its selector may have changed the current language.
    // Selector, screen and names are set before the hook, because the Settings page's hook reads
    // the language from the selector.
    const CPMRLanguageMap &current = m_currentLanguage;
    if (m_selector != nullptr) {
        // Unblocked, the selector could start the owner's save and reload handlers, and the
        // Settings page would reload its flags from the screen.
        const QSignalBlocker blocker(m_selector);
        m_selector->SelectLanguage(current.m_primary, current.m_secondary);
    }
    if (CPMRScreenBase *screen = m_editor.Screen())
        screen->m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);
    RefreshNames();
    if (m_afterDialog)
        m_afterDialog();
}

void PackageTreePanel::OnAddCategory()
{
    CPMRScreenBase *screen = m_editor.Screen();
    const int number = m_editor.FreeCategoryNumber();
    if (screen == nullptr || number == PackageTreeEditor::kNoCategory)
        return;
    if (m_beforeDialog)
        m_beforeDialog();
    // Taken after the hook, so that Restore() goes back to the texts the page has just stored and
    // not to older ones.
    LanguageTablesBackup texts(*screen);
    CScreenCategoryProps dialog(m_editor.ItemNumber(), this);
    dialog.m_nCategory = number;
    dialog.m_pScreen = screen;
    dialog.SetLanguages(&m_project.m_Languages, &m_currentLanguage);
    if (dialog.DoModal() == QDialog::Accepted) {
        // The number used for the dialog's texts is also given to the new item, which ties the row
        // to its name.
        m_editor.AddCategory(number, dialog.m_Install, dialog.m_Enabled, dialog.m_Expanded);
        rebuild();
        m_tree->setFocus();
        // The new category is shown inside its parent.
        expand(m_editor.Selected());
    } else {
        texts.Restore();
    }
    backToProjectLanguage();
    UpdateButtons();
}

void PackageTreePanel::OnEditItem()
{
    PackageTreeItem *item = m_editor.Selected();
    CPMRScreenBase *screen = m_editor.Screen();
    if (item == nullptr || screen == nullptr)
        return;
    // A category's flags are written straight into its item on OK, while its texts were stored by
    // the dialog. The tree keeps its shape, so no rebuild() follows; backToProjectLanguage()
    // renews the name.
    if (item->IsCategory()) {
        if (m_beforeDialog)
            m_beforeDialog();
        LanguageTablesBackup texts(*screen);
        CScreenCategoryProps dialog(m_editor.ItemNumber(), this);
        dialog.m_nCategory = item->data.nCtrlID;
        dialog.m_pScreen = screen;
        dialog.m_Install = item->data.Install;
        dialog.m_Enabled = item->data.Enabled;
        dialog.m_Expanded = item->data.Expanded;
        dialog.SetLanguages(&m_project.m_Languages, &m_currentLanguage);
        if (dialog.DoModal() == QDialog::Accepted) {
            item->data.Install = dialog.m_Install;
            item->data.Enabled = dialog.m_Enabled;
            item->data.Expanded = dialog.m_Expanded;
        } else {
            texts.Restore();
        }
        backToProjectLanguage();
        return;
    }
    const CPMRLanguageFile *language = screen->m_LanguageManager.GetSelectedLanguage();
    if (language == nullptr)
        return;
    CPMRPackage *package = nullptr;
    for (const auto &candidate : m_project.m_Packages) {
        if (candidate && candidate->m_ID == item->data.CtrlID) {
            package = candidate.get();
            break;
        }
    }
    // An ID in the tree that no project package bears ends here, before the hook has run.
    if (package == nullptr)
        return;
    if (m_beforeDialog)
        m_beforeDialog();
    LanguageTablesBackup texts(*screen);
    package->m_LanguageManager.SelectLanguage(language->m_map.m_primary,
                                              language->m_map.m_secondary);
    // The ID is locked: a package is renamed on the Packages sheet, which
    // carries the files' memberships and the screens' trees along.
    CPackagePropertiesDlg dialog(*package, false, false, &m_project.m_Packages,
                                 &m_project.m_Languages, &m_currentLanguage,
                                 this);
    if (dialog.exec() != QDialog::Accepted)
        texts.Restore();
    backToProjectLanguage();
}

void PackageTreePanel::OnRemoveItem()
{
    if (!m_editor.RemoveSelected())
        return;
    // Comes first, because the rows still hold addresses of removed items.
    rebuild();
    // Only the filtered list depends on what the tree holds. The full list is left alone and keeps
    // its selection.
    if (m_editor.PackageShowType() == PackageTreeEditor::kShowNotInTree)
        FillPackageList();
    UpdateButtons();
}

void PackageTreePanel::OnRemovePackage()
{
    // Like OnRemoveItem(), but through the editor's call for packages, so the two buttons can be
    // refused separately.
    if (!m_editor.RemoveSelectedPackage())
        return;
    rebuild();
    if (m_editor.PackageShowType() == PackageTreeEditor::kShowNotInTree)
        FillPackageList();
    UpdateButtons();
}

void PackageTreePanel::OnAddPackages()
{
    std::vector<std::string> ids;
    // Walking the rows gives the IDs in list order, whatever order they were picked in: C picked
    // before A still gives A, C. The row text is the ID itself, as FillPackageList() put it there.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            ids.push_back(toUtf8(m_list->item(row)->text()));
    }
    if (!m_editor.AddPackages(ids))
        return;
    rebuild();
    expand(m_editor.Selected());
    m_tree->setFocus();
    if (m_editor.PackageShowType() == PackageTreeEditor::kShowNotInTree)
        FillPackageList();
    UpdateButtons();
}

void PackageTreePanel::OnMove(Button move)
{
    // Held across the move, because rebuild(), ItemOf() and selectInTree() look for this address
    // afterwards.
    PackageTreeItem *item = m_editor.Selected();
    if (item == nullptr)
        return;
    bool moved = false;
    switch (move) {
    case MoveUp: moved = m_editor.MoveUp(); break;
    case MoveDown: moved = m_editor.MoveDown(); break;
    case MoveLeft: moved = m_editor.MoveLeft(); break;
    case MoveRight: moved = m_editor.MoveRight(); break;
    default: break;
    }
    if (moved) {
        rebuild(item);
        // The item is shown where it went.
        for (QTreeWidgetItem *parent = ItemOf(item) ? ItemOf(item)->parent() : nullptr; parent;
             parent = parent->parent())
            parent->setExpanded(true);
    }
    // Reached after a refused move too, so the keyboard stays with the tree and the item stays
    // selected.
    m_tree->setFocus();
    selectInTree(item);
    UpdateButtons();
}

void PackageTreePanel::OnShowType(int showType)
{
    // The filter is set first, since FillPackageList() asks the editor for the packages it lets
    // through.
    m_editor.SetPackageShowType(showType);
    FillPackageList();
}

} // namespace pm
