/*
 * Moves one file's path and build configurations between public members and the widgets. exec
 * loads the widgets, so callers set the members between construction and exec. accept reads them
 * back and lets the subclass's CheckAndRead decide whether the dialog may close.
 */
#include "desktop/settings/resources/files/CFileConfigsDlg.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/ResourceDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

std::string chooseFile(QWidget *parent, const std::string &folder)
{
    return pm::chooseHostPath(parent,
                              {.caption = QStringLiteral("Open"),
                               .start = pm::HostPath::fromNative(folder),
                               .nameFilters = {QStringLiteral("All Files (*)")}})
        .native();
}

} // namespace

// Only the placement pointer is kept and it is used in exec, so the text must live as long as the
// dialog, as a string literal does.
CFileConfigsDlg::CFileConfigsDlg(const char *placement, const char *helpKey, QWidget *parent)
    : QDialog(parent), m_path(new QLineEdit(this)), m_tree(new CBuildConfigCheckTreeCtrl(this)),
      m_fields(new QVBoxLayout), m_placement(placement), m_choose(chooseFile)
{
    m_path->setObjectName(QStringLiteral("Path"));
    m_tree->setObjectName(QStringLiteral("ConfigTree"));
    auto *browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    browse->setObjectName(QStringLiteral("Browse"));
    browse->setToolTip(QStringLiteral("Browse for file"));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    auto *layout = new QVBoxLayout(this);
    auto *pathLabel = new QLabel(QStringLiteral("&Filename:"), this);
    pathLabel->setBuddy(m_path);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    // Still empty here; it holds a place between path and tree for the widgets a subclass adds
    // later.
    layout->addLayout(m_fields);
    layout->addWidget(new QLabel(QStringLiteral("Build configurations:"), this));
    layout->addWidget(m_tree, 1);
    pm::addDialogButtons(*this, *layout, helpKey);

    connect(browse, &QPushButton::clicked, this, [this] { this->browse(); });
}

int CFileConfigsDlg::exec()
{
    m_path->setText(pm::toQString(m_Path));
    m_tree->SetConfigManager(m_pConfigManager);
    m_tree->SetCheckedConfigs(m_BuildConfigs);
    // Runs after the path and tree are filled, so an override can rely on both.
    ShowFields();
    return pm::execPlaced(*this, m_placement, QSize(420, 360));
}

void CFileConfigsDlg::accept()
{
    // The members are written before the check so that CheckAndRead can use them. A failed check
    // leaves them changed, so callers should read them only after acceptance.
    m_Path = pm::toUtf8(m_path->text());
    m_tree->GetCheckedConfigs(m_BuildConfigs);
    if (!CheckAndRead())
        return;
    QDialog::accept();
}

void CFileConfigsDlg::FocusPath()
{
    m_path->setFocus();
    m_path->selectAll();
}

void CFileConfigsDlg::browse()
{
    const std::string path = m_choose ? m_choose(this, BrowseFolder()) : std::string();
    if (path.empty())
        return;
    // Member and edit are both updated before Browsed, so an override finds the new path in
    // either.
    m_Path = path;
    m_path->setText(pm::toQString(path));
    Browsed(path);
}
