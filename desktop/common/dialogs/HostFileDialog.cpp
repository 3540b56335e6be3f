/*
 * Turns a HostFileRequest into one run of ProgramFileDialog and the answer into HostPaths.
 * chooseHostPaths() does the work, and chooseHostPath() calls it and keeps the first path. An
 * empty result means that the dialog was not accepted.
 */
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/QtText.h"


namespace pm {

std::vector<HostPath> chooseHostPaths(QWidget *parent, const HostFileRequest &request)
{
    using Pick = HostFileRequest::Pick;
    // A start that names a file opens its folder with the file's name proposed; the constructor
    // tells the two apart.
    ProgramFileDialog dialog(parent, request.caption, toQString(request.start.native()));
    if (!request.objectName.isEmpty())
        dialog.setObjectName(request.objectName);
    switch (request.pick) {
        case Pick::ExistingFile:
            dialog.setAcceptMode(ProgramFileDialog::AcceptOpen);
            dialog.setFileMode(ProgramFileDialog::ExistingFile);
            break;
        case Pick::ExistingFiles:
            dialog.setAcceptMode(ProgramFileDialog::AcceptOpen);
            dialog.setFileMode(ProgramFileDialog::ExistingFiles);
            break;
        case Pick::AnyFile:
            dialog.setAcceptMode(ProgramFileDialog::AcceptOpen);
            dialog.setFileMode(ProgramFileDialog::AnyFile);
            break;
        case Pick::SaveFile:
            dialog.setAcceptMode(ProgramFileDialog::AcceptSave);
            dialog.setFileMode(ProgramFileDialog::AnyFile);
            break;
        case Pick::Folder:
            dialog.setOption(ProgramFileDialog::ShowDirsOnly);
            dialog.setFileMode(ProgramFileDialog::Directory);
            break;
    }
    // Empty fields are skipped from here on, so the dialog keeps its own defaults for them.
    if (!request.nameFilters.empty())
        dialog.setNameFilters(request.nameFilters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Comes after the constructor's own selectFile(), so this name wins over one taken from
    // request.start.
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
    // With Pick::ExistingFiles the paths after the first are dropped here.
    return chosen.empty() ? HostPath() : std::move(chosen.front());
}

} // namespace pm
