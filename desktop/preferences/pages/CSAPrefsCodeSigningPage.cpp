/*
 * Builds a preferences page that edits the default signing settings held in m_values. OnInitDialog
 * makes the controls and fills them from m_values, and SaveControls copies them back, so it must
 * run after OnInitDialog. The three file rows share one path: a browse button calls OnBrowse with
 * its Picker, pickerInfo gives the profile key, m_choose asks for the file and editOf finds the
 * edit to fill. Chosen files stay in the edits until SaveControls, while the folder they came from
 * is written to m_profile at once.
 */
#include "desktop/preferences/pages/CSAPrefsCodeSigningPage.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "foundation/files/SettingsProfile.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What sets one picker apart from another. title and profileKey point to string literals, so the
// struct can be copied and returned without owning them.
struct PickerInfo
{
    const char *title;
    const char *profileKey;
    QStringList filters;
};

// PrivateKey leaves the switch and takes the return at the end, which also gives the function a
// result for a value outside the enum. A new Picker needs its own case here and in editOf, or it
// would be handled as the private key.
PickerInfo pickerInfo(CSAPrefsCodeSigningPage::Picker picker)
{
    const QString all = QStringLiteral("All Files (*)");
    switch (picker) {
    case CSAPrefsCodeSigningPage::SigningTool:
        return {"Select the Code Signing Tool", "LastCodeSignDir",
                {QStringLiteral("Programs (*.exe osslsigncode)"), all}};
    case CSAPrefsCodeSigningPage::Certificate:
        return {"Select a Certificate File", "LastCertificateDir",
                {QStringLiteral("Personal Information Exchange Files (*.pfx)"),
                 QStringLiteral("Software Publisher Certificates (*.spc)"), all}};
    case CSAPrefsCodeSigningPage::PrivateKey:
        break;
    }
    return {"Select a Private Key File", "LastPVKDir",
            {QStringLiteral("Private Key Files (*.pvk)"), all}};
}

// The chooser used until SetFileChooser replaces it. The folder goes to the dialog as a UTF-8
// native path and the choice comes back the same way; an empty result means that nothing was
// chosen.
QString chooseFile(CSAPrefsCodeSigningPage::Picker picker, const QString &folder, QWidget *parent)
{
    const PickerInfo info = pickerInfo(picker);
    const pm::HostPath chosen =
        pm::chooseHostPath(parent,
                           {.caption = QString::fromLatin1(info.title),
                            .start = pm::HostPath::fromNative(pm::toUtf8(folder)),
                            .nameFilters = pm::fileTypeFilters(info.filters)});
    return pm::toQString(chosen.native());
}

} // namespace

