/*
 * Lets the user pick a runtime module by name and, on request, opens the selected module's
 * information document. Rows carry pointers to the manager's module records, which accept() and
 * OnDetails() each recover from the current selection. Unlike the pointer in a row, the result in
 * m_chosen is taken from the module's name. The manager's records must stay in place while the
 * dialog is open.
 */
#include "ui/settings/resources/runtime/CAddRuntimeModuleDlg.h"

#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "ui/common/help/ContextHelp.h"
#include "ui/common/interaction/QtText.h"
#include "ui/common/interaction/SavedPlacement.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Gives null for a null item; otherwise undoes the const void * conversion made when the row was
// filled.
const CPMR7RTMData *moduleOf(const QListWidgetItem *item)
{
    return item == nullptr ? nullptr
                           : static_cast<const CPMR7RTMData *>(
                                 item->data(Qt::UserRole).value<const void *>());
}

} // namespace

CAddRuntimeModuleDlg::CAddRuntimeModuleDlg(const CPMR7RuntimeModuleManager &modules,
                                           std::string runtimesFolder, QWidget *parent)
    : QDialog(parent), m_runtimesFolder(std::move(runtimesFolder)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("AddRuntimeModuleDlg"));
    setWindowTitle(QStringLiteral("Add Runtime Module"));
    m_list->setObjectName(QStringLiteral("Modules"));
    // Sorting is not switched on here, so the rows follow the manager's order.
    for (const auto &module : modules.Modules()) {
        auto *item = new QListWidgetItem(pm::toQString(module->m_name));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void *>(module.get())));
        m_list->addItem(item);
    }
    auto *details = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                    QStringLiteral("&Details..."), this);
    details->setObjectName(QStringLiteral("Details"));
    details->setToolTip(QStringLiteral("See more details about the selected module"));
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto *detailsRow = new QHBoxLayout;
    detailsRow->addWidget(details);
    detailsRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(detailsRow);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    // The lambda drops the bool that OnDetails() returns, so a click with nothing to open passes
    // silently.
    connect(details, &QPushButton::clicked, this, [this] { OnDetails(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddRuntimeModuleDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddRuntimeModuleDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { pm::showHelpTopic(kHelpKey); });
    pm::bindHelpKey(this, std::string(kHelpKey));
}

// The placement is stored on OK and Cancel alike, because saving does not look at the result.
int CAddRuntimeModuleDlg::exec()
{
    pm::restorePlacement(*this, "AddRTModule", QSize(340, 320));
    const int result = QDialog::exec();
    pm::savePlacement(*this, "AddRTModule");
    return result;
}

void CAddRuntimeModuleDlg::accept()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    const CPMR7RTMData *module = selected.isEmpty() ? nullptr : moduleOf(selected[0]);
    // Without a choice the dialog stays open.
    if (module == nullptr)
        return;
    m_chosen = module->m_name;
    QDialog::accept();
}

// Leaves the dialog open and the choice unset. False means that no module is selected, that it
// names no information file, or that opening the document failed.
bool CAddRuntimeModuleDlg::OnDetails()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    const CPMR7RTMData *module = selected.isEmpty() ? nullptr : moduleOf(selected[0]);
    if (module == nullptr || module->m_infoFile.empty())
        return false;
    // The information file beside the modules, else the value as it stands.
    const std::string beside = pm::joinPath(
        pm::withoutTrailingSeparators(m_runtimesFolder, pm::PathStyle::Host),
        module->m_infoFile, pm::PathStyle::Host);
    // With the folder "runtimes/" and m_infoFile "info.txt", the trailing separator is dropped and
    // "info.txt" is joined to the folder. If that file exists it is opened; if not, plain
    // "info.txt" is passed on, which also lets a value that is a full path or other document
    // address through unchanged.
    const std::string target = pm::pathExists(pm::toNativePath(beside)) ? beside
                                                                         : module->m_infoFile;
    return pm::userInteraction().openDocument(target);
}
