/*
 * Edits the icon and the version texts of a configuration, each group switched by its own check
 * box. The version texts are handled by index: the VersionField enum, the labels and the table in
 * versionText share one order, so loading and storing are plain loops. A change to one of the
 * three must be made in the others as well. When the page is checked, the fields are stored first
 * and the icon rule is then applied to the stored values.
 */
#include "desktop/settings/build/CBuildSettingsResources.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/build/BuildPageFields.h"
#include "desktop/settings/core/build/BuildPageRules.h"

#include "project/build/CBuildConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The configuration's text of each version field.
template <class Config> auto *versionText(Config &config, int field)
{
    // The element type follows the constness of Config: LoadPage gets pointers to const texts and
    // StorePage gets writable ones from the same table. Index 3, for example, is CompanyName in
    // the enum, "Company name:" among the labels and m_ResourceCompanyName here.
    decltype(&config.m_ResourceFileVersion) texts[] = {&config.m_ResourceFileVersion,    &config.m_ResourceProductVersion,
                            &config.m_ResourceComments,       &config.m_ResourceCompanyName,
                            &config.m_ResourceProductName,    &config.m_ResourceInternalName,
                            &config.m_ResourceFileDescription, &config.m_ResourceCopyright,
                            &config.m_ResourceTrademarks,     &config.m_ResourcePrivateBuild,
                            &config.m_ResourceSpecialBuild};
    // The index is not checked, so callers must stay within 0 to VersionFieldCount - 1, which is 0
    // to 10.
    return texts[field];
}

} // namespace

CBuildSettingsResources::CBuildSettingsResources(BuildSettingsShared &shared, QWidget *parent)
    : CBuildSettingsPage(shared, parent)
{
    auto *icon = new QGroupBox(tr("Icon"), this);
    auto *iconLayout = new QVBoxLayout(icon);
    m_customIcon = new QCheckBox(tr("Use a &custom icon"), icon);
    iconLayout->addWidget(m_customIcon);
    // A container of its own lets one setEnabled call reach the whole group, since Qt disables
    // child widgets with their parent. The check box stays outside it, or it could not be ticked
    // again once cleared.
    m_iconFields = new QWidget(icon);
    auto *iconGrid = new QGridLayout(m_iconFields);
    iconGrid->setContentsMargins(0, 0, 0, 0);
    m_iconFile = pm::pathEdit(m_iconFields, false);
    m_iconBrowse = pm::browseButton(m_iconFields, tr("Browse for a local icon file"));
    pm::addRow(iconGrid, 0, tr("&Icon file:"), m_iconFile, m_iconBrowse);
    iconLayout->addWidget(m_iconFields);
    FieldsLayout()->addWidget(icon);

    auto *version = new QGroupBox(tr("Version information"), this);
    auto *versionLayout = new QVBoxLayout(version);
    m_stamp = new QCheckBox(tr("&Stamp version information into the setup"), version);
    versionLayout->addWidget(m_stamp);
    m_versionFields = new QWidget(version);
    auto *grid = new QGridLayout(m_versionFields);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString labels[] = {tr("File version:"),    tr("Product version:"),
                              tr("Comments:"),        tr("Company name:"),
                              tr("Product name:"),    tr("Internal name:"),
                              tr("File description:"), tr("Legal copyright:"),
                              tr("Legal trademarks:"), tr("Private build:"),
                              tr("Special build:")};
    // The loop counter is both the grid row and the VersionField value, which VersionEdit relies
    // on.
    for (int i = 0; i < VersionFieldCount; ++i) {
        m_version[i] = pm::textEdit(m_versionFields);
        pm::addRow(grid, i, labels[i], m_version[i]);
    }
    versionLayout->addWidget(m_versionFields);
    FieldsLayout()->addWidget(version);
    FieldsLayout()->addStretch(1);

    // The clicked signal comes from the user's clicks and not from setChecked, so LoadPage does
    // not trigger it; after a load, LoadFromConfig runs UpdateControls instead.
    connect(m_customIcon, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_stamp, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_iconBrowse, &QToolButton::clicked, this, &CBuildSettingsResources::OnBrowseIcon);
}

void CBuildSettingsResources::LoadPage(const CBuildConfig &config)
{
    // Any non-zero flag shows as checked, and StorePage writes it back as 1.
    m_customIcon->setChecked(config.m_UseCustomIcon != 0);
    m_iconFile->setText(pm::toQString(config.m_CustomIconFile));
    m_stamp->setChecked(config.m_StampResources != 0);
    for (int i = 0; i < VersionFieldCount; ++i)
        m_version[i]->setText(pm::toQString(*versionText(config, i)));
}

void CBuildSettingsResources::StorePage(CBuildConfig &config)
{
    config.m_UseCustomIcon = m_customIcon->isChecked() ? 1 : 0;
    config.m_CustomIconFile = pm::toUtf8(m_iconFile->text());
    config.m_StampResources = m_stamp->isChecked() ? 1 : 0;
    for (int i = 0; i < VersionFieldCount; ++i)
        *versionText(config, i) = pm::toUtf8(m_version[i]->text());
}

bool CBuildSettingsResources::ValidatePage(const CBuildConfig &config)
{
    // The stored values can be used here because CheckConfig runs StorePage just before. The rule
    // gets the flag along with the path, and an empty result means there is no objection.
    const std::string problem =
        pm::customIconProblem(config.m_UseCustomIcon != 0, config.m_CustomIconFile);
    if (problem.empty())
        return true;
    pm::showMessageBox(window(), pm::toQString(problem), QStringLiteral("Notice"),
                       pm::MessageIcon::Information);
    // The focus goes to the field that needs correcting, and the false returned makes OnKillActive
    // keep the page open.
    m_iconFile->setFocus(Qt::OtherFocusReason);
    return false;
}

void CBuildSettingsResources::UpdateControls()
{
    m_iconFields->setEnabled(m_customIcon->isChecked());
    m_versionFields->setEnabled(m_stamp->isChecked());
}

void CBuildSettingsResources::OnBrowseIcon()
{
    // Everything typed on the page is stored before the picker opens, and stays stored if it is
    // cancelled.
    StoreShown();
    const QString chosen =
        pm::pickFile(this, QString(), pm::kIconFilter, QString(),
                     m_iconFile->text().isEmpty()
                         ? QString()
                         : pm::folderOfPath(m_iconFile->text()),
                     false);
    // An empty result means that no file was chosen; the icon path stays as it was.
    if (chosen.isEmpty())
        return;
    m_iconFile->setText(QDir::toNativeSeparators(chosen));
    // Stores again because the new path is so far only in the field.
    StoreShown();
}
