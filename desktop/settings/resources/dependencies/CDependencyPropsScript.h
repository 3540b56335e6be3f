#pragma once

#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>

class CBWCodeEditorWnd;
class CScriptChangeDetector;
class QLabel;
class QLineEdit;

// A script of a dependency module in the script editor panel: the detection
// script (with the name of its detection function above it) or the
// installation script. The panel, captioned with the page's prompt, is made
// the first time the page is shown and registers its starting text with the
// sheet's change detector. Leaving the page checks the script's syntax when
// `m_checkSyntax` is set and stays on the page when it fails.
class CDependencyPropsScript : public CBWPropertyPage
{
    Q_OBJECT

public:
    CDependencyPropsScript(const QString &title, const QString &prompt, bool withFunction,
                           QWidget *parent = nullptr);
    ~CDependencyPropsScript() override;

    // What the panel takes from the project; set before the page is shown.
    void SetSetup(pm::ScriptEditorSetup setup) { m_panel->SetSetup(std::move(setup)); }
    // The sheet's detector (may be null); set before the page is shown.
    void SetChangeDetector(CScriptChangeDetector *detector) { m_pChangeDetector = detector; }

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The script: the editor's text while it exists, else the page's.
    std::string ScriptText() const;

    bool m_checkSyntax = true;
    // The script the page starts with; the editor's after OK.
    std::string m_strScriptText;

    CScriptEditorEmbedded *Panel() const { return m_panel; }
    // The panel's editor; null until the page was shown.
    CBWCodeEditorWnd *Editor() const;
    // The detection function's name; null on the installation page.
    QLineEdit *FunctionEdit() const { return m_function; }
    // Shown in place of the panel when its editor cannot be made; else null.
    QLabel *FailureLabel() const { return m_failure; }

private:
    CScriptEditorEmbedded *m_panel;
    QLineEdit *m_function = nullptr;
    QLabel *m_failure = nullptr;
    CScriptChangeDetector *m_pChangeDetector = nullptr;
};
