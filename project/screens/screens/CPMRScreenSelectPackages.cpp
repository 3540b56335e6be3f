/*
 * Presents a package tree with an optional description panel and an optional line for the required
 * space, and keeps the table of category numbers that belongs to the screen. The used entries sit
 * at the front of the table, and UsedCount bounds every walk over them. Both load paths pass their
 * numbers through KeepValidCategories before the package tree is read. CreateScreen computes the
 * layout and remembers the parent window and the panel frame, which SetDescriptionText and
 * DrawBackground use afterwards. Category texts are messages whose ids are derived from the
 * category number.
 */
#include "project/screens/screens/CPMRScreenSelectPackages.h"

#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char *kPackagesTopMessage = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char *kPackagesBodyMessage = "IDS_CTRL_STATICTEXT_BODY";
constexpr const char *kSpaceMessage = "IDS_CTRL_STATICTEXT_SPACEREQUIRED";

// Between the top text and the tree, and around the description panel.
constexpr int kPackagesGap = 5;
// What the tree keeps besides half of the control area.
constexpr int kTreeReserve = 10;

// The format must take exactly one int. A precision such as %.3d pads with zeros, so 7 becomes
// 007; a result longer than 63 characters would be cut.
std::string numbered(const char *format, int number)
{
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

std::string categoryElement(int index)
{
    // Counts table positions from 0, unlike the message ids, which count from 1. The number in the
    // element name is the position; the category number is its content.
    return "Category" + pm::formatInt(index);
}

} // namespace

const pm::ArchiveClass &CPMRScreenSelectPackages::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenSelectPackages>(
        "CPMRScreenSelectPackages", CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenSelectPackages = (CPMRScreenSelectPackages::archiveClass(), true);

CPMRScreenSelectPackages::CPMRScreenSelectPackages()
{
    CPMRScreenSelectPackages::ResetToDefaults();
}

CPMRScreenSelectPackages::~CPMRScreenSelectPackages()
{
    // The qualified name states which Clear runs; a virtual call from a destructor would not go to
    // a derived class either.
    CPMRScreenSelectPackages::Clear();
}

std::string CPMRScreenSelectPackages::CategoryNameId(int category)
{
    // Category 0 has the id ending in 001 and category 127 the one ending in 128, the same range
    // GetDefaultMessages fills.
    return numbered("IDS_CTRL_CATEGORY_NAME_%.3d", category + 1);
}

std::string CPMRScreenSelectPackages::CategoryDescriptionId(int category)
{
    return numbered("IDS_CTRL_CATEGORY_DESCRIPTION_%.3d", category + 1);
}

void CPMRScreenSelectPackages::Serialize(pm::Archive &ar)
{
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // The bounded count is written instead of m_NumCategories, so it always equals the number
        // of entries that follow.
        const std::int32_t count = UsedCount();
        ar << m_Descriptions << m_TotalSize << count;
        for (std::int32_t i = 0; i < count; ++i)
            ar << m_CategoryNumbers[static_cast<std::size_t>(i)];
        m_Packages.Serialize(ar);
        // The tree page's choice of packages to list is the project file's;
        // an undo step puts it back too.
        if (ar.isDesignerSnapshot())
            ar << m_PackageShowType;
        return;
    }
    std::int32_t stored = 0;
    ar >> m_Descriptions >> m_TotalSize >> stored;
    // Every stored entry is read, so the tree after them is found, whatever
    // the count; only those the table can hold are kept.
    std::vector<std::int32_t> entries;
    // A negative count reads nothing, and a count larger than the data ends at the first failed
    // read.
    for (std::int32_t i = 0; i < stored && ar.ok(); ++i) {
        std::int32_t entry = 0;
        ar >> entry;
        if (ar.ok())
            entries.push_back(entry);
    }
    // Rebuilds the table and its count from the entries that are in range.
    KeepValidCategories(entries);
    m_Packages.Serialize(ar);
    // Read under the same condition as it is written; if the two differed, the data after this
    // point would be read out of step.
    if (ar.isDesignerSnapshot())
        ar >> m_PackageShowType;
}

