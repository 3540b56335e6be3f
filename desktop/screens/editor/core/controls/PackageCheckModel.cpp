/*
 * Holds the items of a package tree with their check states and turns them into stored nodes or
 * per-item reports. A change enters at SetItemState, which works down through a category and, at a
 * package, sideways through setDuplicates to the same package elsewhere; UpdateParentStates then
 * carries the result up. These three call one another, and the recursion ends because
 * setDuplicates picks out only items whose index still differs. WriteBack works on copies, so the
 * model keeps its own records.
 */
#include "desktop/screens/editor/core/controls/PackageCheckModel.h"

#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include <algorithm>

namespace pm {

namespace {

constexpr int kSelectPackagesScreen = 145;

// One level of the tree as nodes: each item's node chained after the one
// before it, its children below it (a package tree is a few levels deep).
std::unique_ptr<CBWTreeNode>
writeLevel(const std::vector<std::unique_ptr<PackageCheckModel::Item>> &items);

std::unique_ptr<CPackageTreeData> storedCopy(const PackageCheckModel::Item &item)
{
    auto data = std::make_unique<CPackageTreeData>(*item.data);
    // Taken off the copy only: the item keeps its display key, so a later WriteBack starts from
    // the same number.
    if (data->type == 0)
        data->nCtrlID -= CPMRCtrlSelectPackageTree::kCategoryKeyBase;
    // A mixed category is stored as installed while it can be changed (3 gives Install 1), but as
    // not installed when disabled (6 gives Install 0). An index outside 1 to 6 leaves the copied
    // flags alone.
    switch (item.index) {
    case 1:
        data->Install = 0;
        data->Enabled = 1;
        break;
    case 2:
    case 3:
        data->Install = 1;
        data->Enabled = 1;
        break;
    case 5:
        data->Install = 1;
        data->Enabled = 0;
        break;
    case 4:
    case 6:
        data->Install = 0;
        data->Enabled = 0;
        break;
    default:
        break;
    }
    data->StateImage = item.index;
    data->pPackage = nullptr;
    return data;
}

std::unique_ptr<CBWTreeNode>
writeLevel(const std::vector<std::unique_ptr<PackageCheckModel::Item>> &items)
{
    std::unique_ptr<CBWTreeNode> first;
    CBWTreeNode *last = nullptr;
    for (const auto &item : items) {
        if (!item->data)
            continue;
        auto node = std::make_unique<CBWTreeNode>(storedCopy(*item));
        if (!item->children.empty())
            node->SetFirstChild(writeLevel(item->children));
        // `first` owns the first node and each later one belongs to the sibling before it; `last`
        // only points at the end of the chain.
        last = last ? last->SetNextSibling(std::move(node)) : (first = std::move(node)).get();
    }
    return first;
}

} // namespace

PackageCheckModel::PackageCheckModel() = default;

PackageCheckModel::~PackageCheckModel()
{
    Clear();
}

// The returned pointer stays valid while the level grows, because the vector moves only the owning
// pointers. The check starts at 1 whatever the data says, and the categories above are not
// updated.
PackageCheckModel::Item *PackageCheckModel::Insert(Item *parent, std::string text,
                                                   std::unique_ptr<CPackageTreeData> data)
{
    auto item = std::make_unique<Item>();
    item->text = std::move(text);
    item->data = std::move(data);
    item->parent = parent;
    if (item->data)
        item->expanded = item->data->Expanded != 0;
    auto &level = parent ? parent->children : m_top;
    level.push_back(std::move(item));
    return level.back().get();
}

void PackageCheckModel::Clear()
{
    // Deep trees are taken apart level by level, not by recursion.
    std::vector<std::unique_ptr<Item>> pending = std::move(m_top);
    m_top.clear();
    while (!pending.empty()) {
        std::unique_ptr<Item> item = std::move(pending.back());
        pending.pop_back();
        for (auto &child : item->children)
            pending.push_back(std::move(child));
    }
}

int PackageCheckModel::RowOf(const Item *item) const
{
    const auto &level = item->parent ? item->parent->children : m_top;
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

// Compares addresses and never reads through `item`, so a handle to an item already deleted may be
// passed. Null gives false.
bool PackageCheckModel::Contains(const Item *item) const
{
    bool found = false;
    const_cast<PackageCheckModel *>(this)->forEach(
        m_top, [&](Item *each) { found = found || each == item; });
    return found;
}

template <class F>
void PackageCheckModel::forEach(const std::vector<std::unique_ptr<Item>> &level, F &&f)
{
    std::vector<Item *> pending;
    // Pushed in reverse, so that popping from the back visits siblings in order and each parent
    // before its children.
    for (auto it = level.rbegin(); it != level.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        Item *item = pending.back();
        pending.pop_back();
        f(item);
        for (auto it = item->children.rbegin(); it != item->children.rend(); ++it)
            pending.push_back(it->get());
    }
}

int PackageCheckModel::Fold(int index)
{
    return index > 3 ? index - 3 : index;
}

// Reads only the direct children and relies on each child category's own index being up to date.
// Children at 2 and 5 share 2; children that are all mixed share 3.
std::optional<int> PackageCheckModel::SharedChildIndex(const Item &item)
{
    if (item.children.empty())
        return std::nullopt;
    const int first = Fold(item.children.front()->index);
    for (const auto &child : item.children) {
        if (Fold(child->index) != first)
            return std::nullopt;
    }
    return first;
}

void PackageCheckModel::SetItemState(Item *item, int index)
{
    if (!item)
        return;
    const bool disabled = IsDisabled(item->index);
    const bool category = !item->children.empty();
    // Folding drops the disabled part of the request, so a call cannot enable or disable an item:
    // 5 on an enabled package sets 2.
    int s = Fold(index);
    if (disabled) {
        // The user's changes pass a disabled package by.
        if (!category)
            return;
        s += 3;
    }
    if (category) {
        // Mixed (3 or 6) is no state to hand down, so it leaves the children as they are.
        if (s == 1 || s == 4 || s == 2 || s == 5) {
            const int below = Fold(s);
            for (const auto &child : item->children)
                SetItemState(child.get(), below);
        }
        // The children decide, not the request: checking a category that holds a disabled
        // unchecked package leaves children at 2 and 4, and the category ends at 3.
        const std::optional<int> shared = SharedChildIndex(*item);
        const int folded = shared ? *shared : 3;
        s = disabled ? folded + 3 : folded;
    }
    item->index = s;
    if (!category)
        setDuplicates(item);
}

void PackageCheckModel::setDuplicates(Item *changed)
{
    if (!changed->data || changed->data->type != 1 || changed->data->CtrlID.empty())
        return;
    // Gathered first and changed afterwards, because updating the parents of one appearance can
    // reach another; the loop therefore tests the index again.
    std::vector<Item *> others;
    forEach(m_top, [&](Item *each) {
        if (each != changed && each->children.empty() && each->data && each->data->type == 1 &&
            each->data->CtrlID == changed->data->CtrlID && each->index != changed->index &&
            !IsDisabled(each->index))
            others.push_back(each);
    });
    for (Item *other : others) {
        if (other->index == changed->index)
            continue;
        other->index = changed->index;
        UpdateParentStates(other);
    }
}

void PackageCheckModel::UpdateParentStates(Item *item)
{
    for (Item *at = item; at; at = at->parent) {
        if (at->children.empty())
            continue;
        const std::optional<int> shared = SharedChildIndex(*at);
        // The walk must go upward, as each category reads the level just settled below it. A
        // shared 1 or 2 also runs down over the children again; 3 touches none.
        SetItemState(at, shared ? *shared : 3);
    }
}

bool PackageCheckModel::Toggle(Item *item)
{
    if (!item || IsDisabled(item->index))
        return false;
    SetItemState(item, item->index == 2 ? 1 : 2);
    UpdateParentStates(item);
    return true;
}

int PackageCheckModel::DisplayIndex(const Item &item)
{
    const std::optional<int> shared = SharedChildIndex(item);
    if (shared && IsDisabled(item.index))
        return *shared + 3;
    return item.index;
}

void PackageCheckModel::SetExpanded(Item &item, bool expanded)
{
    item.expanded = expanded;
    if (item.data && item.data->type == 0)
        item.data->Expanded = expanded ? 1 : 0;
}

std::unique_ptr<CBWTreeNode> PackageCheckModel::WriteBack() const
{
    return writeLevel(m_top);
}

PackageItemReport PackageCheckModel::Report(const CPMRCtrlSelectPackageTree &control,
                                            const Item &item)
{
    PackageItemReport report;
    report.state = item.index;
    const CPMRScreenBase *screen = control.GetScreen();
    if (!item.data)
        return report;
    const CPackageTreeData &data = *item.data;
    report.type = data.type;
    report.nCtrlID = data.nCtrlID;
    report.packageId = data.CtrlID;
    std::string description;
    // The description lookup takes the category number without the display base, while the
    // reported nCtrlID keeps it.
    if (data.type == 0 && screen) {
        description = screen->m_LanguageManager.GetMessage(control.GetCategoryDescriptionId(
            data.nCtrlID - CPMRCtrlSelectPackageTree::kCategoryKeyBase));
        report.expanded = data.Expanded != 0;
    } else if (data.type == 1 && data.pPackage) {
        description = data.pPackage->GetLanguageManager().GetMessage("IDS_PACKAGE_DESCRIPTION");
        report.size = data.pPackage->GetSize();
    }
    report.description = screen ? screen->ExpandDesignVariables(description) : description;
    if (screen && screen->m_Type == kSelectPackagesScreen) {
        if (const auto *packages = dynamic_cast<const CPMRScreenSelectPackages *>(screen))
            report.totalSizeVisible = packages->m_TotalSize != 0;
    }
    return report;
}

} // namespace pm
