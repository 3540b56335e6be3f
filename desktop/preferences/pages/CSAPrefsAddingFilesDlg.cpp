/*
 * Shows the "Files" page and carries its settings between the controls and the page values given
 * to the constructor. OnInitDialog creates the controls and fills them; SaveControls reads them
 * back into the same values. It must not run before OnInitDialog, since the control pointers are
 * null until then. The preferences themselves are not touched here: applyPreferencePages moves the
 * values on.
 */
#include "desktop/preferences/pages/CSAPrefsAddingFilesDlg.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSAPrefsAddingFilesDlg::CSAPrefsAddingFilesDlg(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_FILES", parent)
{
    setObjectName(QStringLiteral("FilesPage"));
}

void CSAPrefsAddingFilesDlg::OnInitDialog()
{
    m_shortcutExtensions = new QLineEdit(this);
    m_registerFonts = new QCheckBox(QStringLiteral("Register &TrueType fonts"), this);
    m_scan =
        new QCheckBox(QStringLiteral("&Scan .dll and .ocx files for self-registration"), this);
    m_ignore = new QLineEdit(this);
    m_versionExtensions = new QLineEdit(this);
    m_timeInfo = new QCheckBox(QStringLiteral("Keep file &times and sizes in the project"), this);
    m_versionInfo =
        new QCheckBox(QStringLiteral("Keep file &version information in the project"), this);
    // The object names let findChild reach a control without access to the private members, so
    // renaming one breaks code that looks it up by name.
    m_shortcutExtensions->setObjectName(QStringLiteral("CreateSCExtensions"));
    m_registerFonts->setObjectName(QStringLiteral("RegisterTTF"));
    m_scan->setObjectName(QStringLiteral("ScanDLL"));
    m_ignore->setObjectName(QStringLiteral("IgnoreDLLs"));
    m_versionExtensions->setObjectName(QStringLiteral("VersionFileExtensions"));
    m_timeInfo->setObjectName(QStringLiteral("SaveFileTimeStatInfo"));
    m_versionInfo->setObjectName(QStringLiteral("SaveFileVersionInfo"));

    auto *adding = new QGroupBox(QStringLiteral("When files are added"), this);
    auto *form = new QFormLayout(adding);
    // addRow makes the label and ties it to the field, so the letter marked with "&" moves the
    // focus to the line edit. Adding the controls also makes the group box their parent, and Qt
    // deletes them with it.
    form->addRow(QStringLiteral("Shortcut &extensions (;):"), m_shortcutExtensions);
    form->addRow(m_registerFonts);
    form->addRow(m_scan);
    form->addRow(QStringLiteral("&Ignore these DLLs (;):"), m_ignore);
    form->addRow(QStringLiteral("&Read versions of (,):"), m_versionExtensions);
    auto *project = new QGroupBox(QStringLiteral("Project file (after a restart)"), this);
    auto *boxes = new QVBoxLayout(project);
    boxes->addWidget(m_timeInfo);
    boxes->addWidget(m_versionInfo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(adding);
    layout->addWidget(project);
    // The stretch takes up the spare height, which keeps both groups at the top of the page.
    layout->addStretch();

    m_shortcutExtensions->setText(pm::toQString(m_values.createSCExtensions));
    setChecked(m_registerFonts, m_values.registerTTF);
    setChecked(m_scan, m_values.scanDLL);
    // This is a single text joined with ";", not the list the preferences hold.
    m_ignore->setText(pm::toQString(m_values.ignoreDLLs));
    m_versionExtensions->setText(pm::toQString(m_values.versionFileExtensions));
    setChecked(m_timeInfo, m_values.saveFileTimeStatInfo);
    setChecked(m_versionInfo, m_values.saveFileVersionInfo);
}

bool CSAPrefsAddingFilesDlg::SaveControls()
{
    m_values.createSCExtensions = pm::toUtf8(m_shortcutExtensions->text());
    m_values.registerTTF = checkedOf(m_registerFonts);
    m_values.scanDLL = checkedOf(m_scan);
    // Stored as typed; blanks, empty names and repeats are removed later, when
    // applyPreferencePages calls splitIgnoreDLLs.
    m_values.ignoreDLLs = pm::toUtf8(m_ignore->text());
    m_values.versionFileExtensions = pm::toUtf8(m_versionExtensions->text());
    m_values.saveFileTimeStatInfo = checkedOf(m_timeInfo);
    m_values.saveFileVersionInfo = checkedOf(m_versionInfo);
    // Whatever the controls hold is accepted, so this page has no reason to refuse.
    return true;
}
