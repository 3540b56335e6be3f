/*
 * Answers the core's questions with Qt windows, converting UTF-8 arguments on the way in and a
 * chosen path on the way out. The calls that depend on the working window ask
 * CWorkingWithCancelDlg::Running() afresh, so the owner of dialogs, progress, cancelling and event
 * pumping follow that window as it comes and goes. Without one they fall back to the parent or
 * active window, the progress sink, "not cancelled" and the pump.
 */
#include "desktop/common/interaction/QtUserInteraction.h"

#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/EventPump.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/core/FileFilters.h"

#include "platform/DesktopOpen.h"
#include "platform/HostFile.h"

#include <QApplication>

namespace pm {

QWidget *QtUserInteraction::dialogParent() const
{
    // The working window comes first so that a question asked during its run belongs to it and
    // stacks above it.
    if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running())
        return working;
    // A QPointer turns null when its window is destroyed, so a parent that is gone falls through
    // to the active window.
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

void QtUserInteraction::showMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    showMessageBox(dialogParent(), toQString(text), toQString(caption), icon);
}

bool QtUserInteraction::askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer)
{
    return askYesNoBox(dialogParent(), toQString(text), toQString(caption), defaultAnswer);
}

bool QtUserInteraction::askOkCancel(std::string_view text, std::string_view caption,
                                    MessageIcon icon)
{
    return askOkCancelBox(dialogParent(), toQString(text), toQString(caption), icon);
}

HostPath QtUserInteraction::chooseFile(std::string_view caption, const HostPath &startPath,
                                       std::string_view filter, bool forSaving)
{
    ProgramFileDialog dialog(dialogParent(), toQString(caption));
    dialog.setAcceptMode(forSaving ? ProgramFileDialog::AcceptSave : ProgramFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? ProgramFileDialog::AnyFile : ProgramFileDialog::ExistingFile);
    if (const FileTypeFilters filters = fileTypeFilters(filter); !filters.empty())
        dialog.setNameFilters(filters);
    // The dialog adds this suffix to a name typed without one.
    if (forSaving)
        dialog.setDefaultSuffix(toQString(defaultSuffixOf(filter)));
    if (!startPath.empty()) {
        const QString start = toQString(startPath.native());
        // A start path that is no folder, even one that does not exist yet, is taken as a file:
        // "/work/a.txt" opens "/work" with "a.txt" filled in.
        if (isFolder(startPath.native())) {
            dialog.setDirectory(wholePath(start));
        } else {
            dialog.setDirectory(folderOfPath(start));
            dialog.selectFile(toQString(startPath.fileName()));
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return HostPath::fromNative(toUtf8(dialog.selectedFiles().constFirst()));
}

void QtUserInteraction::setProgress(std::string_view text, std::int64_t, std::int64_t)
{
    // The working window keeps its text until it goes; the status text is
    // cleared when the work says it is over.
    if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running()) {
        if (!text.empty())
            working->SetMessageText(text);
    } else if (m_progressSink) {
        // Unlike the working window, the sink is given empty texts too, since an empty one clears
        // the status.
        m_progressSink(toQString(text));
    }
}

bool QtUserInteraction::isCancelled()
{
    const CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running();
    return working && working->m_bCancelled != 0;
}

void QtUserInteraction::stayResponsive()
{
    if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running()) {
        // The working window pumps for itself; returning here keeps m_pump from running as well.
        working->PumpMessages();
        return;
    }
    m_pump.pump();
}

bool QtUserInteraction::openDocument(const HostPath &path)
{
    return openDocumentWithCode(path) == 0;
}

int QtUserInteraction::openDocumentWithCode(const HostPath &path)
{
    return openWithDesktop(path.native());
}

bool QtUserInteraction::openWebAddress(std::string_view address)
{
    return openWithDesktop(address) == 0;
}

} // namespace pm
