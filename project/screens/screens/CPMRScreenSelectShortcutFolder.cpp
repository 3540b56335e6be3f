/*
 * Builds and lays out a screen that asks for a shortcut folder name. ResetToDefaults creates the
 * five controls under fixed ids; layOut later finds them by those ids, refreshes their texts and
 * stacks them in m_ControlArea. CreateScreen runs the base first, stores the parent window and
 * then calls layOut, which measures text through that window. The texts are looked up by the
 * message ids below, for which GetDefaultMessages gives the default wording. The archive and XML
 * methods handle m_NameVariable on top of what the base form holds.
 */
#include "project/screens/screens/CPMRScreenSelectShortcutFolder.h"

#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char *kShortcutTopMessage = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char *kLabelMessage = "IDS_CTRL_STATICTEXT_LABEL_01";
constexpr const char *kPerUserMessage = "IDS_CTRL_RADIOBTN_PERUSER";
constexpr const char *kAllUsersMessage = "IDS_CTRL_RADIOBTN_ALLUSERS";
constexpr const char *kComboMessage = "IDS_CTRL_COMBOBOX_SHORTCUTFOLDERS";

} // namespace

// The base's archive class is an argument of the call, so it is obtained before this class's own,
// whichever source file initialises its statics first.
const pm::ArchiveClass &CPMRScreenSelectShortcutFolder::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenSelectShortcutFolder>(
        "CPMRScreenSelectShortcutFolder", CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenSelectShortcutFolder = (CPMRScreenSelectShortcutFolder::archiveClass(), true);

CPMRScreenSelectShortcutFolder::CPMRScreenSelectShortcutFolder()
{
    // During construction a virtual call would get no further than this class, so the qualified
    // name states what runs. A class derived from this one has to apply its own defaults itself.
    CPMRScreenSelectShortcutFolder::ResetToDefaults();
}

CPMRScreenSelectShortcutFolder::~CPMRScreenSelectShortcutFolder() = default;

void CPMRScreenSelectShortcutFolder::Serialize(pm::Archive &ar)
{
    // Reading and writing follow one order: base form, record version, variable name. A field
    // added to one branch needs its partner at the same place in the other, or what follows is
    // read from the wrong position.
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_NameVariable;
    else
        ar >> m_NameVariable;
}

void CPMRScreenSelectShortcutFolder::ResetToDefaults()
{
    // The base goes first, so the values set below are the ones that remain.
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    m_NameVariable = "%AppShortcutFolderName%";
    m_pScreenWnd = nullptr;
    auto message = [this](const char *id) { return pm::ScreenMessageText(*this, id); };
    // The instructions show ampersands as typed.
    pm::AppendStaticText(*this, kTopTextId, kShortcutTopMessage, 1, 0).m_bPrefix = 0;
    pm::AppendStaticText(*this, kLabelId, kLabelMessage, 2, 0);

    auto combo = std::make_unique<CPMRCtrlComboBox>();
    combo->m_ID = kComboId;
    combo->m_TabOrder = 3;
    combo->m_ShowShortcutFolders = 1;
    // Shortcuts for the current user when the project has no user profiles.
    combo->m_PerUser = IsUserProfileOff();
    combo->SetText(message(kComboMessage));
    m_Controls.push_back(std::move(combo));

    // Both buttons get the same id range, 600 to 601, which makes them one group; only the
    // per-user button, whose id equals the start, is marked as the group's first.
    pm::AppendRadioButton(*this, kPerUserId, kPerUserMessage, 35, kPerUserId, kAllUsersId);
    pm::AppendRadioButton(*this, kAllUsersId, kAllUsersMessage, 40, kPerUserId, kAllUsersId);
}

void CPMRScreenSelectShortcutFolder::OnCtrlMessage(CScreenCtrlMsg *message)
{
    if (message)
        CPMRScreenNavigateBtnsBase::OnCtrlMessage(message);
}

void CPMRScreenSelectShortcutFolder::GetDefaultMessages(CPMRMessageIDList &list) const
{
    // The ids have to match those that ResetToDefaults and layOut look up, as a message the
    // language lacks is shown as its bare id.
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, kShortcutTopMessage,
                     "The shortcut icons will be created in the folder indicated below. If you "
                     "don't want to use the default folder, you can either type a new name, or "
                     "select an existing folder from the list.");
    SetMessageInList(list, kLabelMessage, "Shortcut Folder:");
    SetMessageInList(list, kPerUserMessage, "Install shortcuts for current user only");
    SetMessageInList(list, kAllUsersMessage, "Make shortcuts available to all users");
    SetMessageInList(list, kComboMessage, "%AppShortcutFolderName%");
}

bool CPMRScreenSelectShortcutFolder::LoadTypeXml(CXmlDocument &doc)
{
    ReadXmlString(doc, "NameVariable", m_NameVariable);
    // Success is reported whether or not the document held the element.
    return true;
}

bool CPMRScreenSelectShortcutFolder::SaveTypeXml(CXmlDocument &doc) const
{
    WriteXmlString(doc, "NameVariable", m_NameVariable);
    return true;
}

