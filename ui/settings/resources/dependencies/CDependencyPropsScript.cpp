/*
 * Lays out a code editor page that serves for two kinds of script, with a function name field on
 * top when asked for. It loads and stores no text itself: the owner does that through the
 * accessors. On leaving, the editor's syntax check decides whether the page may be left.
 */
#include "ui/settings/resources/dependencies/CDependencyPropsScript.h"

#include "scripting/editor/CBWCodeEditorWnd.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDependencyPropsScript::CDependencyPropsScript(const QString &title, const QString &prompt,
                                               bool withFunction, QWidget *parent)
    : CBWPropertyPage(parent), m_editor(new CBWCodeEditorWnd(this))
{
    setObjectName(QStringLiteral("DependencyPropsScript"));
    setWindowTitle(title);
    m_editor->setObjectName(QStringLiteral("ScriptEditor"));
    m_editor->Initialize();
    auto *layout = new QVBoxLayout(this);
    // Otherwise m_function keeps its null initialiser, so callers must test FunctionEdit() before
    // using it.
    if (withFunction) {
        m_function = new QLineEdit(this);
        m_function->setObjectName(QStringLiteral("DetectFunction"));
        auto *functionLabel = new QLabel(QStringLiteral("Detection &function:"), this);
        functionLabel->setBuddy(m_function);
        layout->addWidget(functionLabel);
        layout->addWidget(m_function);
    }
    layout->addWidget(new QLabel(prompt, this));
    layout->addWidget(m_editor, 1);
}

void CDependencyPropsScript::OnSetActive()
{
    m_editor->setFocus();
}

bool CDependencyPropsScript::OnKillActive()
{
    // With m_checkSyntax off, the short circuit skips the check altogether and the page can be
    // left with a faulty script.
    return !m_checkSyntax || m_editor->CheckSyntax(false);
}
