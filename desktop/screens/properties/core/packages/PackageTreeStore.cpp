/*
 * Gives the tree editor two places to keep a tree behind one interface. The Select Packages
 * variant works directly on the screen, so category numbers change there at once and only the tree
 * and the show type wait for Store. The control variant copies the control's numbers when built
 * and edits that copy, which Store writes back along with the tree. Both Store methods ask
 * CanStore before changing anything.
 */
#include "desktop/screens/properties/core/packages/PackageTreeStore.h"

#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "desktop/screens/properties/core/packages/CategoryTexts.h"

#include <algorithm>

namespace pm {

CPMRScreenBase *SelectPackagesTreeStore::Screen() const
{
    return m_screen;
}

int SelectPackagesTreeStore::ItemNumber() const
{
    return kNoItemNumber;
}

const CBWTreeNode *SelectPackagesTreeStore::StoredTree() const
{
    return m_screen ? m_screen->GetPackageTree() : nullptr;
}

int SelectPackagesTreeStore::StoredShowType() const
{
    return m_screen ? m_screen->m_PackageShowType : 1;
}

int SelectPackagesTreeStore::FreeCategoryNumber() const
{
    // The editor compares this result with its own kNoCategory, so the two constants have to
    // agree.
    return m_screen ? m_screen->GetFreeCategoryNumber() : CPMRScreenSelectPackages::kUnused;
}

bool SelectPackagesTreeStore::TakeCategoryNumber(int number)
{
    // Valid numbers run from 0 to kMaxCategories - 1; the range is tested before the screen is
    // asked about the number.
    if (!m_screen || number < 0 || number >= CPMRScreenSelectPackages::kMaxCategories ||
        m_screen->IsCategoryNumberUsed(number))
        return false;
    return m_screen->AddCategoryNumber(number);
}

void SelectPackagesTreeStore::ReleaseCategoryNumber(int number)
{
    if (m_screen)
        m_screen->RemoveCategoryNumber(number);
}

bool SelectPackagesTreeStore::CanStore(std::string *why) const
{
    if (m_screen)
        return true;
    if (why)
        *why = "There is no screen to store the package tree in.";
    return false;
}

bool SelectPackagesTreeStore::Store(std::unique_ptr<CBWTreeNode> root, int showType)
{
    if (!CanStore(nullptr))
        return false;
    // SetPackageTree hands back the tree it replaces, which is freed here; pointers obtained from
    // StoredTree before are then no longer usable.
    DeleteSubtree(m_screen->SetPackageTree(std::move(root)));
    m_screen->m_PackageShowType = showType;
    return true;
}

ControlPackageTreeStore::ControlPackageTreeStore(CPMRScreenBase &screen,
                                                 CPMRCtrlSelectPackageTree &control)
    : m_screen(screen), m_control(control)
{
    for (const std::int32_t number : control.GetCategoryNumbers())
        m_numbers.push_back(number);
}

int ControlPackageTreeStore::ItemNumber() const
{
    return m_control.GetItemNumber();
}

CustomCtrlRecords *ControlPackageTreeStore::records() const
{
    // Null when the screen is not of a kind that keeps control records; StoredTree and CanStore
    // test for that.
    return dynamic_cast<CustomCtrlRecords *>(&m_screen);
}

const CBWTreeNode *ControlPackageTreeStore::StoredTree() const
{
    const CustomCtrlRecords *kept = records();
    return kept ? kept->GetPackageTree(m_control.GetID()) : nullptr;
}

int ControlPackageTreeStore::FreeCategoryNumber() const
{
    // Counts up from 0 to the first gap: 2, 0 gives 1, and 2, 1, 0 gives 3.
    int number = 0;
    while (std::find(m_numbers.begin(), m_numbers.end(), number) != m_numbers.end())
        ++number;
    return number;
}

bool ControlPackageTreeStore::TakeCategoryNumber(int number)
{
    if (number < 0 || std::find(m_numbers.begin(), m_numbers.end(), number) != m_numbers.end())
        return false;
    m_numbers.insert(m_numbers.begin(), number);
    return true;
}

void ControlPackageTreeStore::ReleaseCategoryNumber(int number)
{
    if (auto found = std::find(m_numbers.begin(), m_numbers.end(), number);
        found != m_numbers.end())
        m_numbers.erase(found);
    // The messages go from the screen at once, without waiting for Store. Dropping the working
    // copy does not bring them back; that takes a LanguageTablesBackup made earlier.
    m_screen.RemoveMessageFromAllLanguages(CategoryNameId(ItemNumber(), number));
    m_screen.RemoveMessageFromAllLanguages(CategoryDescriptionId(ItemNumber(), number));
}

bool ControlPackageTreeStore::CanStore(std::string *why) const
{
    const CustomCtrlRecords *kept = records();
    if (kept && kept->FindCtrlInfo(m_control.GetID()))
        return true;
    if (why)
        *why = "The package tree cannot be stored: the screen keeps no record of the control "
               "with ID " +
               std::to_string(m_control.GetID()) + ".";
    return false;
}

bool ControlPackageTreeStore::Store(std::unique_ptr<CBWTreeNode> root, int)
{
    if (!CanStore(nullptr))
        return false;
    // CanStore has passed, so records() is not null below and the numbers are not written without
    // their tree.
    m_control.SetCategoryNumbers(std::vector<std::int32_t>(m_numbers.begin(), m_numbers.end()));
    DeleteSubtree(records()->SetPackageTree(m_control.GetID(), std::move(root)));
    return true;
}

} // namespace pm
