/*
 * Shows the "Build" page: five check boxes and the list of fonts to leave out. OnInitDialog
 * creates the controls and loads them from the page values, and SaveControls writes them back to
 * those values, so it needs OnInitDialog to have run first. Nothing reaches the preferences until
 * applyPreferencePages copies the values.
 */
#include "desktop/preferences/pages/CSAPrefsBuildPage.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSAPrefsBuildPage::CSAPrefsBuildPage(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_BUILD", parent)
{
    setObjectName(QStringLiteral("BuildPage"));
}

void CSAPrefsBuildPage::OnInitDialog()
{
    auto *group = new QGroupBox(QStringLiteral("Building"), this);
    m_wizard = new QCheckBox(QStringLiteral("Build with the &Publish Wizard"), group);
    m_confirm = new QCheckBox(QStringLiteral("&Confirm before building"), group);
    m_openFolder = new QCheckBox(QStringLiteral("&Open the output folder after a build"), group);
    m_report = new QCheckBox(QStringLiteral("Show build &status in the Output pane"), group);
    m_upx = new QCheckBox(QStringLiteral("Compress the runtime with &UPX"), group);
    m_wizard->setObjectName(QStringLiteral("BuildWithWizard"));
    m_confirm->setObjectName(QStringLiteral("BuildConfirm"));
    m_openFolder->setObjectName(QStringLiteral("OpenFolderAfterBuild"));
    m_report->setObjectName(QStringLiteral("ReportStatusDuringBuild"));
    // Not named after its preference as the other boxes are, because the box means the opposite of
    // the stored "NoUPX".
    m_upx->setObjectName(QStringLiteral("UseUPX"));
    auto *boxes = new QVBoxLayout(group);
    // The order in this list is the order of the boxes from top to bottom.
    for (QCheckBox *box : {m_wizard, m_confirm, m_openFolder, m_report, m_upx})
        boxes->addWidget(box);
    m_excludeFonts = new QLineEdit(this);
    m_excludeFonts->setObjectName(QStringLiteral("ExcludeFonts"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(
        QStringLiteral("&Fonts never included in a build (separated by commas):"), this));
    layout->addWidget(m_excludeFonts);
    layout->addStretch();
    // Index 1 is the label, after the group box at 0. Inserting anything above the label means
    // changing this index, or the cast gives null or another label. The buddy lets the label's
    // "&F" move the focus to the line edit.
    qobject_cast<QLabel *>(layout->itemAt(1)->widget())->setBuddy(m_excludeFonts);

    setChecked(m_wizard, m_values.buildWithWizard);
    setChecked(m_confirm, m_values.buildConfirm);
    setChecked(m_openFolder, m_values.openFolderAfterBuild);
    setChecked(m_report, m_values.reportStatusDuringBuild);
    // The value is already turned round: a stored "NoUPX" of 1 arrives here as 0 and leaves the
    // box unchecked.
    setChecked(m_upx, m_values.compressWithUPX);
    m_excludeFonts->setText(pm::toQString(m_values.excludeFonts));
}

bool CSAPrefsBuildPage::SaveControls()
{
    m_values.buildWithWizard = checkedOf(m_wizard);
    m_values.buildConfirm = checkedOf(m_confirm);
    m_values.openFolderAfterBuild = checkedOf(m_openFolder);
    m_values.reportStatusDuringBuild = checkedOf(m_report);
    // Kept in the page's sense; applyPreferencePages turns it back into "NoUPX".
    m_values.compressWithUPX = checkedOf(m_upx);
    m_values.excludeFonts = pm::toUtf8(m_excludeFonts->text());
    // No input on this page is refused, so saving it cannot hold up OK.
    return true;
}
