/*
 * Turns a stored chain of sibling and child nodes into an owned tree of items, changes that tree
 * around one selected item, and writes it back as fresh nodes. The items are a working copy: moves
 * and added packages reach the store only through Save, while category numbers are taken and
 * released in the store at once. Each move is a detach followed by an insert, which keeps the
 * item's address and so the selection valid. Walks over the whole tree use a list of pending
 * entries instead of recursion.
 */
#include "desktop/screens/properties/core/packages/PackageTreeEditor.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/screens/properties/core/packages/CategoryTexts.h"
#include "desktop/screens/properties/core/packages/PackageTreeStore.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pm {

PackageTreeItem::~PackageTreeItem()
{
    // Descendants are moved into one flat list before their owner dies. For A over B over C,
    // destroying A takes out B, then moves C into the list before B is freed, so the nested
    // destructor of B finds nothing to do.
    std::vector<std::unique_ptr<PackageTreeItem>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<PackageTreeItem> item = std::move(pending.back());
        pending.pop_back();
        for (auto &child : item->children)
            pending.push_back(std::move(child));
        // The moved-from pointers are null but still in the vector. Left there, the nested
        // destructor would put them in its own pending list and read children through a null item.
        item->children.clear();
    }
}

PackageTreeEditor::PackageTreeEditor(CPMRScreenSelectPackages *screen,
                                     std::vector<std::string> projectPackages)
    : PackageTreeEditor(std::make_unique<SelectPackagesTreeStore>(screen),
                        std::move(projectPackages))
{
}

PackageTreeEditor::PackageTreeEditor(std::unique_ptr<PackageTreeStore> store,
                                     std::vector<std::string> projectPackages)
    : m_store(std::move(store)), m_projectPackages(std::move(projectPackages))
{
    // The store must not be null, since Screen() calls through it. Reading the show type here lets
    // AvailablePackages filter correctly even before Load.
    if (Screen())
        SetPackageShowType(m_store->StoredShowType());
}

CPMRScreenBase *PackageTreeEditor::Screen() const
{
    return m_store->Screen();
}

int PackageTreeEditor::ItemNumber() const
{
    return m_store->ItemNumber();
}

// Defined here because the header only forward-declares PackageTreeStore, and unique_ptr needs the
// complete type to delete it.
PackageTreeEditor::~PackageTreeEditor() = default;

void PackageTreeEditor::Load()
{
    if (!Screen())
        return;
    // Comes before the early return, so a repeated Load sets the filter back to the stored value
    // although the items are kept.
    SetPackageShowType(m_store->StoredShowType());
    if (!m_top.empty())
        return;
    const CBWTreeNode *root = m_store->StoredTree();
    if (!root)
        return;
    // Each level's chain is read in order under its parent item; a node whose
    // item is not made brings nothing of what is below it.
    std::vector<std::pair<const CBWTreeNode *, PackageTreeItem *>> pending{{root, nullptr}};
    // Entries are taken last in, first out, but each one is a whole sibling chain with its own
    // parent, so the order within a level is not affected.
    while (!pending.empty()) {
        auto [node, parent] = pending.back();
        pending.pop_back();
        ItemList &level = parent ? parent->children : m_top;
        for (; node; node = node->GetNextSibling()) {
            const CPackageTreeData *data = node->GetData();
            if (!data)
                continue;
            if (data->type == 1 && !hasPackage(data->CtrlID))
                continue;
            auto item = std::make_unique<PackageTreeItem>(*data);
            item->parent = parent;
            // The raw pointer stays good while the level grows: the vector moves its unique_ptrs,
            // not the items they own.
            PackageTreeItem *made = item.get();
            level.push_back(std::move(item));
            if (node->GetFirstChild())
                pending.emplace_back(node->GetFirstChild(), made);
        }
    }
}

bool PackageTreeEditor::Save()
{
    if (!Screen())
        return false;
    // One level being written. For a top level of A (with child B) and C, A becomes the root, B
    // the first child of A, and C the next sibling of A once the frame of B's level is popped.
    struct Frame
    {
        const ItemList *items;
        std::size_t next;
        // Null for the top level, whose first node becomes the root.
        CBWTreeNode *owner;
        // Null until the first node of the level is made; later nodes are linked behind it.
        CBWTreeNode *last;
    };
    std::unique_ptr<CBWTreeNode> root;
    std::vector<Frame> pending{{&m_top, 0, nullptr, nullptr}};
    while (!pending.empty()) {
        Frame &frame = pending.back();
        if (frame.next == frame.items->size()) {
            pending.pop_back();
            continue;
        }
        // The position advances before the children are visited, so the level resumes with the
        // following sibling afterwards.
        const PackageTreeItem &item = *(*frame.items)[frame.next++];
        auto node = std::make_unique<CBWTreeNode>(std::make_unique<CPackageTreeData>(item.data));
        CBWTreeNode *made = nullptr;
        if (frame.last)
            made = frame.last->SetNextSibling(std::move(node));
        else if (frame.owner)
            made = frame.owner->SetFirstChild(std::move(node));
        else {
            root = std::move(node);
            made = root.get();
        }
        // Must be set before the push below, which may reallocate the pending list and leave the
        // frame reference dangling.
        frame.last = made;
        if (!item.children.empty())
            pending.push_back({&item.children, 0, made, nullptr});
    }
    // An empty tree is no tree: a node without data would stand for nothing.
    return m_store->Store(std::move(root), m_showType);
}

