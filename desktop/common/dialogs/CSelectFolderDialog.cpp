/*
 * Turns the toolkit's file dialog into a folder chooser with an editable path field of its own.
 * The constructor puts that field in the place of the file-name field and keeps it in step with
 * the folder being browsed. accept() goes by the field's text alone: it makes the path absolute,
 * offers to create a missing folder and leaves the result in m_strPath.
 */
#include "desktop/common/dialogs/CSelectFolderDialog.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include "foundation/files/PathFunctions.h"
#include "platform/HostFile.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <sys/stat.h>

namespace {

// Finds the dialog's built-in widgets by object name; a name that is not there is passed over.
void hideChild(pm::ProgramFileDialog &dialog, const char *name)
{
    if (QWidget *child = dialog.findChild<QWidget *>(QString::fromLatin1(name)))
        child->hide();
}

// The path without the separators at its end; the root stays.
QString withoutTrailingSeparators(QString path)
{
    const auto separatorAtEnd = [&path] {
        return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
    };
    // The size check keeps a lone separator: "/home/a//" becomes "/home/a", while "/" stays as it
    // is.
    while (path.size() > 1 && separatorAtEnd())
        path.chop(1);
    return path;
}

} // namespace

CSelectFolderDialog::CSelectFolderDialog(bool showFiles, const QString &initialFolder,
                                         const QString &filter, QWidget *parent)
    : pm::ProgramFileDialog(parent), m_strTitle(tr("Select folder")), m_bShowFiles(showFiles),
      m_currentFolder(new QLineEdit(this))
{
    setFileMode(Directory);
    setOption(ShowDirsOnly, !showFiles);
    if (showFiles && !filter.isEmpty())
        setNameFilter(filter);
    setLabelText(Accept, tr("Select"));
    if (!initialFolder.isEmpty())
        setDirectory(initialFolder);

    // The file-name field gives way to the folder's own field, under its label.
    setLabelText(FileName, tr("Current Folder"));
    auto *fileName = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *grid = qobject_cast<QGridLayout *>(layout());
    // Stays -1 when the grid or the field is not found, or when the field is not in that grid.
    const int at = grid != nullptr && fileName != nullptr ? grid->indexOf(fileName) : -1;
    if (at >= 0) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        grid->addWidget(m_currentFolder, row, column, rows, columns);
        fileName->hide();
    } else if (grid != nullptr) {
        // Without a known place the field gets a new row at the bottom, across all columns.
        grid->addWidget(m_currentFolder, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // The label's shortcut now leads to the visible field instead of the hidden one.
    if (auto *label = findChild<QLabel *>(QStringLiteral("fileNameLabel")))
        label->setBuddy(m_currentFolder);
    if (!showFiles || filter.isEmpty()) {
        hideChild(*this, "fileTypeCombo");
        hideChild(*this, "fileTypeLabel");
    }
    m_currentFolder->setText(initialFolder.isEmpty() ? directory().absolutePath() : initialFolder);
    // Follows folders that are entered; merely highlighting one does not change the field, and so
    // not the result either.
    connect(this, &ProgramFileDialog::directoryEntered, m_currentFolder,
            [this](const QString &folder) { m_currentFolder->setText(folder); });
}

void CSelectFolderDialog::showEvent(QShowEvent *event)
{
    setWindowTitle(m_strTitle);
    ProgramFileDialog::showEvent(event);
}

void CSelectFolderDialog::accept()
{
    QString path = m_currentFolder->text();
    // An emptied field stands for the folder being shown.
    if (path.isEmpty())
        path = directory().absolutePath();
    // A relative path names a folder below the one shown.
    path = withoutTrailingSeparators(directory().absoluteFilePath(path));
    const pm::HostPath folder = pm::HostPath::fromNative(pm::toUtf8(path));
    // A folder behind another user's link is there, but not the author's to
    // take, nor to make again.
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(folder, info);
    if (pm::isRefusedLink(looked)) {
        pm::showMessageBox(this, pm::toQString(looked.message()),
                           QApplication::applicationName(), pm::MessageIcon::Warning);
        return;
    }
    // True for a path that cannot be examined as well as for one that is there but is no folder.
    if (!looked.ok() || !S_ISDIR(info.st_mode)) {
        const QString question = path + QStringLiteral("\n\n")
                                 + tr("This path does not exist. Do you want to create it?");
        // After a No the path is still accepted below, so the caller can receive a folder that
        // does not exist.
        if (pm::askYesNoBox(this, question, QApplication::applicationName(), true)) {
            const pm::Status created = pm::createFolderLevels(folder);
            // The folder is looked up again after its creation; if either check fails, the dialog
            // stays open for another path.
            if (!created.ok() || !pm::isFolder(folder.native())) {
                pm::showMessageBox(this, tr("Could not create folder:") + QLatin1Char('\n') + path,
                                   QApplication::applicationName(), pm::MessageIcon::Warning);
                return;
            }
        }
    }
    // The result ends with one slash: "sub/" typed while /home/a is shown gives "/home/a/sub/",
    // and the root stays "/".
    m_strPath = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    // Skips the file dialog's own accept(), which would judge the hidden file-name field instead
    // of this path.
    QDialog::accept();
}
