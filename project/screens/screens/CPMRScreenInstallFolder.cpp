/*
 * Asks for the installation folder with an instruction text, a labelled path field, a browse
 * button and two disk-space lines. A reset creates the six controls with their messages, and
 * CreateScreen later hands over to layOut, which looks them up by id, refreshes their texts and
 * stacks them in one column. The variable that receives the folder is held by the screen, stored
 * in both archive and XML, and copied to the field. When the column is too high for the control
 * area, the gaps and text heights are fitted before the rectangles are assigned.
 */
#include "project/screens/screens/CPMRScreenInstallFolder.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/drawing/CScreenCrtrMeasure.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

constexpr const char *kFolderTopMessage = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char *kLabelMessage = "IDS_CTRL_STATICTEXT_LABEL_01";
constexpr const char *kFolderMessage = "IDS_CTRL_EDIT_FOLDER";
constexpr const char *kBrowseMessage = "IDS_CTRL_BUTTON_BROWSE";
constexpr const char *kRequiredMessage = "IDS_CTRL_STATICTEXT_SPACEREQUIRED";
constexpr const char *kAvailableMessage = "IDS_CTRL_STATICTEXT_SPACEAVAILABLE";

} // namespace

const pm::ArchiveClass &CPMRScreenInstallFolder::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenInstallFolder>("CPMRScreenInstallFolder",
                                                       CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenInstallFolder = (CPMRScreenInstallFolder::archiveClass(), true);

CPMRScreenInstallFolder::CPMRScreenInstallFolder()
{
    CPMRScreenInstallFolder::ResetToDefaults();
}

CPMRScreenInstallFolder::~CPMRScreenInstallFolder() = default;

void CPMRScreenInstallFolder::Serialize(pm::Archive &ar)
{
    // The base part, the version and the variable keep this order in both directions, because the
    // archive is read back in the sequence it was written.
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_Variable;
    else
        ar >> m_Variable;
}

void CPMRScreenInstallFolder::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    // Has to be set before the edit field is built, which copies it below.
    m_Variable = "%AppFolder%";
    m_pScreenWnd = nullptr;
    // The instructions show ampersands as typed.
    pm::AppendStaticText(*this, kTopTextId, kFolderTopMessage, 1, 0).m_bPrefix = 0;
    pm::AppendStaticText(*this, kLabelId, kLabelMessage, 2, 0);

    auto edit = std::make_unique<CPMRCtrlEditField>();
    edit->m_ID = kFolderEditId;
    edit->m_TabOrder = 3;
    edit->m_TextAlign = 0;
    edit->m_VertScroll = 0;
    edit->m_HorizScroll = 0;
    edit->m_RTLReadingOrder = 0;
    edit->m_Style = 0;
    edit->m_Mode = 0;
    edit->m_Mask.clear();
    edit->m_MaskPlaceholder.clear();
    edit->m_MaskReturnMode = 1;
    edit->m_ReadOnly = 0;
    edit->m_Variable = m_Variable;
    edit->SetText(pm::ScreenMessageText(*this, kFolderMessage));
    m_Controls.push_back(std::move(edit));

    auto browse = std::make_unique<CPMRCtrlButton>();
    browse->m_ID = kBrowseButtonId;
    browse->m_TabOrder = 4;
    browse->m_FTButton = 0;
    browse->SetText(pm::ScreenMessageText(*this, kBrowseMessage));
    m_Controls.push_back(std::move(browse));

    pm::AppendStaticText(*this, kSpaceRequiredId, kRequiredMessage, 5, 0);
    pm::AppendStaticText(*this, kSpaceAvailableId, kAvailableMessage, 6, 0);
}

void CPMRScreenInstallFolder::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    // The default instructions tell the user to click Change, so this caption and that text should
    // be altered together.
    SetMessageInList(list, kBrowseMessage, "Change...");
    SetMessageInList(list, kFolderMessage, "%AppFolder%");
    SetMessageInList(list, kFolderTopMessage,
                     "The software will be installed in the folder listed below. To select a "
                     "different location, either type in a new path, or click Change to browse "
                     "for an existing folder.");
    SetMessageInList(list, kLabelMessage, "Install %ProductName% to:");
    SetMessageInList(list, kRequiredMessage, "Space required: %SpaceRequired%");
    SetMessageInList(list, kAvailableMessage,
                     "Space available on selected drive: %SpaceAvailable%");
}

bool CPMRScreenInstallFolder::LoadTypeXml(CXmlDocument &doc)
{
    // Only the screen's own copy is updated here; the edit field receives the name at the next
    // layOut.
    ReadXmlString(doc, "Variable", m_Variable);
    return true;
}

bool CPMRScreenInstallFolder::SaveTypeXml(CXmlDocument &doc) const
{
    WriteXmlString(doc, "Variable", m_Variable);
    return true;
}

void CPMRScreenInstallFolder::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                           pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent)
        return;
    // layOut measures its texts with this window, so it is stored first. Without a parent only the
    // base layout has been done.
    m_pScreenWnd = parent;
    layOut();
}

