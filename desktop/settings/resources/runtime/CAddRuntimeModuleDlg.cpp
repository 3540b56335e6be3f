#include "desktop/settings/resources/runtime/CAddRuntimeModuleDlg.h"

#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/ResourceDialogs.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

const CPMR7RTMData *selectedModule(const QListWidget &list)
{
    return static_cast<const CPMR7RTMData *>(pm::selectedChoice(list));
}

} // namespace

CAddRuntimeModuleDlg::CAddRuntimeModuleDlg(const CPMR7RuntimeModuleManager &modules,
                                           std::string runtimesFolder, QWidget *parent)
    : QDialog(parent), m_runtimesFolder(std::move(runtimesFolder)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("AddRuntimeModuleDlg"));
    setWindowTitle(QStringLiteral("Add Runtime Module"));
    m_list->setObjectName(QStringLiteral("Modules"));
    for (const auto &module : modules.Modules())
        pm::addChoice(*m_list, module->m_name, module.get());
    auto *details = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                    QStringLiteral("&Details..."), this);
    details->setObjectName(QStringLiteral("Details"));
    details->setToolTip(QStringLiteral("See more details about the selected module"));
    auto *detailsRow = new QHBoxLayout;
    detailsRow->addWidget(details);
    detailsRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(detailsRow);
    pm::addDialogButtons(*this, *layout, kHelpKey);
    connect(details, &QPushButton::clicked, this, [this] { OnDetails(); });
}

int CAddRuntimeModuleDlg::exec()
{
    return pm::execPlaced(*this, "AddRTModule", QSize(340, 320));
}

void CAddRuntimeModuleDlg::accept()
{
    const CPMR7RTMData *module = selectedModule(*m_list);
    // Without a choice the dialog stays open.
    if (module == nullptr)
        return;
    m_chosen = module->m_name;
    QDialog::accept();
}

bool CAddRuntimeModuleDlg::OnDetails()
{
    const CPMR7RTMData *module = selectedModule(*m_list);
    return module != nullptr && OpenInformation(m_runtimesFolder, *module);
}

bool CAddRuntimeModuleDlg::OpenInformation(const std::string &runtimesFolder,
                                           const CPMR7RTMData &module)
{
    if (module.m_infoFile.empty())
        return false;
    // The information file beside the modules, else the value as it stands.
    // The data file may have written the name with "\" between folders; the
    // runtimes folder is this machine's own, kept as it stands.
    const pm::HostPath info = pm::HostPath::fromStoredText(module.m_infoFile);
    const pm::HostPath beside =
        pm::HostPath::fromNative(runtimesFolder).normalised() / info.native();
    // Each is looked at as a read looks: a file behind another user's link is
    // not handed to the desktop's program, which would show (and could
    // write) what the link leads to; the author is told whose link it is.
    struct stat found {};
    const pm::Status besideLooked = pm::lookAtFile(beside, found);
    const pm::HostPath &target = besideLooked.ok() ? beside : info;
    const pm::Status looked = besideLooked.ok() || pm::isRefusedLink(besideLooked)
                                  ? besideLooked
                                  : pm::lookAtFile(info, found);
    if (pm::isRefusedLink(looked)) {
        pm::userInteraction().showMessage(looked.message(), "Error", pm::MessageIcon::Warning);
        return false;
    }
    return pm::userInteraction().openDocument(target);
}
