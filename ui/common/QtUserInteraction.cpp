/*
 * Answers the program's requests for messages, questions, files and progress with Qt dialogs.
 * While a CWorkingWithCancelDlg is running it comes first: it owns new dialogs, receives progress
 * text, reports cancellation and pumps events. Otherwise the configured parent, the progress sink
 * or a plain EventPump takes over. Text is converted between UTF-8 and QString on the way in and
 * out.
 */
#include "ui/common/QtUserInteraction.h"

#include "ui/common/CWorkingWithCancelDlg.h"
#include "ui/common/EventPump.h"
#include "ui/common/QtText.h"
#include "ui/common/core/FileFilters.h"

#include "platform/DesktopOpen.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace pm {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// The working dialog must come first: EventPump lets input through by following parents, so a
// question owned by another window could be left without input during the work.
QWidget *QtUserInteraction::dialogParent() const
{
    if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running())
        return working;
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

void QtUserInteraction::showMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), toQString(caption), toQString(text), QMessageBox::Ok,
                    dialogParent());
    box.exec();
}

bool QtUserInteraction::askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, toQString(caption), toQString(text),
                    QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setDefaultButton(defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtUserInteraction::chooseFile(std::string_view caption, std::string_view startPath,
                                          std::string_view filter, bool forSaving)
{
    QFileDialog dialog(dialogParent(), toQString(caption));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string &nameFilter : toDialogNameFilters(filter))
        filters.append(toQString(nameFilter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (forSaving)
        dialog.setDefaultSuffix(toQString(defaultSuffixOf(filter)));
    const QFileInfo start(toQString(startPath));
    // Anything but an existing folder is taken as a file path: for "/a/b.txt" the dialog opens in
    // "/a" with "b.txt" filled in.
    if (!startPath.empty()) {
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    // An empty string tells the caller that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return toUtf8(dialog.selectedFiles().constFirst());
}

// The two counts are not shown. Empty text leaves the last message standing, and with neither
// dialog nor sink the text is dropped.
void QtUserInteraction::setProgress(std::string_view text, std::int64_t, std::int64_t)
{
    if (text.empty())
        return;
    if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running())
        working->SetMessageText(text);
    else if (m_progressSink)
        m_progressSink(toQString(text));
}

// Without a working dialog there is nothing to cancel, so the answer is false.
bool QtUserInteraction::isCancelled()
{
    const CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running();
    return working && working->m_bCancelled != 0;
}

void QtUserInteraction::stayResponsive()
{
    if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running()) {
        working->PumpMessages();
        return;
    }
    // Nothing is let through, so windows repaint but keyboard and mouse input to their widgets is
    // discarded.
    EventPump().pump();
}

void QtUserInteraction::openDocument(std::string_view hostPath)
{
    openWithDesktop(std::string(hostPath));
}

} // namespace pm