void CPMRScreenSelectPackages::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Descriptions = 0;
    m_TotalSize = 0;
    // Until CreateScreen stores a window again, SetDescriptionText changes the text without asking
    // for a repaint.
    m_pScreenWnd = nullptr;
    m_DescriptionFrame = {};
    m_Packages.Clear();
    m_Type = kTypeCode;
    ResetCategoryNumbers();

    // "Ampersands shown": the top text draws them literally.
    pm::AppendStaticText(*this, kTopTextId, kPackagesTopMessage, 1, 0).m_bPrefix = 0;
    auto tree = std::make_unique<CPMRCtrlSelectPackageTree>();
    tree->m_ID = kTreeId;
    tree->m_TabOrder = 2;
    m_Controls.push_back(std::move(tree));
    // The description and the space line start hidden; CreateScreen shows them according to
    // m_Descriptions and m_TotalSize.
    pm::AppendStaticText(*this, kDescriptionId, kPackagesBodyMessage, 3, 0).m_Visible = 0;
    pm::AppendStaticText(*this, kSpaceId, kSpaceMessage, 4, 0).m_Visible = 0;
}

void CPMRScreenSelectPackages::Clear()
{
    CPMRScreenNavigateBtnsBase::Clear();
    // Only the package tree is emptied here in addition to the base part; the category table is
    // emptied by ResetCategoryNumbers.
    m_Packages.Clear();
}

void CPMRScreenSelectPackages::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                            pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent || !parent->IsWindow())
        return;
    // Kept for SetDescriptionText, which repaints through this window.
    m_pScreenWnd = parent;
    auto *top = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kTopTextId);
    CPMRCtrlBase *tree = FindControlById(kTreeId);
    auto *description = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kDescriptionId);
    auto *space = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kSpaceId);
    if (!top || !tree || !description || !space)
        return;

    top->m_bPrefix = 0;
    top->SetText(pm::ScreenMessageText(*this, kPackagesTopMessage));
    space->SetText(pm::ScreenMessageText(*this, kSpaceMessage));
    // The panel starts blank and is filled through SetDescriptionText.
    description->SetText("");

    const pm::Rect area = m_ControlArea;
    const int width = area.width();
    const int height = area.height();
    const int half = static_cast<int>(0.5 * height);

    pm::Rect topRect = area;
    topRect.bottom = area.top + pm::MeasureStaticText(*this, parent, *top, area);

    space->m_Visible = m_TotalSize ? 1 : 0;
    // With no space line this rectangle has no height, so the sums below need no separate case.
    pm::Rect spaceRect{area.left, area.top, area.right, area.top};
    if (m_TotalSize) {
        // The space line gets twice the height of one measured character at the bottom of the
        // area.
        spaceRect = {area.left,
                     area.bottom
                         - 2 * pm::MeasureTextHeight(parent, space->GetFont(this), "|", area),
                     area.right, area.bottom};
    }
    // Only the top text gives way. With a height of 300, a space line of 30 and a top text of 140,
    // the sum 140 + 30 + 150 + 10 exceeds 300, so the top text is cut to 110. The tree then runs
    // from 115 to 265, which is half of the area.
    if (topRect.height() + spaceRect.height() + half + kTreeReserve > height)
        topRect.bottom = area.top + height - spaceRect.height() - half - kTreeReserve;

    pm::Rect treeRect{area.left, topRect.bottom + kPackagesGap, area.right, area.bottom};
    pm::Rect descriptionRect = treeRect;
    description->m_Visible = m_Descriptions ? 1 : 0;
    if (m_Descriptions) {
        // For an area from 0 to 400 the tree ends at 197, the frame starts at 202 and the
        // description text at 207.
        treeRect.right = area.left + width / 2 - 3;
        m_DescriptionFrame = {treeRect.right + kPackagesGap, topRect.bottom + kPackagesGap, area.right,
                              m_TotalSize ? spaceRect.top - kPackagesGap : area.bottom};
        // The text lies one gap inside the frame on all four sides, so it does not touch the line
        // that DrawBackground draws.
        descriptionRect = {treeRect.right + 2 * kPackagesGap, topRect.bottom + 2 * kPackagesGap,
                           area.right - kPackagesGap,
                           m_TotalSize ? spaceRect.top - 2 * kPackagesGap : area.bottom - kPackagesGap};
    }
    // Applies with or without the description panel, whose own bottom edge was worked out above.
    if (m_TotalSize)
        treeRect.bottom = spaceRect.top - kPackagesGap;

    top->m_Rect = topRect;
    tree->m_Rect = treeRect;
    // Without descriptions this is the tree's rectangle before the cut for the space line, but the
    // control is hidden then.
    description->m_Rect = descriptionRect;
    space->m_Rect = spaceRect;
}

