/*
 * Lets the user pick one installed plugin from a sorted list. Each list item carries a pointer to
 * the manager's own record, which the selection handler uses to show the author information and
 * accept stores in m_chosen. Nothing is copied, so the manager's plugins must outlive both the
 * dialog and the use of Chosen.
 */
#include "desktop/settings/resources/plugins/CAddActionPluginDlg.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/ResourceDialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The cast relies on the constructor, which attaches only CActionPluginInfo pointers to the items;
// the result is null while nothing is selected.
const CActionPluginInfo *selectedPlugin(const QListWidget &list)
{
    return static_cast<const CActionPluginInfo *>(pm::selectedChoice(list));
}

} // namespace

CAddActionPluginDlg::CAddActionPluginDlg(const CActionPluginManager &plugins, QWidget *parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_info(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("AddActionPluginDlg"));
    setWindowTitle(QStringLiteral("Add Action Plugin"));
    m_list->setObjectName(QStringLiteral("Plugins"));
    m_info->setObjectName(QStringLiteral("AuthorInfo"));
    m_info->setReadOnly(true);
    // Sorting separates row numbers from the manager's order, so a plugin has to be found through
    // its item's pointer, not by its row.
    m_list->setSortingEnabled(true);
    for (const auto &plugin : plugins.GetPlugins())
        pm::addChoice(*m_list, plugin->m_Name, plugin.get());
    auto *layout = new QVBoxLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Installed plugins:"), this);
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Author information:"), this));
    layout->addWidget(m_info, 1);
    pm::addDialogButtons(*this, *layout, kHelpKey);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const CActionPluginInfo *plugin = selectedPlugin(*m_list);
        m_info->setPlainText(plugin != nullptr ? pm::toQString(plugin->m_AuthorInfo) : QString());
    });
    // A double click takes the same path as OK, including the check in accept.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

int CAddActionPluginDlg::exec()
{
    return pm::execPlaced(*this, "AddActionPluginDlg", QSize(380, 360));
}

void CAddActionPluginDlg::accept()
{
    const auto *plugin = static_cast<const CActionPluginInfo *>(
        pm::selectedChoiceOrWarn(*this, *m_list, kNoSelection));
    // With no selection the dialog stays open and m_chosen keeps its value.
    if (plugin == nullptr)
        return;
    m_chosen = plugin;
    QDialog::accept();
}
