#include "scripting/scripts/CScriptChangeDetector.h"

#include "platform/UserInteraction.h"

bool CScriptChangeData::HasChanged() const
{
    return m_Editor && m_Editor->exists() && m_Editor->GetScriptText() != m_StartText;
}

void CScriptChangeDetector::AddScript(std::string startText,
                                      std::shared_ptr<pm::ScriptTextSource> editor)
{
    m_scripts.push_back({std::move(startText), std::move(editor)});
}

bool CScriptChangeDetector::HasAnyChanged() const
{
    for (const CScriptChangeData &script : m_scripts) {
        if (script.HasChanged())
            return true;
    }
    return false;
}

bool CScriptChangeDetector::ConfirmCancel(bool confirmScriptCancel) const
{
    if (!confirmScriptCancel || !HasAnyChanged())
        return false;
    // No keeps the sheet and the changes; it is also the answer of a run
    // without windows, so nothing is dropped unasked.
    return !pm::userInteraction().askYesNo(kConfirmScriptCancel, "Confirm", false);
}
