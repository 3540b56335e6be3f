/*
 * Builds a tab with an editor panel for the events of a list and keeps tabs, m_panels and
 * m_tabEvents in step by index. Switching tabs first checks the script being left, and an error
 * brings its tab back. Edits stay in the editors until WriteBack() copies them into the events, on
 * OK and on Cancel alike. The events are held as plain pointers, so they must stay alive and in
 * place until then.
 */
#include "desktop/settings/scripts/CScriptMultiTabsPage.h"

#include "project/preferences/CPreferences.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/common/interaction/QtText.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

CScriptMultiTabsPage::CScriptMultiTabsPage(QWidget *parent)
    : CBWPropertyPage(parent), m_tabs(new QTabWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("EventTabs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { onCurrentChanged(index); });
}

CScriptMultiTabsPage::~CScriptMultiTabsPage() = default;

bool CScriptMultiTabsPage::autoSyntaxCheck() const
{
    // Without preferences the check is on.
    return m_pPreferences == nullptr || m_pPreferences->m_AutoSyntaxCheck != 0;
}

CScriptEditorEmbedded *CScriptMultiTabsPage::GetPanel(int tab) const
{
    // An index out of range gives null, which covers the -1 that QTabWidget reports when it has no
    // tabs.
    return tab >= 0 && tab < PanelCount() ? m_panels[static_cast<std::size_t>(tab)] : nullptr;
}

void CScriptMultiTabsPage::OnInitDialog()
{
    buildTabs();
}

void CScriptMultiTabsPage::buildTabs()
{
    // Removing and adding tabs changes the current index, and onCurrentChanged() would then run on
    // half-built vectors. The signals stay blocked to the end of the method, so the shown tab, the
    // target and the focus are set by hand below.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        // removeTab() takes the page out of the widget but does not delete it.
        delete page;
    }
    m_panels.clear();
    m_tabEvents.clear();
    m_detector.RemoveAll();
    m_nShownTab = -1;
    if (m_pEvents == nullptr || m_pEvents->empty())
        return;
    for (const auto &event : *m_pEvents) {
        // A null entry gets no tab, so tab and list positions can differ: if the second of three
        // entries is null, the third event is on tab 1. Pair tabs with events through m_tabEvents,
        // not through the list.
        if (!event)
            continue;
        auto *panel = new CScriptEditorEmbedded;
        panel->SetSetup(m_setup);
        panel->SetEvent(event.get());
        panel->SetControlList(m_pControlList);
        panel->SetScriptText(event->m_script);
        panel->Create();
        CBWCodeEditorWnd *editor = panel->CodeControl();
        m_detector.AddScript(event->m_script, editor->TextSource());
        // Start and end are the same position, so this places the caret and selects nothing.
        editor->SetSel({event->m_caretLine, event->m_caretColumn, event->m_caretLine,
                        event->m_caretColumn});
        m_tabs->addTab(panel, pm::toQString(event->m_name));
        m_panels.push_back(panel);
        m_tabEvents.push_back(event.get());
    }
    // A starting tab out of range falls back to the first: 5 with three tabs becomes 0. If the
    // list held nothing but null entries, 0 is stored as well and GetPanel() below gives null.
    if (m_nSelectedTab < 0 || m_nSelectedTab >= m_tabs->count())
        m_nSelectedTab = 0;
    m_tabs->setCurrentIndex(m_nSelectedTab);
    m_nShownTab = m_nSelectedTab;
    if (m_pSelectedTabTarget != nullptr)
        *m_pSelectedTabTarget = m_nSelectedTab;
    if (CScriptEditorEmbedded *panel = GetPanel(m_nSelectedTab))
        panel->CodeControl()->setFocus();
}

void CScriptMultiTabsPage::OnSetActive()
{
    if (CScriptEditorEmbedded *panel = GetPanel(m_tabs->currentIndex()))
        panel->CodeControl()->setFocus();
}

bool CScriptMultiTabsPage::checkTab(int index)
{
    CScriptEditorEmbedded *panel = GetPanel(index);
    if (!autoSyntaxCheck() || panel == nullptr || panel->CodeControl() == nullptr)
        return true;
    if (panel->CodeControl()->CheckSyntax(false))
        return true;
    panel->CodeControl()->setFocus();
    return false;
}

void CScriptMultiTabsPage::onCurrentChanged(int index)
{
    // Putting the old tab back below emits currentChanged again; the flag keeps that nested call
    // from being handled as a switch of its own.
    if (m_bSwitching)
        return;
    // The tab being left keeps the author while its script has an error.
    if (m_nShownTab >= 0 && m_nShownTab != index && !checkTab(m_nShownTab)) {
        // The widget has already switched when this signal arrives, so refusing means switching
        // back. Going from tab 0 to 2 with an error in 0 returns to 0, and m_nSelectedTab and its
        // target keep their 0.
        m_bSwitching = true;
        m_tabs->setCurrentIndex(m_nShownTab);
        m_bSwitching = false;
        if (CScriptEditorEmbedded *panel = GetPanel(m_nShownTab))
            panel->CodeControl()->setFocus();
        return;
    }
    m_nShownTab = index;
    m_nSelectedTab = index;
    if (m_pSelectedTabTarget != nullptr)
        *m_pSelectedTabTarget = index;
    if (CScriptEditorEmbedded *panel = GetPanel(index)) {
        // Before the panel was first painted its caret is the event's.
        if (!panel->IsPainted() && panel->GetEvent() != nullptr) {
            const CBWEvent &event = *panel->GetEvent();
            panel->CodeControl()->SetSel(
                {event.m_caretLine, event.m_caretColumn, event.m_caretLine, event.m_caretColumn});
        }
        panel->CodeControl()->setFocus();
    }
}

bool CScriptMultiTabsPage::OnKillActive()
{
    // With no tabs the index is -1, checkTab() finds no panel, and the page may be left.
    return checkTab(m_tabs->currentIndex());
}

bool CScriptMultiTabsPage::OnQueryCancel()
{
    const bool confirm = m_pPreferences == nullptr || m_pPreferences->m_ConfirmScriptCancel != 0;
    // The answer is turned round: true from ConfirmCancel() becomes false here, which holds the
    // Cancel back.
    return !m_detector.ConfirmCancel(confirm);
}

void CScriptMultiTabsPage::WriteBack()
{
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        CScriptEditorEmbedded *panel = m_panels[i];
        CBWEvent *event = m_tabEvents[i];
        if (panel->CodeControl() == nullptr)
            continue;
        event->m_script = panel->GetScriptText();
        const CCodeSenseCtrl::Range selection = panel->CodeControl()->GetSel();
        event->m_caretLine = selection.startLine;
        event->m_caretColumn = selection.startColumn;
        const std::vector<int> lines = panel->CodeControl()->GetBookmarks();
        event->m_bookmarks.assign(lines.begin(), lines.end());
    }
}