void CPMRScreenSelectPackages::DrawBackground(pm::ScreenWindow *window, pm::ScreenCanvas &dc,
                                              pm::Point origin)
{
    CPMRScreenNavigateBtnsBase::DrawBackground(window, dc, origin);
    // The flag decides, not the rectangle: CreateScreen leaves m_DescriptionFrame alone while
    // descriptions are off, so it can still hold an earlier layout.
    if (!m_Descriptions)
        return;
    // The frame lies where the layout put it; the origin is not added.
    const pm::Colour colour = GetStyle().m_CstClrs ? GetStyle().m_colors[CStyleData::CTEXT] : 0;
    dc.FrameRect(m_DescriptionFrame, colour);
}

void CPMRScreenSelectPackages::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, kPackagesTopMessage,
                     "Please select the program features that you want to install.");
    SetMessageInList(list, kSpaceMessage, "Total space required: %SpaceRequired%");
    SetMessageInList(list, kPackagesBodyMessage, "");
    // Runs from 1 to 128 because it builds the ids directly; CategoryNameId adds the 1 itself.
    for (int n = 1; n <= kMaxCategories; ++n) {
        SetMessageInList(list, numbered("IDS_CTRL_CATEGORY_NAME_%.3d", n),
                         numbered("Category%.3d", n));
        SetMessageInList(list, numbered("IDS_CTRL_CATEGORY_DESCRIPTION_%.3d", n), "");
    }
}

bool CPMRScreenSelectPackages::LoadTypeXml(CXmlDocument &doc)
{
    ReadXmlInt(doc, "Descriptions", m_Descriptions);
    ReadXmlInt(doc, "TotalSize", m_TotalSize);
    ReadXmlInt(doc, "PackageShowType", m_PackageShowType);
    // The number is taken as it stands in the document and can be out of range until
    // KeepValidCategories counts again.
    ReadXmlInt(doc, "NumCategories", m_NumCategories);
    // The table has room for 128 numbers; "Category%d" elements beyond it
    // have no place.
    const int count = std::clamp<std::int32_t>(m_NumCategories, 0, kMaxCategories);
    // Looked for in order after "NumCategories"; a missing one leaves its entry.
    for (int i = 0; i < count; ++i) {
        // The search moves forward through the document, so the elements have to appear in
        // ascending order, as SaveTypeXml writes them.
        if (doc.FindNextChildElement(categoryElement(i)))
            m_CategoryNumbers[static_cast<std::size_t>(i)] = pm::crtAtoi(doc.GetChildText());
    }
    // The entries are copied into a vector first because KeepValidCategories clears the table
    // before it reads them.
    KeepValidCategories(std::vector<std::int32_t>(m_CategoryNumbers.begin(),
                                                  m_CategoryNumbers.begin() + count));
    m_Packages.LoadXml(doc);
    return true;
}

bool CPMRScreenSelectPackages::SaveTypeXml(CXmlDocument &doc) const
{
    WriteXmlInt(doc, "Descriptions", m_Descriptions);
    WriteXmlInt(doc, "TotalSize", m_TotalSize);
    WriteXmlInt(doc, "PackageShowType", m_PackageShowType);
    // Written from the bounded count, so NumCategories agrees with the number of Category elements
    // after it.
    const int count = UsedCount();
    WriteXmlInt(doc, "NumCategories", count);
    for (int i = 0; i < count; ++i)
        WriteXmlInt(doc, categoryElement(i), m_CategoryNumbers[static_cast<std::size_t>(i)]);
    m_Packages.SaveXml(doc);
    return true;
}

void CPMRScreenSelectPackages::RemoveUnusedItemMessages()
{
    for (int n = 0; n < kMaxCategories; ++n) {
        // Relies on the current table, so the category numbers must be loaded before this runs;
        // with an empty table the texts of all 128 categories would go.
        if (IsCategoryNumberUsed(n))
            continue;
        RemoveMessageFromAllLanguages(CategoryNameId(n));
        RemoveMessageFromAllLanguages(CategoryDescriptionId(n));
    }
}

