// The screen's events and its control messages.

#include "project/screens/screens/CPMRScreenBase.h"

#include "project/screens/controls/CScreenCtrlMsg.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"

#include <algorithm>

// The built-in hook is a function-local static, made at the first call, whose run stays empty;
// RunScreenEventScript tests run before calling it, so a script sent to it is dropped without an
// error.
template <>
pm::ScreenScriptHook &pm::defaultService<pm::ScreenScriptHook>()
{
    static ScreenScriptHook nowhere;
    return nowhere;
}

CBWEvent *CPMRScreenBase::FindEvent(std::string_view name) const
{
    return ::FindEvent(m_Events, name);
}

std::string CPMRScreenBase::GetEventScript(std::string_view name) const
{
    const CBWEvent *event = FindEvent(name);
    return event ? event->m_script : std::string();
}

void CPMRScreenBase::AddEventIfMissing(std::string_view name, std::string_view arguments,
                                       std::string_view script)
{
    // An event already present keeps its own script and arguments, even when its name differs in
    // case.
    if (FindEvent(name))
        return;
    // The CBWEvent constructor takes the script before the arguments, the reverse of this method's
    // parameters.
    m_Events.push_back(std::make_unique<CBWEvent>(std::string(name), std::string(script),
                                                  std::string(arguments)));
}

void CPMRScreenBase::RemoveEventsNotInList(const std::vector<std::string> &names)
{
    if (names.empty())
        return;
    // Runs from the last index down, so that an erase shifts only events already examined.
    for (std::size_t i = m_Events.size(); i-- > 0;) {
        const std::string &name = m_Events[i]->m_name;
        const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string &n) {
            return pm::equalsNoCase(n, name);
        });
        if (!listed)
            m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CPMRScreenBase::RunScreenEventScript(std::string_view script, std::string_view label,
                                          std::string_view prefix)
{
    const ScriptHook &hook = pm::Replaceable<ScriptHook>::current();
    if (hook.run)
        hook.run(script, label, prefix);
}

// Control 100 sending message 110 with a boolean detail Checked gives "local e_CtrlID=100; local
// e_MsgID=110;local e_Details={Checked = true;};".
std::string CPMRScreenBase::BuildCtrlMessagePrefix(const CScreenCtrlMsg &message)
{
    std::string prefix = "local e_CtrlID=" + pm::formatInt(message.m_CtrlID)
                         + "; local e_MsgID=" + pm::formatInt(message.m_MsgID) + ";";
    // Without details e_Details is still declared, as nil, so a script can test it in either case.
    if (message.m_Details.empty())
        return prefix + "local e_Details=nil;";
    prefix += "local e_Details={";
    for (const auto &detail : message.m_Details) {
        prefix += detail->m_Name;
        prefix += " = ";
        // Booleans and numbers are Lua as they stand; texts arrive escaped.
        if (detail->m_ValueKind == CScreenCtrlMsgDetail::KindBoolean
            || detail->m_ValueKind == CScreenCtrlMsgDetail::KindNumber)
            prefix += detail->m_Value;
        else
            prefix += "\"" + detail->m_Value + "\"";
        prefix += ";";
    }
    return prefix + "};";
}

void CPMRScreenBase::OnCtrlMessage(CScreenCtrlMsg *message)
{
    if (!message || message->m_Handled)
        return;
    const CBWEvent *event = FindEvent("On Ctrl Message");
    if (!event)
        return;
    // The label joins the screen's name and the event's stored name, so a screen named Setup gives
    // "Setup > On Ctrl Message".
    const std::string label = m_Name + " > " + event->m_name;
    RunScreenEventScript(event->m_script, label, BuildCtrlMessagePrefix(*message));
}
