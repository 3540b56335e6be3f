/*
 * Builds a page for autosave, undo depth and the start of new projects, and moves their values
 * between the controls and m_values. OnInitDialog sets the ranges, fills the controls and ties the
 * autosave controls to their check box. SaveControls reads the numbers back and can fail, and
 * ValidatePage then judges what was stored. ValidatePage looks at m_values and not at the edits,
 * so it sees the user's input only after a successful SaveControls.
 */
#include "desktop/preferences/pages/CSAPrefsDocumentPage.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/preferences/CIntegerEdit.h"
#include "desktop/preferences/core/PreferencePageValues.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSAPrefsDocumentPage::CSAPrefsDocumentPage(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_DOCUMENT", parent)
{
    setObjectName(QStringLiteral("DocumentPage"));
}

void CSAPrefsDocumentPage::OnInitDialog()
{
    auto *autoSave = new QGroupBox(QStringLiteral("Autosave"), this);
    m_autoSave = new QCheckBox(QStringLiteral("&Enable autosave"), autoSave);
    m_autoSave->setObjectName(QStringLiteral("AutoSaveEnabled"));
    m_interval = new CIntegerEdit(autoSave);
    m_interval->setObjectName(QStringLiteral("AutoSaveInterval"));
    m_interval->SetRange(pm::kAutoSaveIntervalMin, pm::kAutoSaveIntervalMax);
    m_purge = new CIntegerEdit(autoSave);
    m_purge->setObjectName(QStringLiteral("AutoSavePurgeLevel"));
    // The limits come from the preference's own key entry, so the edit and the entry cannot drift
    // apart. The undo levels below do the same.
    const pm::PreferenceKey &purge = pm::preferenceKey("AutoSavePurgeLevel");
    m_purge->SetRange(purge.lowest, purge.highest);
    auto *grid = new QGridLayout(autoSave);
    grid->addWidget(m_autoSave, 0, 0, 1, 3);
    auto *every = new QLabel(QStringLiteral("Save every"), autoSave);
    auto *minutes = new QLabel(QStringLiteral("minutes"), autoSave);
    auto *keep = new QLabel(QStringLiteral("Keep"), autoSave);
    auto *copies = new QLabel(QStringLiteral("copies per project"), autoSave);
    grid->addWidget(every, 1, 0);
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(minutes, 1, 2);
    grid->addWidget(keep, 2, 0);
    grid->addWidget(m_purge, 2, 1);
    grid->addWidget(copies, 2, 2);
    grid->setColumnStretch(2, 1);
    // The labels are listed along with the edits so that whole rows grey out together. m_autoSave
    // is left out, since disabling it would leave no way to switch autosave on again.
    m_autoSaveControls = {every, m_interval, minutes, keep, m_purge, copies};

    auto *undo = new QGroupBox(QStringLiteral("Undo"), this);
    m_undo = new CIntegerEdit(undo);
    m_undo->setObjectName(QStringLiteral("UndoRedoLevels"));
    const pm::PreferenceKey &levels = pm::preferenceKey("UndoRedoLevels");
    m_undo->SetRange(levels.lowest, levels.highest);
    auto *undoRow = new QGridLayout(undo);
    undoRow->addWidget(new QLabel(QStringLiteral("Undo levels"), undo), 0, 0);
    undoRow->addWidget(m_undo, 0, 1);
    undoRow->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(autoSave);
    layout->addWidget(undo);
    m_newProject = radioGroup(layout, QStringLiteral("New projects"), QStringLiteral("NewProject"),
                              {QStringLiteral("Start with the Project &Wizard"),
                               QStringLiteral("Start with an empty &project")});
    layout->addStretch();

    setChecked(m_autoSave, m_values.autoSaveEnabled);
    m_interval->SetValue(m_values.autoSaveInterval);
    m_purge->SetValue(m_values.autoSavePurgeLevel);
    m_undo->SetValue(m_values.undoRedoLevels);
    setRadio(m_newProject, m_values.newProjectChoice);
    connect(m_autoSave, &QCheckBox::toggled, this, [this] { applyAutoSaveSwitch(); });
    // The toggled signal comes only on a change and was connected after the box was set, so the
    // first state has to be applied by hand. Without this call a page opened with autosave off
    // would show its controls enabled.
    applyAutoSaveSwitch();
}

// Enables or greys the autosave rows to match the check box. The numbers in them are kept, so
// switching off and on again loses nothing.
void CSAPrefsDocumentPage::applyAutoSaveSwitch()
{
    for (QWidget *control : m_autoSaveControls)
        control->setEnabled(m_autoSave->isChecked());
}

bool CSAPrefsDocumentPage::SaveControls()
{
    // The numbers go into locals first, and m_values is written only when the three reads have
    // succeeded. A failure at the undo levels therefore leaves the interval and purge level in
    // m_values unchanged too.
    int interval = 0;
    int purge = 0;
    int undo = 0;
    // The || stops at the first edit that cannot be read, so the later ones are not tried.
    if (!readInteger(m_interval, interval) || !readInteger(m_purge, purge)
        || !readInteger(m_undo, undo))
        return false;
    m_values.autoSaveEnabled = checkedOf(m_autoSave);
    m_values.autoSaveInterval = interval;
    m_values.autoSavePurgeLevel = purge;
    m_values.undoRedoLevels = undo;
    // No radio chosen reads as an empty new project too.
    m_values.newProjectChoice = radioIndex(m_newProject) == 0 ? 0 : 1;
    return true;
}

// Refuses a purge level below 1: 1 passes, 0 brings up the warning and returns false.
bool CSAPrefsDocumentPage::ValidatePage()
{
    if (m_values.autoSavePurgeLevel >= 1)
        return true;
    pm::showMessageBox(this, QString::fromLatin1(pm::kPurgeLevelRefusal),
                       QString::fromLatin1(pm::kNoticeCaption), pm::MessageIcon::Warning);
    // Puts the user back in the refused number with its text selected, so that typing replaces it.
    m_purge->Edit()->setFocus();
    m_purge->Edit()->selectAll();
    return false;
}
