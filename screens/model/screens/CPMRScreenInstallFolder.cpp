/*
 * Builds and lays out the screen that asks for the install folder: instructions, a label, an edit
 * field with a browse button, and two disk-space texts. ResetToDefaults creates the controls;
 * layOut finds them again by ID, refreshes their texts and places them in the control area, first
 * at natural size and then squeezed if they do not fit. The screen's variable name is what the
 * archive and the XML keep, and it is copied into the edit field. Layout runs from CreateScreen
 * once a parent window is there to measure text with.
 */
#include "screens/model/screens/CPMRScreenInstallFolder.h"

#include "screens/model/controls/CPMRCtrlButton.h"
#include "screens/model/controls/CPMRCtrlEditField.h"
#include "screens/model/controls/CPMRCtrlStaticText.h"
#include "screens/model/drawing/CScreenCrtrMeasure.h"
#include "screens/model/screens/FixedScreenControls.h"
#include "screens/model/drawing/ScreenSystemMetrics.h"
#include "screens/model/windows/ScreenWindow.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char *kTopMessage = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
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
static const bool registered = (CPMRScreenInstallFolder::archiveClass(), true);

CPMRScreenInstallFolder::CPMRScreenInstallFolder()
{
    CPMRScreenInstallFolder::ResetToDefaults();
}

CPMRScreenInstallFolder::~CPMRScreenInstallFolder() = default;

void CPMRScreenInstallFolder::Serialize(pm::Archive &ar)
{
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    // This class has its own record version after the base's data; storing and loading must keep
    // the same order.
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_Variable;
    else
        ar >> m_Variable;
}

void CPMRScreenInstallFolder::ResetToDefaults()
{
    // The base resets first, so the values set below are the ones that remain.
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    m_Variable = "%AppFolder%";
    m_pScreenWnd = nullptr;
    // The instructions show ampersands as typed.
    pm::AppendStaticText(*this, kTopTextId, kTopMessage, 1, 0).m_bPrefix = 0;
    pm::AppendStaticText(*this, kLabelId, kLabelMessage, 2, 0);

    auto edit = std::make_unique<CPMRCtrlEditField>();
    edit->m_ID = kFolderEditId;
    // Continues the 1 and 2 given to the texts above; the button takes 4 and the space texts 5 and
    // 6.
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
    SetMessageInList(list, kBrowseMessage, "Change...");
    SetMessageInList(list, kFolderMessage, "%AppFolder%");
    SetMessageInList(list, kTopMessage,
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
    // The result is true whether or not the element was there.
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
    // The base is called even without a parent; only the layout is skipped then, since it needs
    // the window.
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent)
        return;
    m_pScreenWnd = parent;
    layOut();
}

