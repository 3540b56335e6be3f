/*
 * Lets the user pick one of the action plugins known to the manager. Each row holds a pointer to
 * its plugin record, which the information pane and accept() both recover from the current
 * selection through pluginOf. A successful accept() leaves that pointer in m_chosen; cancelling
 * never sets it. The records still belong to the manager, so they must outlive the dialog and any
 * use of the choice.
 */
#include "ui/settings/resources/plugins/CAddActionPluginDlg.h"

#include "ui/common/help/ContextHelp.h"
#include "ui/common/interaction/MessageBoxes.h"
#include "ui/common/interaction/QtText.h"
#include "ui/common/interaction/SavedPlacement.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The cast is valid only because the constructor stores a CActionPluginInfo pointer under
// Qt::UserRole in each row; a row added without one would read back as null.
const CActionPluginInfo *pluginOf(const QListWidgetItem *item)
{
    return item == nullptr ? nullptr
                           : static_cast<const CActionPluginInfo *>(
                                 item->data(Qt::UserRole).value<const void *>());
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
    // Rows are placed by their text as they are added, so a row's index says nothing about the
    // plugin's position in GetPlugins().
    m_list->setSortingEnabled(true);
    for (const auto &plugin : plugins.GetPlugins()) {
        auto *item = new QListWidgetItem(pm::toQString(plugin->m_Name));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void *>(plugin.get())));
        m_list->addItem(item);
    }
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto *layout = new QVBoxLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Installed plugins:"), this);
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Author information:"), this));
    layout->addWidget(m_info, 1);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddActionPluginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddActionPluginDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { pm::showHelpTopic(kHelpKey); });
    pm::bindHelpKey(this, std::string(kHelpKey));
    // The pane follows the selection, not the clicked item, and goes blank when nothing is
    // selected.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        const CActionPluginInfo *plugin = selected.isEmpty() ? nullptr : pluginOf(selected[0]);
        m_info->setPlainText(plugin != nullptr ? pm::toQString(plugin->m_AuthorInfo) : QString());
    });
    // No test is needed here, since accept() does its own check for an empty selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

// Restoring comes before the modal loop and saving after it, both under the same key, so the next
// run finds what this one stored, be it confirmed or cancelled.
int CAddActionPluginDlg::exec()
{
    pm::restorePlacement(*this, "AddActionPluginDlg", QSize(380, 360));
    const int result = QDialog::exec();
    pm::savePlacement(*this, "AddActionPluginDlg");
    return result;
}

// Overrides the QDialog slot so that OK cannot close the dialog without a plugin: the notice is
// shown and the base accept() is not reached.
void CAddActionPluginDlg::accept()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    const CActionPluginInfo *plugin = selected.isEmpty() ? nullptr : pluginOf(selected[0]);
    if (plugin == nullptr) {
        pm::showMessageBox(this, QString::fromLatin1(kNoSelection), QStringLiteral("Notice"),
                           pm::MessageIcon::Warning);
        return;
    }
    // Set before the base call, so the choice is already in place when the dialog's accepted
    // signal goes out.
    m_chosen = plugin;
    QDialog::accept();
}
