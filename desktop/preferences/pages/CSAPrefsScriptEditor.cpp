/*
 * Shows three check boxes for the script editors and moves their states to and from m_values.
 * OnInitDialog creates and fills them, and SaveControls reads them back, so it must come second.
 * The page holds settings only; nothing here acts on them.
 */
#include "desktop/preferences/pages/CSAPrefsScriptEditor.h"

#include "desktop/preferences/core/PreferencePageValues.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

CSAPrefsScriptEditor::CSAPrefsScriptEditor(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_SCRIPT_EDITOR", parent)
{
    setObjectName(QStringLiteral("ScriptEditorPage"));
}

void CSAPrefsScriptEditor::OnInitDialog()
{
    auto *group = new QGroupBox(QStringLiteral("Script Editor"), this);
    m_doubleClick =
        new QCheckBox(QStringLiteral("&Double-click on an action line edits the action"), group);
    m_syntax = new QCheckBox(
        QStringLiteral("Check the &syntax of a script before leaving its editor"), group);
    m_confirmCancel =
        new QCheckBox(QStringLiteral("&Confirm Cancel when scripts have changed"), group);
    // The object names identify the boxes apart from their visible texts, so a text can be
    // reworded without changing the name.
    m_doubleClick->setObjectName(QStringLiteral("DoubleClickEditsAction"));
    m_syntax->setObjectName(QStringLiteral("AutoSyntaxCheck"));
    m_confirmCancel->setObjectName(QStringLiteral("ConfirmScriptCancel"));
    auto *boxes = new QVBoxLayout(group);
    // The order of this list is the order on the page.
    for (QCheckBox *box : {m_doubleClick, m_syntax, m_confirmCancel})
        boxes->addWidget(box);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    // A box needs its setChecked here and the matching checkedOf in SaveControls; with just one of
    // the two, a setting would not be shown or not be kept.
    setChecked(m_doubleClick, m_values.doubleClickEditsAction);
    setChecked(m_syntax, m_values.autoSyntaxCheck);
    setChecked(m_confirmCancel, m_values.confirmScriptCancel);
}

bool CSAPrefsScriptEditor::SaveControls()
{
    m_values.doubleClickEditsAction = checkedOf(m_doubleClick);
    m_values.autoSyntaxCheck = checkedOf(m_syntax);
    m_values.confirmScriptCancel = checkedOf(m_confirmCancel);
    return true;
}