void CPMRScreenInstallFolder::layOut()
{
    auto *top = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kTopTextId);
    auto *label = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kLabelId);
    auto *required = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kSpaceRequiredId);
    auto *available = pm::FindScreenControl<CPMRCtrlStaticText>(*this, kSpaceAvailableId);
    auto *edit = pm::FindScreenControl<CPMRCtrlEditField>(*this, kFolderEditId);
    auto *browse = pm::FindScreenControl<CPMRCtrlButton>(*this, kBrowseButtonId);
    // The layout needs all six controls. If one is missing or of another class, the others keep
    // their present texts and rectangles.
    if (!top || !label || !required || !available || !edit || !browse)
        return;
    // Loading an archive or XML sets only the screen's variable, so the edit field's copy is
    // brought up to date here.
    edit->m_Variable = m_Variable;
    top->m_bPrefix = 0;

    auto message = [this](const char *id) { return pm::ScreenMessageText(*this, id); };
    // Texts are set before anything is measured, because the heights and the button's width below
    // depend on them.
    browse->SetText(message(kBrowseMessage));
    edit->SetText(message(kFolderMessage));
    top->SetText(message(kTopMessage));
    label->SetText(message(kLabelMessage));
    required->SetText(message(kRequiredMessage));
    available->SetText(message(kAvailableMessage));

    pm::ScreenWindow *window = m_pScreenWnd;
    const pm::Rect b = m_ControlArea;
    const int areaHeight = b.height();
    const int cy = pm::GetSystemMetrics(pm::SM_CYBORDER);
    auto heightOf = [&](CPMRCtrlStaticText &text) {
        return pm::MeasureStaticText(*this, window, text, b);
    };

    int hT = heightOf(*top);
    int hL = heightOf(*label);
    // One line of text plus both borders and 8 pixels: a text height of 16 with a border of 1
    // gives 26.
    int hE = pm::MeasureTextHeight(window, edit->GetFont(this), "||", b) + 2 * cy + 8;
    const bool requiredShown = required->m_Visible != 0;
    const bool availableShown = available->m_Visible != 0;
    // A hidden space text counts as zero height, so it takes no room in the sums below.
    int hS = requiredShown ? heightOf(*required) : 0;
    int hA = availableShown ? heightOf(*available) : 0;

    // Natural layout, from the top down. With b.top 0, hT 32, hL 16 and hE 26, the instructions
    // take 0 to 32, the label 62 to 78 and the edit field 83 to 109.
    pm::Rect t{b.left, b.top, b.right, b.top + hT};
    pm::Rect l{b.left, t.bottom + 30, b.right, t.bottom + 30 + hL};
    pm::Rect e{b.left, l.bottom + 5, b.right, l.bottom + 5 + hE};
    pm::Rect n;
    if (browse->m_Visible) {
        pm::Rect textRect = b;
        CScreenCrtrMeasure().CalcTextRect(window, browse->GetFont(this).logFont(), textRect,
                                          browse->GetText(), 0);
        // Room for the caption with its padding, but at least as wide as the button is tall, so a
        // short caption does not give a narrow upright button.
        const int width = std::max(textRect.width() + 2 * cy + 20, hE + 2 * cy);
        // Never left of the middle of the control area.
        const int middle = b.right - b.width() / 2;
        // The button reaches one border above and below the edit field and ends at the area's
        // right edge. In an area from 0 to 400, a width of 100 starts it at 300 and ends the edit
        // field at 295; a width of 250 is cut to start at 200.
        n = {std::max(b.right - width, middle), e.top - cy, b.right, e.top - cy + hE + 2 * cy};
        e.right = n.left - 5;
    } else {
        // A hidden button becomes an empty rectangle at the edit field's right end, and the field
        // keeps the full width.
        n = {e.right, e.top, e.right, e.top};
    }
    pm::Rect s = requiredShown ? pm::Rect{b.left, e.bottom + 45, b.right, e.bottom + 45 + hS}
                               : pm::Rect{b.left, e.bottom, b.right, e.bottom};
    // When the first space text is hidden, its rectangle is empty at the edit field's bottom, and
    // the second text takes over the 45 pixel gap instead of standing 10 below nothing.
    const int availableTop = requiredShown ? s.bottom + 10 : s.bottom + 45;
    pm::Rect a = availableShown
                     ? pm::Rect{b.left, availableTop, b.right, availableTop + hA}
                     : pm::Rect{b.left, s.bottom, b.right, s.bottom};

    // At least 5 pixels must stay free at the bottom; otherwise everything is stacked again with
    // smaller gaps or texts.
    if (a.bottom - t.top > areaHeight - 5) {
        // The same gaps as above, from top to bottom: instructions to label, label to edit field,
        // edit field to first space text, and between the space texts.
        std::array<int, 4> gaps{30, 5, 45, 10};
        // What the four texts may share once the edit field and the 5 pixel margin are taken off:
        // an area of 200 with a field of 26 leaves 169.
        const int avail = areaHeight - hE - 5;
        if (avail <= 0) {
            // Only the edit field has room: it takes the whole area.
            hT = hL = hS = hA = 0;
            hE = areaHeight;
            gaps = {0, 0, 0, 0};
        } else if (!pm::ShrinkGaps(gaps, avail - (hA + hS + hL + hE + hT))) {
            // Reached only when shrinking the gaps was not enough. The chain stops at the first
            // call that returns true, so the instructions give way first, then the label, then the
            // two space texts.
            auto textsFit = [&] { return hT + hL + hS + hA <= avail; };
            pm::ShrinkTextHeight(hT, 0.60, avail, textsFit)
                || pm::ShrinkTextHeight(hL, 0.13, avail, textsFit)
                || pm::ShrinkTextHeight(hS, 0.13, avail, textsFit)
                || pm::ShrinkTextHeight(hA, 0.13, avail, textsFit);
        }
        // Each edge is computed from the one above it, so this order must be kept. Left and right
        // edges stay as the natural layout set them.
        t.bottom = t.top + hT;
        l.top = t.bottom + gaps[0];
        l.bottom = l.top + hL;
        e.top = l.bottom + gaps[1];
        e.bottom = e.top + hE;
        // The button keeps its height and moves to the edit field's top.
        n.bottom = e.top + n.height();
        n.top = e.top;
        s.top = e.bottom + gaps[2];
        s.bottom = s.top + hS;
        a.top = s.bottom + gaps[3];
        a.bottom = a.top + hA;
    }

    top->m_Rect = t;
    label->m_Rect = l;
    edit->m_Rect = e;
    browse->m_Rect = n;
    required->m_Rect = s;
    available->m_Rect = a;
}
