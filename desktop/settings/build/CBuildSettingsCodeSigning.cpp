/*
 * Edits how a build configuration's setups are signed: whether at all, with which tool, and the
 * files and texts that go with it. LoadPage() and StorePage() mirror each other field by field, so
 * a new field needs a line in both. UpdateControls() enables the fields from the check box and the
 * chosen tool. OnBrowse() serves the three file fields and remembers the folder in the window
 * profile, so that the next dialog with the same key opens where the last file was taken.
 */
#include "desktop/settings/build/CBuildSettingsCodeSigning.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/settings/build/BuildPageFields.h"

#include "project/build/CBuildConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QToolButton>

CBuildSettingsCodeSigning::CBuildSettingsCodeSigning(BuildSettingsShared &shared,
                                                     QWidget *parent)
    : CBuildSettingsPage(shared, parent)
{
    m_sign = new QCheckBox(tr("&Sign the setup and its segments"), this);
    FieldsLayout()->addWidget(m_sign);
    // The signing fields share one parent, apart from the check box, so that UpdateControls() can
    // switch them together and leave the box usable.
    m_fields = new QWidget(this);
    auto *grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString browseTip = tr("Browse your system for a file");
    m_tool = new QComboBox(m_fields);
    // The position in this list is what the configuration stores as its tool, so the order of
    // kSigningTools matters.
    for (const char *tool : pm::kSigningTools)
        m_tool->addItem(QString::fromLatin1(tool));
    m_location = pm::pathEdit(m_fields, false);
    m_locationBrowse = pm::browseButton(m_fields, browseTip);
    m_certificate = pm::pathEdit(m_fields, false);
    m_certificateBrowse = pm::browseButton(m_fields, browseTip);
    m_privateKey = pm::pathEdit(m_fields, false);
    m_privateKeyBrowse = pm::browseButton(m_fields, browseTip);
    m_timeStamp = pm::textEdit(m_fields);
    m_description = pm::textEdit(m_fields);
    m_descriptionUrl = pm::textEdit(m_fields);
    m_arguments = pm::textEdit(m_fields);
    pm::addRow(grid, 0, tr("Signing &tool:"), m_tool);
    pm::addRow(grid, 1, tr("Tool &location:"), m_location, m_locationBrowse);
    pm::addRow(grid, 2, tr("&Certificate file:"), m_certificate, m_certificateBrowse);
    m_privateKeyLabel = pm::addRow(grid, 3, tr("&Private key file:"), m_privateKey,
                                   m_privateKeyBrowse);
    pm::addRow(grid, 4, tr("Time-stamp &server:"), m_timeStamp);
    pm::addRow(grid, 5, tr("&Description:"), m_description);
    pm::addRow(grid, 6, tr("Description &URL:"), m_descriptionUrl);
    pm::addRow(grid, 7, tr("Further &arguments:"), m_arguments);
    FieldsLayout()->addWidget(m_fields);
    FieldsLayout()->addStretch(1);

    // clicked and activated come from the user, not from setChecked() or setCurrentIndex(), so
    // filling the page in LoadPage() does not run these.
    connect(m_sign, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_tool, &QComboBox::activated, this, [this] { UpdateControls(); });
    connect(m_locationBrowse, &QToolButton::clicked, this,
            [this] { OnBrowse(pm::CodeSigningFile::Tool); });
    connect(m_certificateBrowse, &QToolButton::clicked, this,
            [this] { OnBrowse(pm::CodeSigningFile::Certificate); });
    connect(m_privateKeyBrowse, &QToolButton::clicked, this,
            [this] { OnBrowse(pm::CodeSigningFile::PrivateKey); });
}

void CBuildSettingsCodeSigning::LoadPage(const CBuildConfig &config)
{
    m_sign->setChecked(config.m_CodeSignSetups != 0);
    // Only 1 selects the second tool; a stored 3 shows the first one and is stored as 0 the next
    // time.
    m_tool->setCurrentIndex(config.m_CodeSigningTool == 1 ? 1 : 0);
    m_location->setText(pm::toQString(config.m_CodeSignLocation));
    m_certificate->setText(pm::toQString(config.m_CodeSignCertificateFile));
    m_privateKey->setText(pm::toQString(config.m_CodeSignPVKFile));
    m_timeStamp->setText(pm::toQString(config.m_CodeSignTimeStampURL));
    m_description->setText(pm::toQString(config.m_CodeSignDescription));
    m_descriptionUrl->setText(pm::toQString(config.m_CodeSignDescriptionURL));
    m_arguments->setText(pm::toQString(config.m_Arguments));
}

void CBuildSettingsCodeSigning::StorePage(CBuildConfig &config)
{
    config.m_CodeSignSetups = m_sign->isChecked() ? 1 : 0;
    config.m_CodeSigningTool = m_tool->currentIndex() == 1 ? 1 : 0;
    config.m_CodeSignLocation = pm::toUtf8(m_location->text());
    config.m_CodeSignCertificateFile = pm::toUtf8(m_certificate->text());
    config.m_CodeSignPVKFile = pm::toUtf8(m_privateKey->text());
    config.m_CodeSignTimeStampURL = pm::toUtf8(m_timeStamp->text());
    config.m_CodeSignDescription = pm::toUtf8(m_description->text());
    config.m_CodeSignDescriptionURL = pm::toUtf8(m_descriptionUrl->text());
    config.m_Arguments = pm::toUtf8(m_arguments->text());
}

void CBuildSettingsCodeSigning::UpdateControls()
{
    const pm::CodeSigningEnabling enabling =
        pm::codeSigningEnabling(m_sign->isChecked(), m_tool->currentIndex());
    // Labels are included, since addRow() gives them the field's parent. Only direct children are
    // touched, which leaves the inner widgets of the edits and lists to follow their own parent.
    for (QWidget *child : m_fields->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabling.fields);
    // Has to come after the loop above, which gave these three the general state: with `fields` on
    // and `privateKey` off, they are enabled there and disabled here.
    for (QWidget *widget : {static_cast<QWidget *>(m_privateKeyLabel),
                            static_cast<QWidget *>(m_privateKey),
                            static_cast<QWidget *>(m_privateKeyBrowse)})
        widget->setEnabled(enabling.privateKey);
}

void CBuildSettingsCodeSigning::OnBrowse(pm::CodeSigningFile file)
{
    StoreShown();
    // The dialog's settings depend on the tool chosen on the page as well as on the kind of file.
    const pm::FilePickerSettings picker = pm::codeSigningPicker(file, m_tool->currentIndex());
    pm::SettingsProfile &profile = pm::windowProfile();
    const std::string documents =
        pm::toUtf8(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Documents is handed in as the folder to use while the profile has none for this key.
    const std::string folder =
        profile.GetProfileString(pm::kPickerProfileSection, picker.profileKey, documents);
    const QString chosen =
        pm::pickFile(this, pm::toQString(picker.title), picker.filter,
                     pm::toQString(picker.initialName), pm::toQString(folder), true);
    // A cancelled dialog changes neither the field nor the remembered folder.
    if (chosen.isEmpty())
        return;
    CPMREdit *edit = file == pm::CodeSigningFile::Tool          ? m_location
                     : file == pm::CodeSigningFile::Certificate ? m_certificate
                                                                : m_privateKey;
    edit->setText(QDir::toNativeSeparators(chosen));
    // The first StoreShown() ran before the path was known, so it is called again with the path in
    // the field.
    StoreShown();
    profile.WriteProfileString(pm::kPickerProfileSection, picker.profileKey,
                               pm::toUtf8(QDir::toNativeSeparators(pm::folderOfPath(chosen))));
}