std::string PackageTreeEditor::ItemText(const PackageTreeItem &item) const
{
    if (item.IsPackage())
        return item.data.CtrlID;
    const std::string id = CategoryNameId(ItemNumber(), item.data.nCtrlID);
    return Screen() ? Screen()->m_LanguageManager.GetMessage(id) : id;
}

// The conditions for the four moves repeat the refusals in MoveUp, MoveDown, MoveLeft and
// MoveRight, so both places must change together. For a package second of two items below a
// category, up and right are allowed and down is not (1 + 1 is not less than 2); right becomes
// possible only because the item above is a category.
PackageTreeButtons PackageTreeEditor::Buttons(bool listSelection) const
{
    PackageTreeButtons buttons;
    if (const PackageTreeItem *item = m_selected) {
        const ItemList &level = siblingsOf(item);
        const std::size_t index = indexOf(item);
        buttons.remove = true;
        buttons.edit = true;
        buttons.moveLeft = item->parent != nullptr;
        buttons.removePackage = item->IsPackage();
        buttons.moveUp = index > 0;
        buttons.moveRight = index > 0 && level[index - 1]->IsCategory();
        buttons.moveDown = index + 1 < level.size();
    }
    buttons.addPackages = listSelection;
    buttons.addCategory = FreeCategoryNumber() != kNoCategory;
    return buttons;
}

int PackageTreeEditor::FreeCategoryNumber() const
{
    return Screen() ? m_store->FreeCategoryNumber() : kNoCategory;
}

PackageTreeItem *PackageTreeEditor::AddCategory(int number, int install, int enabled,
                                                int expanded)
{
    // The number is taken before any item is made, so a refusal leaves the tree and the selection
    // as they were.
    if (!Screen() || !m_store->TakeCategoryNumber(number))
        return nullptr;
    PackageTreeItem *parent = m_selected;
    if (parent && parent->IsPackage())
        parent = parent->parent;
    CPackageTreeData data;
    data.type = 0;
    data.nCtrlID = number;
    data.Install = install;
    data.Enabled = enabled;
    data.Expanded = expanded;
    ItemList &level = parent ? parent->children : m_top;
    PackageTreeItem *made =
        insert(parent, level.size(), std::make_unique<PackageTreeItem>(data));
    // A null parent clears the selection here, and the next category then goes to the top level
    // too.
    m_selected = parent;
    return made;
}

bool PackageTreeEditor::AddPackages(const std::vector<std::string> &ids)
{
    // The target is settled once, so all ids land in the same level in the order given. With no
    // selection and a package first at the top level, the target becomes that package's null
    // parent, which means the top level.
    PackageTreeItem *target = m_selected;
    if (!target && !m_top.empty())
        target = m_top.front().get();
    if (target && target->IsPackage())
        target = target->parent;
    bool added = false;
    // Ids are not compared with the tree, so a package offered under kShowAll can be added more
    // than once. An empty list leaves the selection alone.
    for (const std::string &id : ids) {
        CPackageTreeData data;
        data.type = 1;
        data.CtrlID = id;
        ItemList &level = target ? target->children : m_top;
        insert(target, level.size(), std::make_unique<PackageTreeItem>(data));
        m_selected = target;
        added = true;
    }
    return added;
}

bool PackageTreeEditor::RemoveSelected()
{
    if (!m_selected)
        return false;
    // The numbers have to be collected while the subtree still exists: the result of detach is
    // discarded, which frees the item and all below it.
    releaseNumbers(*m_selected);
    detach(m_selected);
    m_selected = nullptr;
    return true;
}

bool PackageTreeEditor::RemoveSelectedPackage()
{
    if (!m_selected || !m_selected->IsPackage())
        return false;
    return RemoveSelected();
}

bool PackageTreeEditor::MoveUp()
{
    if (!m_selected)
        return false;
    const std::size_t index = indexOf(m_selected);
    if (index == 0)
        return false;
    // Read ahead of the call, because detach clears the item's parent and the order in which
    // arguments are evaluated is not fixed.
    PackageTreeItem *parent = m_selected->parent;
    insert(parent, index - 1, detach(m_selected));
    return true;
}

bool PackageTreeEditor::MoveDown()
{
    if (!m_selected)
        return false;
    const std::size_t index = indexOf(m_selected);
    if (index + 1 >= siblingsOf(m_selected).size())
        return false;
    PackageTreeItem *parent = m_selected->parent;
    // The index counts in the level after the item has left it. Moving A in A, B, C leaves B, C,
    // and inserting at 0 + 1 gives B, A, C.
    insert(parent, index + 1, detach(m_selected));
    return true;
}

