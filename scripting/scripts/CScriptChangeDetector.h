#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pm {

// A script editor as the change detector sees it: its whole text while its
// window exists. The window hands out a source that outlives it and then
// reports that it is gone.
class ScriptTextSource
{
public:
    virtual ~ScriptTextSource() = default;
    virtual bool exists() const = 0;
    virtual std::string GetScriptText() const = 0;
};

} // namespace pm

// One editor of a sheet and the text it started with.
struct CScriptChangeData
{
    std::string m_StartText;
    std::shared_ptr<pm::ScriptTextSource> m_Editor;

    // True when the editor still exists and its text differs from the start
    // text, byte for byte.
    bool HasChanged() const;
};

// Remembers, for one run of a sheet that edits scripts, the text each editor
// started with, and asks before Cancel drops changed scripts.
class CScriptChangeDetector
{
public:
    // Registers an editor; the same one may be registered twice.
    void AddScript(std::string startText, std::shared_ptr<pm::ScriptTextSource> editor);
    bool HasAnyChanged() const;
    // True: the sheet must stay open. With the confirmation preference off, or
    // nothing changed, false at once; otherwise the author is asked whether to
    // cancel (Yes gives false).
    bool ConfirmCancel(bool confirmScriptCancel) const;
    void RemoveAll() { m_scripts.clear(); }
    std::size_t size() const { return m_scripts.size(); }

private:
    std::vector<CScriptChangeData> m_scripts;
};

inline constexpr const char *kConfirmScriptCancel =
    "You made changes to one or more of the scripts.\r\nAre you sure that you want to "
    "cancel?\r\n\r\nNote: You can turn this confirmation off from\r\nEdit > Preferences.";
