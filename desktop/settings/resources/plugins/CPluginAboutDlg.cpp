/*
 * Shows the details of one plugin and offers two ways to further help. The constructor fills the
 * texts once from the record, so later changes to it do not appear in an open dialog. The record
 * is also kept by reference for the help button, while the button for more plugins opens a fixed
 * help topic that does not depend on the plugin shown.
 */
#include "desktop/settings/resources/plugins/CPluginAboutDlg.h"

#include "desktop/common/help/ContextHelp.h"
#include "project/plugins/CActionPluginInfo.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/ResourceDialogs.h"
#include "desktop/settings/resources/plugins/CPluginsPage.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// m_plugin refers to the caller's object, which must live as long as the dialog because the help
// button uses it on each click.
CPluginAboutDlg::CPluginAboutDlg(const CActionPluginInfo &plugin, QWidget *parent)
    : QDialog(parent), m_plugin(plugin), m_header(pm::newPlainLabel(QString(), this)),
      m_info(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("PluginAboutDlg"));
    setWindowTitle(QStringLiteral("About Plugin"));
    m_header->setObjectName(QStringLiteral("Header"));
    m_info->setObjectName(QStringLiteral("Information"));
    m_info->setReadOnly(true);
    // One label holds three lines; an empty version still leaves its "Version: " line in place.
    std::string header = "Plugin Name: " + plugin.m_Name + "\nFile: " + plugin.m_RelativePath +
                         "\nVersion: " + plugin.m_Version;
    m_header->setText(pm::toQString(header));
    // Set as plain text, so any markup in the author information appears as typed.
    m_info->setPlainText(pm::toQString(plugin.m_AuthorInfo));

    auto *help = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton),
                                 QStringLiteral("Plugin &Help"), this);
    help->setObjectName(QStringLiteral("PluginHelp"));
    help->setToolTip(QStringLiteral("View the plugin's help file"));
    auto *more = new QPushButton(style()->standardIcon(QStyle::SP_DriveNetIcon),
                                 QStringLiteral("&More Plugins"), this);
    more->setObjectName(QStringLiteral("MorePlugins"));
    more->setToolTip(QStringLiteral("Get more plugins from the Web"));
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Buttons with the action role do not emit accepted or rejected, so both can be pressed
    // repeatedly while the dialog stays open.
    buttons->addButton(help, QDialogButtonBox::ActionRole);
    buttons->addButton(more, QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_info, 1);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    // The button box only sends the signal; without this connection OK would not close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { m_plugin.ShowHelpForPlugin(); });
    // The result is dropped on purpose: nothing in this dialog depends on whether the topic
    // opened.
    connect(more, &QPushButton::clicked, this,
            [] { (void)pm::showHelpTopic(CPluginsPage::kMorePluginsHelpKey); });
}

int CPluginAboutDlg::exec()
{
    return pm::execPlaced(*this, "PluginAboutDlg", QSize(400, 320));
}