bool PackageTreeEditor::MoveLeft()
{
    if (!m_selected || !m_selected->parent)
        return false;
    PackageTreeItem *oldParent = m_selected->parent;
    PackageTreeItem *newParent = oldParent->parent;
    // The item lands right behind its old parent. With X holding A and B, followed by Y, moving A
    // gives X, A, Y; B stays under X. Detaching from X's children does not shift X itself, so the
    // position remains right.
    const std::size_t after = indexOf(oldParent) + 1;
    insert(newParent, after, detach(m_selected));
    return true;
}

bool PackageTreeEditor::MoveRight()
{
    if (!m_selected)
        return false;
    const std::size_t index = indexOf(m_selected);
    if (index == 0)
        return false;
    PackageTreeItem *above = siblingsOf(m_selected)[index - 1].get();
    if (!above->IsCategory())
        return false;
    // The item becomes the last child of the category above it, whose child count is not changed
    // by detaching a sibling.
    insert(above, above->children.size(), detach(m_selected));
    return true;
}

std::vector<std::string> PackageTreeEditor::AvailablePackages() const
{
    std::vector<std::string> offered;
    if (!Screen() || !Screen()->m_LanguageManager.GetSelectedLanguage())
        return offered;
    for (const std::string &id : m_projectPackages) {
        if (m_showType == kShowAll || !TreeHasPackage(id))
            offered.push_back(id);
    }
    // The list sorts its entries without regard to case.
    std::stable_sort(offered.begin(), offered.end(), [](const auto &a, const auto &b) {
        // Ids that differ only in case keep their project order, as the sort is stable.
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                // The cast matters: tolower is undefined for negative values other than EOF, which
                // a plain char can hold for non-ASCII bytes.
                return std::tolower(static_cast<unsigned char>(x)) <
                       std::tolower(static_cast<unsigned char>(y));
            });
    });
    return offered;
}

bool PackageTreeEditor::TreeHasPackage(const std::string &id) const
{
    std::vector<const PackageTreeItem *> pending;
    for (const auto &item : m_top)
        pending.push_back(item.get());
    while (!pending.empty()) {
        const PackageTreeItem *item = pending.back();
        pending.pop_back();
        if (item->IsPackage() && item->data.CtrlID == id)
            return true;
        for (const auto &child : item->children)
            pending.push_back(child.get());
    }
    return false;
}

PackageTreeEditor::ItemList &PackageTreeEditor::siblingsOf(PackageTreeItem *item)
{
    return item->parent ? item->parent->children : m_top;
}

const PackageTreeEditor::ItemList &PackageTreeEditor::siblingsOf(
    const PackageTreeItem *item) const
{
    return item->parent ? item->parent->children : m_top;
}

std::size_t PackageTreeEditor::indexOf(const PackageTreeItem *item) const
{
    const ItemList &level = siblingsOf(item);
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i].get() == item)
            return i;
    }
    // The size stands for "not found".
    return level.size();
}

PackageTreeItem *PackageTreeEditor::insert(PackageTreeItem *parent, std::size_t index,
                                           std::unique_ptr<PackageTreeItem> item)
{
    ItemList &level = parent ? parent->children : m_top;
    item->parent = parent;
    PackageTreeItem *made = item.get();
    // An index past the end is clamped, so the item is appended.
    level.insert(level.begin() + static_cast<std::ptrdiff_t>(std::min(index, level.size())),
                 std::move(item));
    return made;
}

std::unique_ptr<PackageTreeItem> PackageTreeEditor::detach(PackageTreeItem *item)
{
    ItemList &level = siblingsOf(item);
    // The item must be in the tree; the not-found result of indexOf would index past the end of
    // the level.
    const std::size_t index = indexOf(item);
    std::unique_ptr<PackageTreeItem> taken = std::move(level[index]);
    level.erase(level.begin() + static_cast<std::ptrdiff_t>(index));
    taken->parent = nullptr;
    return taken;
}

void PackageTreeEditor::releaseNumbers(const PackageTreeItem &item)
{
    if (!Screen())
        return;
    std::vector<const PackageTreeItem *> pending{&item};
    while (!pending.empty()) {
        const PackageTreeItem *next = pending.back();
        pending.pop_back();
        if (next->IsCategory())
            m_store->ReleaseCategoryNumber(next->data.nCtrlID);
        for (const auto &child : next->children)
            pending.push_back(child.get());
    }
}

bool PackageTreeEditor::hasPackage(const std::string &id) const
{
    // The comparison is exact, so an id that differs in case counts as a package the project does
    // not have, and Load drops it.
    return std::find(m_projectPackages.begin(), m_projectPackages.end(), id) !=
           m_projectPackages.end();
}

std::vector<std::string> ProjectPackageIds()
{
    std::vector<std::string> ids;
    for (const PackageView *package : screenProjectServices().Packages()) {
        if (package)
            ids.push_back(package->GetID());
    }
    return ids;
}

} // namespace pm
