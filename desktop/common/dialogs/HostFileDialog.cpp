#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/common/interaction/QtText.h"

#include <QFileDialog>

namespace pm {

std::vector<HostPath> chooseHostPaths(QWidget *parent, const HostFileRequest &request)
{
    using Pick = HostFileRequest::Pick;
    QFileDialog dialog(parent, request.caption, toQString(request.start.native()));
    if (!request.objectName.isEmpty())
        dialog.setObjectName(request.objectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.readOnly)
        dialog.setOption(QFileDialog::ReadOnly);
    switch (request.pick) {
        case Pick::ExistingFile:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case Pick::ExistingFiles:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFiles);
            break;
        case Pick::AnyFile:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        case Pick::SaveFile:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        case Pick::Folder:
            dialog.setOption(QFileDialog::ShowDirsOnly);
            dialog.setFileMode(QFileDialog::Directory);
            break;
    }
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    std::vector<HostPath> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    for (const QString &path : dialog.selectedFiles())
        chosen.push_back(HostPath::fromNative(toUtf8(path)));
    return chosen;
}

HostPath chooseHostPath(QWidget *parent, const HostFileRequest &request)
{
    std::vector<HostPath> chosen = chooseHostPaths(parent, request);
    return chosen.empty() ? HostPath() : std::move(chosen.front());
}

} // namespace pm
