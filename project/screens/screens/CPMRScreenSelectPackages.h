#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/packages/PackageTreeSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The screen on which the end user chooses the packages to install (type
// 145): a tree of categories and packages, optionally with a description
// panel beside it and the total space required below it. The screen owns the
// tree and the table of category numbers in use; the names and descriptions
// of the categories are messages of its language tables, numbered by
// category.
class CPMRScreenSelectPackages : public CPMRScreenNavigateBtnsBase, public pm::PackageTreeSource
{
public:
    static constexpr int kTypeCode = 145;
    static constexpr int kMaxCategories = 128;
    // An unused entry of the category table.
    static constexpr int kUnused = -99;
    static constexpr int kTopTextId = 203;
    static constexpr int kTreeId = 1000;
    static constexpr int kDescriptionId = 200;
    static constexpr int kSpaceId = 208;

    CPMRScreenSelectPackages();
    ~CPMRScreenSelectPackages() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The screen base part, record version 1, Descriptions, TotalSize,
    // NumCategories, the categories in use, then the tree. PackageShowType
    // follows only in a designer snapshot: a screen read from any other form
    // keeps the value it has (1 for a screen made to be read).
    void Serialize(pm::Archive &ar) override;
    void ResetToDefaults() override;
    // The base clearing, then the tree deleted.
    void Clear() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    // The base drawing, then the frame of the description panel.
    void DrawBackground(pm::ScreenWindow *window, pm::ScreenCanvas &dc,
                        pm::Point origin) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;
    // Saved files hold only the messages of the categories in use; in memory
    // every number has its messages.
    void RemoveUnusedItemMessages() override;
    void AddItemMessages() override;

    CBWTreeNode *GetPackageTree() const { return m_Packages.GetRoot(); }
    // The tree takes `root`; the tree held before is handed back to the
    // caller, who owns it from then on.
    std::unique_ptr<CBWTreeNode> SetPackageTree(std::unique_ptr<CBWTreeNode> root);
    void ClearPackageTree() { m_Packages.Clear(); }
    CBWTreeNode *PackageTreeForControl(int) const override { return GetPackageTree(); }

    // False, changing nothing, when all 128 numbers are in use.
    bool AddCategoryNumber(int category);
    // Removes the first entry equal to `category`; the later ones move down.
    void RemoveCategoryNumber(int category);
    // The lowest number from 0 to 127 not in use; -99 when all are.
    int GetFreeCategoryNumber() const;
    bool IsCategoryNumberUsed(int category) const;
    // All entries unused; returns -99.
    int ResetCategoryNumbers();
    // The description panel's text; its place is repainted when it changed.
    void SetDescriptionText(std::string_view text);

    static std::string CategoryNameId(int category);
    static std::string CategoryDescriptionId(int category);

    std::array<std::int32_t, kMaxCategories> m_CategoryNumbers{};
    std::int32_t m_NumCategories = 0;
    std::int32_t m_Descriptions = 0;
    std::int32_t m_TotalSize = 0;
    // The parent window of the last CreateScreen; not owned.
    pm::ScreenParentWindow *m_pScreenWnd = nullptr;
    pm::Rect m_DescriptionFrame;
    // A display option of the tree for the installer; set by construction,
    // kept by a reset, stored in XML only.
    std::int32_t m_PackageShowType = 1;
    CPackageTree m_Packages;

private:
    // NumCategories within the table's room.
    int UsedCount() const;
    // The table after reading: the entries within 0 to 127, in their order,
    // as many as it holds; the others are dropped.
    void KeepValidCategories(const std::vector<std::int32_t> &entries);
};
