#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <cstdint>
#include <string>
#include <vector>

class CBWEvent;
class CPreferences;
class CScriptChangeDetector;
class CScriptEditorEmbedded;

// A settings page filled by one script editor panel that edits one script:
// an event of the project or the uninstaller, or the global functions. The
// host sets the text, the panel's event, switch and caption, the change
// detector and the preferences before the page is first shown; the page
// makes the editor then, at the caret it was given.
//
// Leaving the page checks the script's syntax while `AutoSyntaxCheck` is on
// (an error keeps the page and the sheet); Cancel asks the change detector.
// OK takes the editor's text, caret and bookmarks back into the page and,
// when it has one, into its target event.
class CScriptPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    CScriptPage(std::int32_t caretLine, std::int32_t caretColumn, QWidget *parent = nullptr);
    ~CScriptPage() override;

    // The panel, for the host's settings before the page is shown.
    CScriptEditorEmbedded &Panel() const { return *m_panel; }
    void SetChangeDetector(CScriptChangeDetector *detector) { m_pChangeDetector = detector; }
    // The designer's preferences (none: the syntax check and the question on
    // Cancel are on).
    void SetPreferences(const CPreferences *preferences) { m_pPreferences = preferences; }
    // The event OK writes the script, caret and bookmarks into; none: the
    // host reads them from the page.
    void SetTargetEvent(CBWEvent *event) { m_pTargetEvent = event; }

    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    void OnOK() override;

    // The script text: the host's until the page is shown, the editor's
    // after OK.
    std::string m_strScriptText;
    std::string m_strHelpKey;
    std::int32_t m_nCaretLine;
    std::int32_t m_nCaretColumn;
    // The bookmarked lines after OK.
    std::vector<std::int32_t> m_Bookmarks;

private:
    bool autoSyntaxCheck() const;

    CScriptEditorEmbedded *m_panel;
    CScriptChangeDetector *m_pChangeDetector = nullptr;
    const CPreferences *m_pPreferences = nullptr;
    CBWEvent *m_pTargetEvent = nullptr;
};