// m_profile is kept as a reference, so the profile must outlive the page. The controls stay null
// until OnInitDialog.
CSAPrefsCodeSigningPage::CSAPrefsCodeSigningPage(pm::PreferencePageValues &values,
                                                 pm::SettingsProfile &profile, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_CODE_SIGNING", parent), m_profile(profile),
      m_choose([this](Picker picker, const QString &folder) {
          // The lambda captures the page so that the dialog gets it as its parent.
          return chooseFile(picker, folder, this);
      })
{
    setObjectName(QStringLiteral("CodeSigningPage"));
}

void CSAPrefsCodeSigningPage::OnInitDialog()
{
    m_sign = new QCheckBox(QStringLiteral("&Sign built setups"), this);
    m_sign->setObjectName(QStringLiteral("CodeSignSetups"));
    m_tool = new QComboBox(this);
    m_tool->setObjectName(QStringLiteral("CodeSignTool"));
    // The position in this list is the stored codeSignTool: 0 for SignTool.exe, 1 for
    // SignCode.exe. Reordering the items would change the meaning of values already saved.
    m_tool->addItems({QStringLiteral("SignTool.exe"), QStringLiteral("SignCode.exe")});
    m_location = new QLineEdit(this);
    m_certificate = new QLineEdit(this);
    m_key = new QLineEdit(this);
    m_timeStamp = new QLineEdit(this);
    m_arguments = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("CodeSignLocation"));
    m_certificate->setObjectName(QStringLiteral("CodeSignSPCFile"));
    m_key->setObjectName(QStringLiteral("CodeSignPVKFile"));
    m_timeStamp->setObjectName(QStringLiteral("CodeSignTimeStampURL"));
    m_arguments->setObjectName(QStringLiteral("CodeSignArguments"));

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(m_sign, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Signing &tool:"), this), row, 0);
    grid->addWidget(m_tool, row++, 1, 1, 2);
    // Lays out one label, edit and browse button and moves row on once the button is placed. It
    // captures grid and row by reference, which works because it is called only while OnInitDialog
    // runs.
    const auto pickerRow = [&](const QString &label, QLineEdit *edit, Picker picker,
                               const QString &name) {
        auto *text = new QLabel(label, this);
        text->setBuddy(edit);
        QToolButton *browse =
            browseButton(name, QStringLiteral("Browse your system for a file"));
        // The click handler outlives this function, so it takes picker by value.
        connect(browse, &QToolButton::clicked, this, [this, picker] { OnBrowse(picker); });
        grid->addWidget(text, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row++, 2);
    };
    pickerRow(QStringLiteral("Tool &location:"), m_location, SigningTool,
              QStringLiteral("BrowseTool"));
    pickerRow(QStringLiteral("&Certificate file:"), m_certificate, Certificate,
              QStringLiteral("BrowseCertificate"));
    pickerRow(QStringLiteral("Private &key file:"), m_key, PrivateKey,
              QStringLiteral("BrowseKey"));
    grid->addWidget(new QLabel(QStringLiteral("Time-stamp &URL:"), this), row, 0);
    grid->addWidget(m_timeStamp, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("&Arguments:"), this), row, 0);
    grid->addWidget(m_arguments, row++, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(
        QStringLiteral("New build configurations start with these settings."), this));
    layout->addStretch();

    setChecked(m_sign, m_values.codeSignSetups);
    // Only 0 and 1 have an item. Another stored number, such as 5, gives index -1 and an empty
    // selection, which SaveControls then leaves alone.
    m_tool->setCurrentIndex(m_values.codeSignTool >= 0 && m_values.codeSignTool < 2
                                ? m_values.codeSignTool
                                : -1);
    m_location->setText(pm::toQString(m_values.codeSignLocation));
    m_certificate->setText(pm::toQString(m_values.codeSignSPCFile));
    m_key->setText(pm::toQString(m_values.codeSignPVKFile));
    m_timeStamp->setText(pm::toQString(m_values.codeSignTimeStampURL));
    m_arguments->setText(pm::toQString(m_values.codeSignArguments));
}

// Pairs with pickerInfo: the same Picker must lead to the matching edit here and to the matching
// title and key there.
QLineEdit *CSAPrefsCodeSigningPage::editOf(Picker picker) const
{
    switch (picker) {
    case SigningTool:
        return m_location;
    case Certificate:
        return m_certificate;
    case PrivateKey:
        break;
    }
    return m_key;
}

void CSAPrefsCodeSigningPage::OnBrowse(Picker picker)
{
    const char *key = pickerInfo(picker).profileKey;
    const QString folder = pm::toQString(m_profile.GetProfileString("Directories", key, ""));
    // With no remembered folder yet, the dialog starts in the user's home folder.
    const QString start = folder.isEmpty() ? QDir::homePath() : folder;
    // An empty std::function would throw when called, so a page whose chooser was set to nothing
    // acts as if the user had cancelled.
    const QString chosen = m_choose ? m_choose(picker, start) : QString();
    // Leaving here on cancel keeps both the edit's text and the remembered folder as they were.
    if (chosen.isEmpty())
        return;
    editOf(picker)->setText(chosen);
    // The folder of the chosen file, not the file itself, is stored, and the next OnBrowse for
    // this picker starts there.
    m_profile.WriteProfileString("Directories", key,
                                 pm::toUtf8(pm::folderOfPath(chosen)));
}

bool CSAPrefsCodeSigningPage::SaveControls()
{
    m_values.codeSignSetups = checkedOf(m_sign);
    // With no tool selected the stored number is kept, so opening and saving the page does not
    // turn an unlisted 5 into -1.
    if (m_tool->currentIndex() >= 0)
        m_values.codeSignTool = m_tool->currentIndex();
    m_values.codeSignLocation = pm::toUtf8(m_location->text());
    m_values.codeSignSPCFile = pm::toUtf8(m_certificate->text());
    m_values.codeSignPVKFile = pm::toUtf8(m_key->text());
    m_values.codeSignTimeStampURL = pm::toUtf8(m_timeStamp->text());
    m_values.codeSignArguments = pm::toUtf8(m_arguments->text());
    // The texts are taken as typed, without a check that the files exist, so this page does not
    // refuse to save.
    return true;
}
