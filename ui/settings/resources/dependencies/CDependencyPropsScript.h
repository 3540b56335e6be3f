#pragma once

#include "ui/common/sheets/CBWPropertyPage.h"

class CBWCodeEditorWnd;
class QLineEdit;

// A script of a dependency module in the Lua editor: the detection script
// (with the name of its detection function) or the installation script.
// Leaving the page checks the script's syntax when `m_checkSyntax` is set and
// stays on the page when it fails.
class CDependencyPropsScript : public CBWPropertyPage
{
    Q_OBJECT

public:
    CDependencyPropsScript(const QString &title, const QString &prompt, bool withFunction,
                           QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    bool m_checkSyntax = true;

    CBWCodeEditorWnd *Editor() const { return m_editor; }
    // The detection function's name; null on the installation page.
    QLineEdit *FunctionEdit() const { return m_function; }

private:
    CBWCodeEditorWnd *m_editor;
    QLineEdit *m_function = nullptr;
};
