/*
 * Edits one script in one editor and passes its state through the page's public fields.
 * OnInitDialog() makes the editor from the text and caret in those fields, and OnOK() reads text,
 * caret and bookmarks back into them. While the panel has no editor, the syntax check passes and
 * OK changes nothing.
 */
#include "desktop/settings/scripts/CScriptPage.h"

#include "foundation/records/BWEvent.h"
#include "project/preferences/CPreferences.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/common/interaction/MessageBoxes.h"

#include <QApplication>
#include <QVBoxLayout>

CScriptPage::CScriptPage(std::int32_t caretLine, std::int32_t caretColumn, QWidget *parent)
    : CBWPropertyPage(parent), m_nCaretLine(caretLine), m_nCaretColumn(caretColumn),
      m_panel(new CScriptEditorEmbedded(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
}

CScriptPage::~CScriptPage() = default;

bool CScriptPage::autoSyntaxCheck() const
{
    return m_pPreferences == nullptr || m_pPreferences->m_AutoSyntaxCheck != 0;
}

void CScriptPage::OnInitDialog()
{
    m_panel->SetScriptText(m_strScriptText);
    if (!m_panel->Create()) {
        pm::showMessageBox(this, QStringLiteral("Failed to create embedded dialog"),
                           QApplication::applicationName(), pm::MessageIcon::None);
        // The steps below need the editor, so after a failure the script is not registered with
        // the detector either.
        return;
    }
    CBWCodeEditorWnd *editor = m_panel->CodeControl();
    // The detector is optional and belongs to the host; the page does not delete it.
    if (m_pChangeDetector != nullptr)
        m_pChangeDetector->AddScript(m_strScriptText, editor->TextSource());
    editor->SetSel({m_nCaretLine, m_nCaretColumn, m_nCaretLine, m_nCaretColumn});
    editor->setFocus();
}

bool CScriptPage::OnKillActive()
{
    CBWCodeEditorWnd *editor = m_panel->CodeControl();
    if (!autoSyntaxCheck() || editor == nullptr)
        return true;
    if (editor->CheckSyntax(false))
        return true;
    editor->setFocus();
    return false;
}

bool CScriptPage::OnQueryCancel()
{
    const bool confirm = m_pPreferences == nullptr || m_pPreferences->m_ConfirmScriptCancel != 0;
    // Without a detector Cancel goes ahead. With one, its true answer becomes false here and holds
    // the Cancel back.
    return m_pChangeDetector == nullptr || !m_pChangeDetector->ConfirmCancel(confirm);
}

void CScriptPage::OnOK()
{
    CBWCodeEditorWnd *editor = m_panel->CodeControl();
    if (editor == nullptr)
        return;
    m_strScriptText = m_panel->GetScriptText();
    const CCodeSenseCtrl::Range selection = editor->GetSel();
    // A selection is reduced to its start, so no selected range survives OK.
    m_nCaretLine = selection.startLine;
    m_nCaretColumn = selection.startColumn;
    const std::vector<int> lines = editor->GetBookmarks();
    // assign() copies element by element, so the two vectors need not share an element type.
    m_Bookmarks.assign(lines.begin(), lines.end());
    // The event is filled from the page's fields, so these must be up to date first.
    if (m_pTargetEvent != nullptr) {
        m_pTargetEvent->m_script = m_strScriptText;
        m_pTargetEvent->m_caretLine = m_nCaretLine;
        m_pTargetEvent->m_caretColumn = m_nCaretColumn;
        m_pTargetEvent->m_bookmarks = m_Bookmarks;
    }
}
