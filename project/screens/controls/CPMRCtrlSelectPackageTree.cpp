/*
 * Shows a tree of categories and packages as a child window of a screen and keeps the category
 * numbers the control uses. CreateWnd attaches the control to its screen, makes the window and
 * hands the screen's node tree to FillTree, which turns each node into a display copy owned by its
 * window item. Texts come from the screen's language tables for categories and from the project's
 * packages for packages. Check-state images are worked out from the bottom up while the tree is
 * filled, so a parent is finished only after its children. Later edits go through UpdateCategory,
 * which needs a live window, and RefreshTree then brings them onto the screen.
 */
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/packages/PackageTreeSource.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kScreenSelectPackages = 145;

// Tree-view styles of the package tree window.
constexpr std::uint32_t TVS_HASBUTTONS = 0x0001;
constexpr std::uint32_t TVS_HASLINES = 0x0002;
constexpr std::uint32_t TVS_LINESATROOT = 0x0004;
constexpr std::uint32_t TVS_DISABLEDRAGDROP = 0x0010;
constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x0020;

// The package-selection screen and the custom screens hold package trees.
bool hasPackageTrees(const CPMRCtrlBase &control)
{
    const CPMRScreenBase *screen = control.GetScreen();
    return control.IsOnCustomScreen() || (screen && screen->m_Type == kScreenSelectPackages);
}

// The enabled (1 to 3) or disabled (4 to 6) variant of a check-state image.
int imageVariant(int image, bool enabled)
{
    // Images 1 to 3 and 4 to 6 are the same states 3 apart, so 5 becomes 2 when enabled and 2
    // becomes 5 when disabled; an image already in the right half stays as it is.
    if (enabled)
        return image > 3 ? image - 3 : image;
    return image <= 3 ? image + 3 : image;
}

std::string formatId(const char *format, int first)
{
    char text[64];
    std::snprintf(text, sizeof text, format, first);
    return text;
}

std::string formatId(const char *format, int first, int second)
{
    char text[80];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

} // namespace

const pm::ArchiveClass &CPMRCtrlSelectPackageTree::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlSelectPackageTree>("CPMRCtrlSelectPackageTree");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlSelectPackageTree = (CPMRCtrlSelectPackageTree::archiveClass(), true);

CPMRCtrlSelectPackageTree::CPMRCtrlSelectPackageTree()
{
    m_Type = 8;
}

// Members are destroyed in reverse order of declaration, which would take m_Font before the window
// that uses it, so both are released together here first.
CPMRCtrlSelectPackageTree::~CPMRCtrlSelectPackageTree()
{
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlSelectPackageTree::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        ar.writeCount(m_CtrlIDList.size());
        for (std::int32_t number : m_CtrlIDList)
            ar << number;
        return;
    }
    m_CtrlIDList.clear();
    // The element size goes along with the count request. The loop also stops at the first archive
    // failure, so a cut-off record leaves just the numbers read before it.
    const std::uint64_t count = ar.readCount(sizeof(std::int32_t));
    for (std::uint64_t i = 0; i < count && ar.ok(); ++i) {
        std::int32_t number = 0;
        ar >> number;
        if (ar.ok())
            m_CtrlIDList.push_back(number);
    }
}

