/*
 * Keeps one script in the page's string until the embedded panel exists, and in the panel's editor
 * from then on. OnInitDialog passes the string to the panel and creates it, ScriptText reads from
 * whichever place is current, and OnOK copies the result back to the string. Setup, detector and
 * starting text must therefore be set before OnInitDialog runs.
 */
#include "desktop/settings/resources/dependencies/CDependencyPropsScript.h"

#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "scripting/scripts/CScriptChangeDetector.h"
#include "desktop/common/interaction/QtText.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDependencyPropsScript::CDependencyPropsScript(const QString &title, const QString &prompt,
                                               bool withFunction, QWidget *parent)
    : CBWPropertyPage(parent), m_panel(new CScriptEditorEmbedded(this))
{
    setObjectName(QStringLiteral("DependencyPropsScript"));
    setWindowTitle(title);
    m_panel->SetShowEventVariables(false);
    m_panel->SetCaption(pm::toUtf8(prompt));
    auto *layout = new QVBoxLayout(this);
    if (withFunction) {
        m_function = new QLineEdit(this);
        m_function->setObjectName(QStringLiteral("DetectFunction"));
        auto *functionLabel = new QLabel(QStringLiteral("Detection &function:"), this);
        functionLabel->setBuddy(m_function);
        layout->addWidget(functionLabel);
        layout->addWidget(m_function);
    }
    // The panel sits under the function's name and fills the rest of the page.
    layout->addWidget(m_panel, 1);
}

CDependencyPropsScript::~CDependencyPropsScript() = default;

CBWCodeEditorWnd *CDependencyPropsScript::Editor() const
{
    return m_panel->CodeControl();
}

void CDependencyPropsScript::OnInitDialog()
{
    m_panel->SetScriptText(m_strScriptText);
    // The page may already be on screen: the panel's windows, made while it
    // is hidden, all appear with it.
    m_panel->hide();
    // On failure the label stands in for the hidden panel, and the early return skips the
    // registration below, which needs a working editor.
    if (!m_panel->Create()) {
        m_failure = new QLabel(QStringLiteral("Failed to create embedded dialog"), this);
        m_failure->setObjectName(QStringLiteral("EmbeddedFailure"));
        layout()->addWidget(m_failure);
        m_failure->show();
        return;
    }
    m_panel->show();
    if (m_pChangeDetector != nullptr)
        m_pChangeDetector->AddScript(m_strScriptText, Editor()->TextSource());
}

void CDependencyPropsScript::OnSetActive()
{
    if (CBWCodeEditorWnd *editor = Editor())
        editor->setFocus();
}

bool CDependencyPropsScript::OnKillActive()
{
    CBWCodeEditorWnd *editor = Editor();
    // The check runs only if the option is on and the editor exists, so a page that was never
    // shown can't hold the sheet back.
    if (!m_checkSyntax || editor == nullptr || editor->CheckSyntax(false))
        return true;
    editor->setFocus();
    return false;
}

void CDependencyPropsScript::OnOK()
{
    m_strScriptText = ScriptText();
}

std::string CDependencyPropsScript::ScriptText() const
{
    // Without a created panel the starting text is returned, so applying the sheet leaves such a
    // script as it was.
    return m_panel->IsCreated() ? m_panel->GetScriptText() : m_strScriptText;
}