void CPMRScreenSelectPackages::AddItemMessages()
{
    for (int n = 0; n < kMaxCategories; ++n) {
        // Visits the same numbers as RemoveUnusedItemMessages, provided the table has not changed
        // in between.
        if (IsCategoryNumberUsed(n))
            continue;
        AddMessageToAllLanguages(CategoryNameId(n), numbered("Category%.2d", n + 1));
        AddMessageToAllLanguages(CategoryDescriptionId(n), "");
    }
}

std::unique_ptr<CBWTreeNode> CPMRScreenSelectPackages::SetPackageTree(
    std::unique_ptr<CBWTreeNode> root)
{
    // The caller gives up the new root and owns whatever tree comes back.
    return m_Packages.SetRoot(std::move(root));
}

bool CPMRScreenSelectPackages::AddCategoryNumber(int category)
{
    // A full table refuses the number and stays unchanged. The number is stored as given, but one
    // outside 0 to 127 would be dropped by KeepValidCategories at the next load.
    if (UsedCount() >= kMaxCategories)
        return false;
    // Brings the count into range before it serves as an index.
    m_NumCategories = UsedCount();
    m_CategoryNumbers[static_cast<std::size_t>(m_NumCategories++)] = category;
    return true;
}

void CPMRScreenSelectPackages::RemoveCategoryNumber(int category)
{
    const auto end = m_CategoryNumbers.begin() + UsedCount();
    const auto it = std::find(m_CategoryNumbers.begin(), end, category);
    if (it == end)
        return;
    // Closes the gap and keeps the order: removing 9 from 4, 9, 2 leaves 4, 2 and one unused
    // entry. Copying forward is allowed here because the target starts before the source. Only the
    // first match is removed.
    std::copy(it + 1, end, it);
    m_NumCategories = UsedCount() - 1;
    m_CategoryNumbers[static_cast<std::size_t>(m_NumCategories)] = kUnused;
}

int CPMRScreenSelectPackages::GetFreeCategoryNumber() const
{
    // Finds the lowest free number: with 0, 1 and 3 in use it returns 2. The number is not
    // reserved until AddCategoryNumber stores it.
    for (int n = 0; n < kMaxCategories; ++n) {
        if (!IsCategoryNumberUsed(n))
            return n;
    }
    return kUnused;
}

bool CPMRScreenSelectPackages::IsCategoryNumberUsed(int category) const
{
    // Only the used front part is searched, so the filler entries behind it are not taken for
    // categories.
    const auto end = m_CategoryNumbers.begin() + UsedCount();
    return std::find(m_CategoryNumbers.begin(), end, category) != end;
}

int CPMRScreenSelectPackages::ResetCategoryNumbers()
{
    m_CategoryNumbers.fill(kUnused);
    m_NumCategories = 0;
    return kUnused;
}

void CPMRScreenSelectPackages::SetDescriptionText(std::string_view text)
{
    auto *description = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kDescriptionId);
    // An unchanged text returns early and so causes no repaint.
    if (!description || description->GetText() == text)
        return;
    description->SetText(text);
    if (m_pScreenWnd && m_pScreenWnd->IsWindow())
        m_pScreenWnd->InvalidateRect(description->GetDisplayRect({0, 0}), true);
}

int CPMRScreenSelectPackages::UsedCount() const
{
    // The count can come straight from a document, so it is bounded here: -3 counts as 0 and 500
    // as 128. Callers use the result as an array limit.
    return std::clamp<std::int32_t>(m_NumCategories, 0, kMaxCategories);
}

void CPMRScreenSelectPackages::KeepValidCategories(const std::vector<std::int32_t> &entries)
{
    // Clears the table first, so the entries passed in must not refer to it.
    ResetCategoryNumbers();
    for (std::int32_t entry : entries) {
        // Accepted numbers move up to the front in their order: 5, 200, 7 becomes 5, 7 with a
        // count of 2. Duplicates are kept, and anything after the table is full is dropped.
        if (entry >= 0 && entry < kMaxCategories && m_NumCategories < kMaxCategories)
            m_CategoryNumbers[static_cast<std::size_t>(m_NumCategories++)] = entry;
    }
}