bool CPMRCtrlSelectPackageTree::LoadXml(CXmlDocument &doc)
{
    // The base part leaves the cursor inside the control's element, which is why the last
    // LeaveElement below runs whether or not a list was found.
    const bool found = CPMRCtrlBase::LoadXml(doc);
    m_CtrlIDList.clear();
    // The base part has already searched these children, so the search starts again from the first
    // one. The list element and its entries share one name and differ only in depth.
    doc.RewindChildren();
    if (doc.FindNextChildElement("CtrlIDList")) {
        doc.EnterElement();
        while (doc.FindNextChildElement("CtrlIDList"))
            m_CtrlIDList.push_back(pm::crtAtoi(doc.GetChildText()));
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return found;
}

bool CPMRCtrlSelectPackageTree::SaveXml(CXmlDocument &doc, bool withRect) const
{
    // The base part leaves the control's element open for the list; the last LeaveElement closes
    // it. An empty list writes nothing, and LoadXml reads that back as empty because it clears the
    // list first.
    CPMRCtrlBase::SaveXml(doc, withRect);
    if (!m_CtrlIDList.empty()) {
        doc.AddElementEx("CtrlIDList", {}, CXmlDocument::AddAsChild);
        doc.EnterElement();
        for (std::int32_t number : m_CtrlIDList)
            doc.AddChildElementInt("CtrlIDList", number);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlSelectPackageTree::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                          pm::Point offset, pm::Point origin)
{
    // Attaching comes first because the check below asks for the control's screen.
    AttachToScreen(screen, offset);
    if (!hasPackageTrees(*this) || !parent)
        return false;
    m_pParentWnd = parent;
    pm::WindowCreateParams params;
    params.style = pm::WS_CHILD | pm::WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES
                   | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;
    // The first callback makes the window object, the next sets custom colours when the style has
    // them, and the last sets up font, theme and contents.
    return CreateOwnWindow(
        m_pWnd, m_Font, *screen,
        [] { return pm::screenWindowFactory().CreatePackageTreeWindow(); }, params, parent,
        GetDisplayRect(origin),
        [](pm::PackageTreeWindow &window, const CStyleData &style) {
            if (style.m_CstClrs)
                window.SetColours(style.m_colors[CStyleData::CBG],
                                  style.m_colors[CStyleData::CTEXT]);
        },
        [this](pm::PackageTreeWindow &window, const CStyleData &style) {
            window.SetFont(m_Font.logFont(), true);
            window.SetFollowTheme(style.m_CstClrs == 0);
            if (window.HasBackgroundBrush())
                window.SetBackgroundBrush(window.GetBackgroundColour());
            if (!m_Enabled)
                window.EnableWindow(false);
            // FillTree works on m_pWnd and does nothing without a live window, so the window must
            // already be stored there when this callback runs. The item 0 as parent puts the nodes
            // at the top level.
            if (CBWTreeNode *root = GetPackageTree()) {
                FillTree(0, root);
                window.SelectItem(window.GetRootItem());
            }
        });
}

void CPMRCtrlSelectPackageTree::DestroyWnd()
{
    // The window's items own the display copies; they go with it.
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlSelectPackageTree::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

void CPMRCtrlSelectPackageTree::RemoveMessages(CPMRScreenBase *screen)
{
    // The list itself is kept; only the messages go. The ids depend on the screen the control is
    // attached to and on its item number, so both must still be valid here.
    CPMRCtrlBase::RemoveMessages(screen);
    if (!screen)
        return;
    for (std::int32_t number : m_CtrlIDList) {
        screen->RemoveMessageFromAllLanguages(GetCategoryNameId(number));
        screen->RemoveMessageFromAllLanguages(GetCategoryDescriptionId(number));
    }
}

std::string CPMRCtrlSelectPackageTree::GetCategoryNameId(int category) const
{
    // Ids count from 1 while category numbers count from 0: category 0 gives
    // "IDS_CTRL_CATEGORY_NAME_001", or "IDS_CTRL_CATEGORY_NAME_04_001" for item number 4 on a
    // custom screen. The item number keeps several trees on one screen apart.
    if (IsOnCustomScreen())
        return formatId("IDS_CTRL_CATEGORY_NAME_%02d_%.3d", GetItemNumber(), category + 1);
    return formatId("IDS_CTRL_CATEGORY_NAME_%.3d", category + 1);
}

std::string CPMRCtrlSelectPackageTree::GetCategoryDescriptionId(int category) const
{
    if (IsOnCustomScreen())
        return formatId("IDS_CTRL_CATEGORY_DESCRIPTION_%02d_%.3d", GetItemNumber(), category + 1);
    return formatId("IDS_CTRL_CATEGORY_DESCRIPTION_%.3d", category + 1);
}

CBWTreeNode *CPMRCtrlSelectPackageTree::GetPackageTree() const
{
    if (!hasPackageTrees(*this))
        return nullptr;
    // The cast gives null both for no screen and for a screen that does not supply package trees.
    // The control's id picks its own tree among several.
    const auto *source = dynamic_cast<const pm::PackageTreeSource *>(m_Screen);
    return source ? source->PackageTreeForControl(m_ID) : nullptr;
}

const pm::ScreenFont &CPMRCtrlSelectPackageTree::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

int CPMRCtrlSelectPackageTree::GetFreeCategoryNumber() const
{
    // Gives the smallest unused number from 0 up: 0 for an empty list, 2 for {0, 1, 3}. The number
    // is not reserved, so a second call gives the same one until AddCategoryNumber has stored it.
    for (int number = 0;; ++number) {
        if (std::find(m_CtrlIDList.begin(), m_CtrlIDList.end(), number) == m_CtrlIDList.end())
            return number;
    }
}

int CPMRCtrlSelectPackageTree::AddCategoryNumber(int category)
{
    const auto it = std::find(m_CtrlIDList.begin(), m_CtrlIDList.end(), category);
    if (it != m_CtrlIDList.end())
        return static_cast<int>(it - m_CtrlIDList.begin());
    m_CtrlIDList.push_back(category);
    return static_cast<int>(m_CtrlIDList.size()) - 1;
}

void CPMRCtrlSelectPackageTree::RemoveCategoryNumber(int category)
{
    // Removes the first match only and does nothing when there is none. Positions returned earlier
    // by AddCategoryNumber shift down for the entries behind it.
    const auto it = std::find(m_CtrlIDList.begin(), m_CtrlIDList.end(), category);
    if (it != m_CtrlIDList.end())
        m_CtrlIDList.erase(it);
}

void CPMRCtrlSelectPackageTree::CopyCategoryNumbersTo(std::vector<std::int32_t> &list,
                                                      bool clearFirst) const
{
    if (clearFirst)
        list.clear();
    // Appends without looking for duplicates, so lists of several controls can be gathered by
    // passing false for clearFirst.
    list.insert(list.end(), m_CtrlIDList.begin(), m_CtrlIDList.end());
}

void CPMRCtrlSelectPackageTree::SetCategoryNumbers(const std::vector<std::int32_t> &list)
{
    if (&list != &m_CtrlIDList)
        m_CtrlIDList = list;
}

std::unique_ptr<CPackageTreeData>
CPMRCtrlSelectPackageTree::MakeDisplayCopy(const CBWTreeNode &node, bool &skip) const
{
    // There are three outcomes: a copy, null with skip set (leave out this node), and null without
    // skip (end the level). The caller must have checked that the node has data and that there is
    // a screen.
    skip = false;
    const CPackageTreeData &stored = *node.GetData();
    auto copy = std::make_unique<CPackageTreeData>();
    copy->type = stored.type;
    if (stored.type == 0) {
        const CStaticLanguageManager &texts = m_Screen->m_LanguageManager;
        copy->Name = m_Screen->ExpandDesignVariables(
            texts.GetMessage(GetCategoryNameId(stored.nCtrlID)));
        copy->Description = texts.GetMessage(GetCategoryDescriptionId(stored.nCtrlID));
        // The display key is offset from the stored number, so category 4 is shown as 1104.
        // FindCategory expects this key, and UpdateCategory subtracts the offset again.
        copy->nCtrlID = stored.nCtrlID + kCategoryKeyBase;
        copy->Install = stored.Install;
        copy->Enabled = stored.Enabled;
        copy->Expanded = stored.Expanded;
    } else if (stored.type == 1) {
        copy->CtrlID = stored.CtrlID;
        const CPMRLanguageFile *language = m_Screen->m_LanguageManager.GetSelectedLanguage();
        // Without a language the level stops; the copy goes with it.
        if (!language)
            return nullptr;
        pm::PackageView *package = nullptr;
        // The first package with the wanted id is taken, and empty entries in the project's list
        // are passed over.
        for (pm::PackageView *candidate : pm::screenProjectServices().Packages()) {
            if (candidate && candidate->GetID() == copy->CtrlID) {
                package = candidate;
                break;
            }
        }
        if (!package) {
            skip = true;
            return nullptr;
        }
        CStaticLanguageManager &packageTexts = package->GetLanguageManager();
        // The package's own table must be switched to the screen's language before its texts are
        // read below. The selection stays changed in the package afterwards.
        packageTexts.SelectLanguage(language->m_map.m_primary, language->m_map.m_secondary);
        // For a package these flags come from the package itself, not from the stored node as they
        // do for a category.
        copy->Install = package->GetInstall();
        copy->Enabled = package->GetEnabled();
        copy->Description =
            m_Screen->ExpandDesignVariables(packageTexts.GetMessage("IDS_PACKAGE_DESCRIPTION"));
        copy->Name = m_Screen->ExpandDesignVariables(packageTexts.GetMessage("IDS_PACKAGE_NAME"));
        copy->pPackage = package;
        copy->PackageSize = package->GetSize();
    }
    return copy;
}

void CPMRCtrlSelectPackageTree::FinishItem(pm::TreeItem item, CPackageTreeData &copy,
                                           bool sharesOneState)
{
    const bool enabled = copy.Enabled != 0;
    int image;
    // Mixed states give the partly checked image. Otherwise the shared state is taken in the
    // variant of this item's own Enabled flag: an enabled item over a child with image 5 gets 2.
    if (!sharesOneState) {
        image = enabled ? 3 : 6;
    } else {
        const pm::TreeItem child = m_pWnd->GetChildItem(item);
        image = imageVariant(m_pWnd->GetStateImage(child ? child : item), enabled);
    }
    m_pWnd->SetStateImage(item, image);
    copy.StateImage = image;
    // Expansion has to wait until the children are in, which holds because FillTree finishes an
    // item after its level has ended.
    if (copy.Expanded)
        m_pWnd->Expand(item);
}

void CPMRCtrlSelectPackageTree::FillTree(pm::TreeItem parent, CBWTreeNode *node)
{
    if (!m_Screen || !LiveWindow(m_pWnd))
        return;
    // Whether an item and everything below it share one check state (the
    // disabled images counting as the enabled ones) is gathered as each level
    // is filled, so every item is looked at once, however deep the tree.
    struct SubtreeState
    {
        bool any = false;
        bool uniform = true;
        int state = 0;
        void add(bool allSame, int image)
        {
            // Disabled images are brought down to 1 to 3, so 2 and 5 agree while 2 and 1 do not.
            // The first image added sets the state that later ones are compared with.
            const int normal = image > 3 ? image - 3 : image;
            uniform = uniform && allSame && (!any || normal == state);
            state = any ? state : normal;
            any = true;
        }
    };
    // One entry per level being filled: the item the level hangs below, the
    // next node of the level and what the level's finished items hold. Levels
    // below the first finish their parent item when they end, so neither long
    // levels nor deep trees use the call stack.
    struct Level
    {
        pm::TreeItem parent;
        CBWTreeNode *next;
        SubtreeState below;
    };
    // The item finished with what lies below it; gives what it adds to its level.
    const auto finish = [this](pm::TreeItem item, const SubtreeState &below) {
        // The item's own first image counts along with those below it: an item at 2 over children
        // 2 and 5 stays 2, but over children 2 and 1 it becomes 3.
        SubtreeState own;
        own.add(true, m_pWnd->GetStateImage(item));
        if (below.any)
            own.add(below.uniform, below.state);
        if (CPackageTreeData *data = m_pWnd->GetItemData(item))
            FinishItem(item, *data, own.uniform);
        // FinishItem may have changed the image, so it is read again before the result is passed
        // up to the level above.
        SubtreeState whole;
        whole.add(true, m_pWnd->GetStateImage(item));
        if (below.any)
            whole.add(below.uniform, below.state);
        return whole;
    };
    std::vector<Level> levels{{parent, node, {}}};
    while (!levels.empty()) {
        Level &level = levels.back();
        CBWTreeNode *current = level.next;
        bool skip = false;
        std::unique_ptr<CPackageTreeData> copy;
        if (current && current->GetData())
            copy = MakeDisplayCopy(*current, skip);
        if (!copy && !skip) {
            // The level ends here: at its last node, at a node without data,
            // or at a package while no language is selected.
            const pm::TreeItem finished = level.parent;
            // Both values are copied out because popping destroys the entry that `level` refers
            // to. When the first level ends, nothing is left on the stack and the caller's parent
            // item is not touched.
            const SubtreeState below = level.below;
            levels.pop_back();
            if (!levels.empty()) {
                const SubtreeState whole = finish(finished, below);
                levels.back().below.add(whole.uniform, whole.state);
            }
            continue;
        }
        // The level moves on before anything else can happen to this node, so a skipped node or a
        // failed insertion drops it with its children while its siblings still follow.
        level.next = current->GetNextSibling();
        if (skip)
            continue;

        const int image = copy->Enabled ? (copy->Install ? 2 : 1) : (copy->Install ? 5 : 4);
        // The name is copied first because the insertion below takes the display copy away; from
        // then on it is reached through the window's item data.
        const std::string text = copy->Name;
        const pm::TreeItem item = m_pWnd->InsertItem(level.parent, text, std::move(copy));
        if (!item)
            continue;
        CPackageTreeData *data = m_pWnd->GetItemData(item);
        // This first image must be in place before the item is finished, since finishing reads it
        // back as the item's own state.
        m_pWnd->SetStateImage(item, image);
        if (data)
            data->StateImage = image;
        if (current->GetFirstChild()) {
            // `level` is not used after this: the push may move it.
            levels.push_back({item, current->GetFirstChild(), {}});
        } else {
            // An item without children has only its own state, so it is finished at once.
            const SubtreeState whole = finish(item, {});
            level.below.add(whole.uniform, whole.state);
        }
    }
}

CPackageTreeData *CPMRCtrlSelectPackageTree::FindItemData(pm::TreeItem start, int type,
                                                          int categoryKey,
                                                          std::string_view packageId,
                                                          pm::TreeItem &item) const
{
    item = 0;
    pm::PackageTreeWindow *window = LiveWindow(m_pWnd);
    if (!window || !start)
        return nullptr;
    // The search order is the reverse of a pre-order that takes the later
    // siblings before the children; the last match of that walk wins.
    CPackageTreeData *found = nullptr;
    // The sibling is pushed after the child and so is visited first. For A with child A1 and
    // sibling B the walk is A, B, A1, and a match in A1 replaces one in B or A. The walk cannot
    // stop at the first match for this reason.
    std::vector<pm::TreeItem> pending{start};
    while (!pending.empty()) {
        const pm::TreeItem current = pending.back();
        pending.pop_back();
        CPackageTreeData *data = window->GetItemData(current);
        if (data && data->type == type
            && ((type == 0 && data->nCtrlID == categoryKey)
                || (type == 1 && data->CtrlID == packageId))) {
            found = data;
            item = current;
        }
        if (const pm::TreeItem child = window->GetChildItem(current))
            pending.push_back(child);
        if (const pm::TreeItem next = window->GetNextSiblingItem(current))
            pending.push_back(next);
    }
    return found;
}

CPackageTreeData *CPMRCtrlSelectPackageTree::FindCategory(int key) const
{
    pm::PackageTreeWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return nullptr;
    pm::TreeItem item = 0;
    return FindItemData(window->GetRootItem(), 0, key, {}, item);
}

bool CPMRCtrlSelectPackageTree::UpdateCategory(int key, CPackageTreeData &data)
{
    CPackageTreeData *shown = FindCategory(key);
    if (!shown)
        return false;
    shown->Description = data.Description;
    shown->Name = data.Name;
    if (m_Screen) {
        // The message ids come from the number in `data`, not from `key`, so `data` must carry a
        // display key too: 1104 gives category 4, whose ids end in 005.
        const int category = data.nCtrlID - kCategoryKeyBase;
        m_Screen->m_LanguageManager.SetMessage(GetCategoryNameId(category), data.Name);
        m_Screen->m_LanguageManager.SetMessage(GetCategoryDescriptionId(category),
                                               data.Description);
    }
    // The state is kept and only the enabled half changes: image 2 with Enabled at 0 becomes 5.
    // The display copy then takes the same image, and RefreshTree is the step that has the window
    // refresh.
    data.StateImage = imageVariant(data.StateImage, data.Enabled != 0);
    shown->StateImage = data.StateImage;
    shown->Enabled = data.Enabled;
    shown->Expanded = data.Expanded;
    return true;
}

void CPMRCtrlSelectPackageTree::RefreshTree()
{
    pm::PackageTreeWindow *window = LiveWindow(m_pWnd);
    if (!m_Screen || !window)
        return;
    window->RefreshFromRoot();
    // The parent is not owned and may be gone, so it is checked before it redraws the area the
    // tree covers.
    if (m_pParentWnd && m_pParentWnd->IsWindow())
        m_pParentWnd->RedrawRect(window->GetWindowRect());
}