// Works on the six controls together: if one cannot be found, nothing is changed. The steps depend
// on each other, as texts decide heights, heights decide the fitting, and the fitted column gives
// the positions.
void CPMRScreenInstallFolder::layOut()
{
    auto *top = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kTopTextId);
    auto *label = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kLabelId);
    auto *required = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kSpaceRequiredId);
    auto *available = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kSpaceAvailableId);
    auto *edit = pm::FindScreenControl<CPMRCtrlEditField>(*this, kFolderEditId);
    auto *browse = pm::FindScreenControl<CPMRCtrlButton>(*this, kBrowseButtonId);
    if (!top || !label || !required || !available || !edit || !browse)
        return;
    // Repeated at each layout because m_Variable may have been loaded since the field was created.
    edit->m_Variable = m_Variable;
    top->m_bPrefix = 0;

    auto message = [this](const char *id) { return pm::ScreenMessageText(*this, id); };
    // The texts go in before anything is measured, since the heights and the button's width follow
    // from them.
    browse->SetText(message(kBrowseMessage));
    edit->SetText(message(kFolderMessage));
    top->SetText(message(kFolderTopMessage));
    label->SetText(message(kLabelMessage));
    required->SetText(message(kRequiredMessage));
    available->SetText(message(kAvailableMessage));

    pm::ScreenWindow *window = m_pScreenWnd;
    const pm::Rect b = m_ControlArea;
    const int cy = pm::GetSystemMetrics(pm::SM_CYBORDER);
    auto heightOf = [&](CPMRCtrlStaticText &text) {
        return pm::MeasureStaticText(*this, window, text, b);
    };

    // A space line not shown takes no room: the first one shown stands 45
    // pixels below the edit field.
    const bool requiredShown = required->m_Visible != 0;
    const bool availableShown = available->m_Visible != 0;
    pm::FolderColumn column;
    // References into the column, so that heights shrunk in the fitting step below are the ones
    // Tops computes with.
    int &hT = column.heights[pm::FolderColumn::kTop];
    int &hL = column.heights[pm::FolderColumn::kLabel];
    int &hE = column.heights[pm::FolderColumn::kField];
    int &hS = column.heights[pm::FolderColumn::kFirstBelow];
    int &hA = column.heights[pm::FolderColumn::kSecondBelow];
    hT = heightOf(*top);
    hL = heightOf(*label);
    hE = pm::FolderFieldHeight(window, edit->GetFont(this), b);
    hS = requiredShown ? heightOf(*required) : 0;
    hA = availableShown ? heightOf(*available) : 0;
    column.gaps = {30, 5, requiredShown ? 45 : 0,
                   availableShown ? (requiredShown ? 10 : 45) : 0};

    // The browse button stands at the right of the edit field, a border
    // higher and two borders taller.
    int editRight = b.right;
    // Stays an empty rectangle at the right edge when the button is hidden, and the field then
    // spans the full width.
    pm::Rect n{b.right, 0, b.right, 0};
    int buttonRaise = 0;
    if (browse->m_Visible) {
        pm::Rect textRect = b;
        CScreenCrtrMeasure().CalcTextRect(window, browse->GetFont(this).logFont(), textRect,
                                          browse->GetText(), 0);
        // At least as wide as it is tall. A text 50 wide with 1-pixel borders and a field height
        // of 23 gives 72; in an area from 0 to 400 the button starts at 328 and the field ends at
        // 323.
        const int width = std::max(textRect.width() + 2 * cy + 20, hE + 2 * cy);
        // Never left of the middle of the control area.
        const int middle = b.right - b.width() / 2;
        n = {std::max(b.right - width, middle), 0, b.right, hE + 2 * cy};
        editRight = n.left - 5;
        buttonRaise = cy;
    }

    const bool fitted = pm::FitFolderColumn(
        column, b.height(), 5, {30, 5, 45, 10}, [&](int avail) {
            // The field's height is not part of the sum, as only texts are shrunk here. The chain
            // tries the top text first, then the label and the two space lines, and stops at the
            // first call that returns true.
            auto textsFit = [&] { return hT + hL + hS + hA <= avail; };
            pm::ShrinkTextHeight(hT, 0.60, avail, textsFit)
                || pm::ShrinkTextHeight(hL, 0.13, avail, textsFit)
                || pm::ShrinkTextHeight(hS, 0.13, avail, textsFit)
                || pm::ShrinkTextHeight(hA, 0.13, avail, textsFit);
        });
    const auto y = column.Tops(b.top);
    top->m_Rect = {b.left, y[0], b.right, y[0] + hT};
    label->m_Rect = {b.left, y[1], b.right, y[1] + hL};
    edit->m_Rect = {b.left, y[2], editRight, y[2] + hE};
    // In a fitted column the button keeps its height at the edit field's top.
    const int buttonHeight = n.height();
    n.top = y[2] - (fitted ? 0 : buttonRaise);
    n.bottom = n.top + buttonHeight;
    browse->m_Rect = n;
    // A space line that is not shown has height 0 and so gets an empty rectangle.
    required->m_Rect = {b.left, y[3], b.right, y[3] + hS};
    available->m_Rect = {b.left, y[4], b.right, y[4] + hA};
}