void CPMRScreenSelectShortcutFolder::CreateScreen(pm::ScreenParentWindow *parent,
                                                  bool designMode, pm::Rect rect,
                                                  std::uint32_t extra)
{
    // The base also runs for a null parent; in that case the layout is skipped and m_pScreenWnd
    // keeps its earlier value.
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent)
        return;
    m_pScreenWnd = parent;
    layOut();
}

void CPMRScreenSelectShortcutFolder::layOut()
{
    auto *top = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kTopTextId);
    auto *label = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kLabelId);
    auto *combo = pm::FindScreenControl<CPMRCtrlComboBox>(*this, kComboId);
    if (!top || !label || !combo)
        return;
    auto message = [this](const char *id) { return pm::ScreenMessageText(*this, id); };
    // The combo box is brought up to date before the radio buttons are looked for, so it gets its
    // variable and text even on a screen that lacks them. The positions, however, change only when
    // all five controls are found.
    combo->m_Variable = m_NameVariable;
    combo->m_ShowShortcutFolders = 1;
    combo->m_PerUser = IsUserProfileOff();
    combo->SetText(message(kComboMessage));
    auto *perUser = pm::FindScreenControl<CPMRCtrlRadioButton>(*this, kPerUserId);
    auto *allUsers = pm::FindScreenControl<CPMRCtrlRadioButton>(*this, kAllUsersId);
    if (!perUser || !allUsers)
        return;
    top->m_bPrefix = 0;
    top->SetText(message(kShortcutTopMessage));
    label->SetText(message(kLabelMessage));
    perUser->SetText(message(kPerUserMessage));
    allUsers->SetText(message(kAllUsersMessage));

    pm::ScreenWindow *window = m_pScreenWnd;
    const pm::Rect b = m_ControlArea;
    auto radioHeight = [&](CPMRCtrlRadioButton &radio) {
        // The lower bound of 10 also covers a measurement of -1 from a window without a device
        // context: the result is then 12.
        return std::max(pm::MeasureTextHeight(window, radio.GetFont(this), "|", b), 10) + 2;
    };
    auto radioWidth = [&](CPMRCtrlRadioButton &radio) {
        // The area's width is applied last, so it wins even over the minimum of 10.
        return std::min(std::max(radio.GetIdealSize(window, this).cx, 10), b.width());
    };

    pm::FolderColumn column;
    // These are references into the column, so whatever FitFolderColumn and the shrinking steps do
    // to the heights is what the rectangles at the end use.
    int &hT = column.heights[pm::FolderColumn::kTop];
    int &hL = column.heights[pm::FolderColumn::kLabel];
    int &hC = column.heights[pm::FolderColumn::kField];
    int &hP = column.heights[pm::FolderColumn::kFirstBelow];
    int &hA = column.heights[pm::FolderColumn::kSecondBelow];
    hT = pm::MeasureStaticText(*this, window, *top, b);
    hL = pm::MeasureStaticText(*this, window, *label, b);
    hC = pm::FolderFieldHeight(window, combo->GetFont(this), b);
    hP = radioHeight(*perUser);
    hA = radioHeight(*allUsers);
    const int wP = radioWidth(*perUser);
    const int wA = radioWidth(*allUsers);
    const std::array<int, 4> gaps{30, 5, 45, 5};
    // The gaps must be in place before the fitting, since its first test adds them to the heights.
    // A column that already fits keeps them unchanged.
    column.gaps = gaps;

    // With heights 40, 15, 25, 18 and 18 in an area 150 high, the column needs 116 + 85 = 201. The
    // field leaves avail = 125, the gaps drop to 5 each, and as the heights come to 116 no text
    // has to shrink: the column ends up 136 high.
    pm::FitFolderColumn(column, b.height(), 0, gaps, [&](int avail) {
        auto allFit = [&] { return hT + hL + hC + hP + hA <= avail; };
        auto radiosFit = [&] { return hP + hA + hC + hL + hT < avail - 1; };
        auto lastFits = [&] { return hA + hP + hL + hT <= avail; };
        // The instructions give way first and the label only if that was not enough. With avail at
        // 200 they stop at 80 and 30 pixels.
        if (pm::ShrinkTextHeight(hT, 0.40, avail, allFit)
            || pm::ShrinkTextHeight(hL, 0.15, avail, allFit))
            return;
        // The two radio buttons give way together.
        while (hP > 0.10 * avail && !radiosFit()) {
            --hP;
            --hA;
        }
        // With the first button at its floor, the second may still be taller, for instance in a
        // larger font, and goes on shrinking alone.
        if (!radiosFit())
            pm::ShrinkTextHeight(hA, 0.10, avail, lastFits);
    });
    // Taken after the fitting, as it reads the final heights and gaps. Heights 40, 15, 25, 18, 18
    // with the full gaps give tops 0, 70, 90, 160 and 183 below the area's top. When the field
    // took the whole area, the other pieces get a height of 0.
    const auto y = column.Tops(b.top);
    top->m_Rect = {b.left, y[0], b.right, y[0] + hT};
    label->m_Rect = {b.left, y[1], b.right, y[1] + hL};
    combo->m_Rect = {b.left, y[2], b.right, y[2] + hC};
    perUser->m_Rect = {b.left, y[3], b.left + wP, y[3] + hP};
    allUsers->m_Rect = {b.left, y[4], b.left + wA, y[4] + hA};
}
