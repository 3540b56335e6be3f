/*
 * Gives progress screens their Cancel button and the set of events that fits their mode. The mode
 * decides which events exist, so each reader takes it in before SetDefaultEvents runs. The button
 * is made on reset, but its text and place are worked out anew in CreateScreen, once the footer
 * and a parent window are there. A click on it comes back through OnCtrlMessage, which runs the
 * event script and closes the window.
 */
#include "project/screens/screens/CPMRProgressScreenBase.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"
#include "project/screens/drawing/CScreenCrtrMeasure.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

using Nav = CPMRScreenNavigateBtnsBase;

constexpr const char *kCancelMessageId = "IDS_CTRL_BUTTON_CANCEL";
constexpr const char *kProgressArguments =
    "number e_Stage, string e_CurrentItemText, number e_CurrentItemPct, number e_StagePct";

} // namespace

const pm::ArchiveClass &CPMRProgressScreenBase::archiveClass()
{
    // Never stored on its own: every progress screen is of a type of its own.
    static const pm::ArchiveClass cls("CPMRProgressScreenBase", 1, true, nullptr,
                                      &CPMRScreenBase::archiveClass());
    return cls;
}

CPMRProgressScreenBase::CPMRProgressScreenBase()
{
    // Overrides in derived classes are not reached from a constructor, so a derived screen with
    // its own defaults has to apply them in its own constructor.
    CPMRProgressScreenBase::ResetToDefaults();
}

CPMRProgressScreenBase::~CPMRProgressScreenBase() = default;

void CPMRProgressScreenBase::Serialize(pm::Archive &ar)
{
    // The mode comes before the base form because the base, on reading, calls SetDefaultEvents,
    // which chooses the events by it. Read afterwards, the events would be those of the previous
    // mode.
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_IsWhileInstallingMode;
    else
        ar >> m_IsWhileInstallingMode;
    CPMRScreenBase::Serialize(ar);
}

void CPMRProgressScreenBase::ResetToDefaults()
{
    // Cleared first, so that the base reset brings the ordinary events.
    m_IsWhileInstallingMode = 0;
    // The base reset empties the control list, so the Cancel button can only be added after it.
    CPMRScreenBase::ResetToDefaults();
    auto cancel = std::make_unique<CPMRCtrlButton>();
    cancel->m_ID = kCancelId;
    cancel->SetText(CancelText());
    cancel->m_Visible = 1;
    cancel->m_Enabled = 1;
    cancel->m_FTButton = 1;
    cancel->m_TabOrder = -10;
    m_Controls.push_back(std::move(cancel));
}

void CPMRProgressScreenBase::SetWhileInstallingMode(int flag)
{
    // An unchanged flag leaves the events alone; a changed one rebuilds them.
    if (flag == m_IsWhileInstallingMode)
        return;
    m_IsWhileInstallingMode = flag;
    SetDefaultEvents();
}

void CPMRProgressScreenBase::SetDefaultEvents()
{
    // Missing events are added before the surplus ones are removed, so events common to both modes
    // stay in place with their scripts. Going from mode 0 to 1 keeps "On Preload" and "On Cancel",
    // adds "On Progress" and drops "On Start" and "On Finish".
    if (m_IsWhileInstallingMode) {
        AddEventIfMissing("On Preload", "", "");
        AddEventIfMissing("On Progress", kProgressArguments, "");
        AddEventIfMissing("On Cancel", "", "");
        RemoveEventsNotInList({"On Preload", "On Progress", "On Cancel"});
        return;
    }
    std::vector<std::string> names{"On Preload", "On Start", "On Finish", "On Cancel"};
    for (const std::string &name : names)
        AddEventIfMissing(name, "", "");
    if (m_HasCtrlMessageEvent) {
        AddEventIfMissing("On Ctrl Message", Nav::kCtrlMessageArguments, "");
        // The name must join the list as well, or the removal below would take out the event just
        // added.
        names.emplace_back("On Ctrl Message");
    }
    RemoveEventsNotInList(names);
}

void CPMRProgressScreenBase::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenBase::GetDefaultMessages(list);
    SetMessageInList(list, kCancelMessageId, "Cancel");
}

bool CPMRProgressScreenBase::LoadXml(CXmlDocument &doc, bool withLanguages)
{
    const bool result = CPMRScreenBase::LoadXml(doc, withLanguages);
    // Runs even when the base reader reports failure, so the screen still ends up with the events
    // of its mode.
    SetDefaultEvents();
    return result;
}

bool CPMRProgressScreenBase::LoadTypeXml(CXmlDocument &doc)
{
    ReadXmlInt(doc, "IsWhileInstallingMode", m_IsWhileInstallingMode);
    return true;
}

bool CPMRProgressScreenBase::SaveTypeXml(CXmlDocument &doc) const
{
    WriteXmlInt(doc, "IsWhileInstallingMode", m_IsWhileInstallingMode);
    return true;
}

CPMRCtrlButton *CPMRProgressScreenBase::FindCancelButton() const
{
    // Null when no control has the ID, and also when the control with it is not a button; callers
    // check for both at once.
    return dynamic_cast<CPMRCtrlButton *>(FindControlById(kCancelId));
}

std::string CPMRProgressScreenBase::CancelText() const
{
    return ExpandDesignVariables(m_LanguageManager.GetMessage(kCancelMessageId));
}

void CPMRProgressScreenBase::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                          pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent || !parent->IsWindow())
        return;

    const pm::Rect &footer = m_FooterRect;
    // A footer 640 wide allows (640 - 60) / 4 = 145.
    const int maxWidth = (footer.width() - 60) / 4;
    CPMRCtrlButton *cancel = FindCancelButton();
    int width = std::min(Nav::kMinButtonWidth, maxWidth);
    if (cancel) {
        // Measured in a footer-wide rectangle, as the navigation buttons are.
        pm::Rect measured = footer;
        const int height = CScreenCrtrMeasure().CalcTextRect(
            parent, cancel->GetFont(this).logFont(), measured, CancelText(), 0);
        // Text measured 50 wide with a border of 1 gives 50 + 2 + 20 = 72 before the limits below
        // apply. A failed measurement gives 0, which the next step raises to the minimum.
        width = height > 0 ? measured.width() + 2 * pm::GetSystemMetrics(pm::SM_CYBORDER) + 20
                           : 0;
        width = width < Nav::kMinButtonWidth ? Nav::kMinButtonWidth : std::min(width, maxWidth);
    }
    const int right = footer.right - Nav::kFooterMargin;
    // The height left over is split evenly: a footer 16 taller than the button puts it 8 below the
    // footer's top.
    const int top = footer.top + (footer.height() - Nav::kButtonHeight) / 2;
    if (cancel) {
        cancel->m_Rect = {right - width, top, right, top + Nav::kButtonHeight};
        cancel->SetText(CancelText());
    }
}

void CPMRProgressScreenBase::OnCtrlMessage(CScreenCtrlMsg *message)
{
    if (message && message->m_CtrlID == kCancelId) {
        // Marked for every message from the button, not just clicks, and before the base sees it.
        message->m_Handled = 1;
        const CBWEvent *event = FindEvent("On Cancel");
        if (message->m_MsgID == kClickMessage && event) {
            RunScreenEventScript(event->m_script, m_Name + " > " + event->m_name, "");
            // Checked after the script has run, since the script may itself have closed the
            // window. Closing depends on "On Cancel" being present, and both event sets include
            // it.
            if (m_ParentWindow && m_ParentWindow->IsWindow())
                m_ParentWindow->Close();
        }
    }
    CPMRScreenBase::OnCtrlMessage(message);
}
