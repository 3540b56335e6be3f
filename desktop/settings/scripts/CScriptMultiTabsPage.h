#pragma once

#include "foundation/records/BWEvent.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>
#include <vector>

class CPreferences;
class QTabWidget;

// A settings page with one script editor panel per event of a list, one tab
// each, in list order (every event gets its tab, however many there are):
// the Actions page of Screen Properties. The host sets the events, the tab
// to start on, the control list and the preferences before the page is
// first shown.
//
// Leaving the page or its tab checks the shown script's syntax while
// `AutoSyntaxCheck` is on (an error keeps the tab); Cancel asks the page's
// own change detector. When the sheet closes, either way, every event whose
// tab was made gets its script, caret and bookmarks back (the host keeps the
// screen for Cancel).
class CScriptMultiTabsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CScriptMultiTabsPage(QWidget *parent = nullptr);
    ~CScriptMultiTabsPage() override;

    void SetEventList(CBWEventList *events) { m_pEvents = events; }
    void SetControlList(const CBWActionEditorObjectList *controls) { m_pControlList = controls; }
    void SetSetup(pm::ScriptEditorSetup setup) { m_setup = std::move(setup); }
    void SetPreferences(const CPreferences *preferences) { m_pPreferences = preferences; }
    // Where the selected tab is also kept as it changes (the screen's).
    void SetSelectedTabTarget(int *target) { m_pSelectedTabTarget = target; }

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    void OnOK() override { WriteBack(); }
    void OnCancel() override { WriteBack(); }

    // Every made tab's script, caret and bookmarks into its event.
    void WriteBack();

    int m_nSelectedTab = 0;
    std::string m_strHelpKey;

    QTabWidget *TabControl() const { return m_tabs; }
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    CScriptEditorEmbedded *GetPanel(int tab) const;

private:
    void buildTabs();
    void onCurrentChanged(int index);
    bool checkTab(int index);
    bool autoSyntaxCheck() const;

    CBWEventList *m_pEvents = nullptr;
    const CBWActionEditorObjectList *m_pControlList = nullptr;
    pm::ScriptEditorSetup m_setup;
    const CPreferences *m_pPreferences = nullptr;
    int *m_pSelectedTabTarget = nullptr;
    CScriptChangeDetector m_detector;
    QTabWidget *m_tabs;
    // Panel i belongs to tab i and to m_tabEvents[i].
    std::vector<CScriptEditorEmbedded *> m_panels;
    std::vector<CBWEvent *> m_tabEvents;
    // The tab the page shows as far as the checks know; a refused switch
    // goes back to it.
    int m_nShownTab = -1;
    bool m_bSwitching = false;
};
