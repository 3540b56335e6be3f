#pragma once

#include "desktop/common/dialogs/FileTypeFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QString>

class QAbstractFileIconProvider;
class QAbstractItemModel;
class QObject;
class QWidget;

namespace pm {

// The file dialog of the program, the one every file and folder dialog is or
// derives from. It is Qt's own dialog (never the desktop's native one, so that
// it looks the same everywhere and a test can answer it) made read-only: Qt
// deletes, renames and moves nothing from it, for Qt would do it by the path
// shown, through any link on the way. Its New Folder asks for the new folder's
// name and makes it through the folder shown, walked from its first name (a
// link another user owns on the way is refused and told); the new folder is
// then selected.
//
// Listing a folder opens none of its files: each file's icon and kind come
// from its name alone (Qt's own guess would open every file whose name tells
// no kind, by its path, and wait for good on a named pipe put in its place).
//
// Nothing reached through this class turns read-only off again: only the
// options below may be set, and Qt's static dialogs, which make a writable
// dialog of their own (or the desktop's), cannot be called through it. What
// Qt lets a caller do through QFileDialog itself (its setOption, its
// "options" property) is undone at once, shown or not: Delete and Rename
// never come on.
class ProgramFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // Opens in `folder`; a path of a file opens in the folder that holds it,
    // the file's name proposed.
    explicit ProgramFileDialog(QWidget *parent = nullptr, const QString &caption = {},
                               const QString &folder = {});

    // The options a caller may turn on or off. ReadOnly and
    // DontUseNativeDialog are none of them: they stay on; so does
    // HideNameFilterDetails, which shows each file type as it is written.
    enum ChangeableOption {
        ShowDirsOnly = QFileDialog::ShowDirsOnly,
        DontResolveSymlinks = QFileDialog::DontResolveSymlinks,
        DontConfirmOverwrite = QFileDialog::DontConfirmOverwrite,
        DontUseCustomDirectoryIcons = QFileDialog::DontUseCustomDirectoryIcons,
    };
    void setOption(ChangeableOption option, bool on = true);
    using QFileDialog::testOption;
    bool testOption(ChangeableOption option) const;
    // All the options at once would turn read-only off with the rest.
    void setOptions(Options options) = delete;
    // Another provider of icons could open the files listed to tell their kind.
    void setIconProvider(QAbstractFileIconProvider *provider) = delete;

    // Qt's static dialogs: none is shown through this class.
    template <typename... Any> static void getOpenFileName(Any &&...) = delete;
    template <typename... Any> static void getOpenFileNames(Any &&...) = delete;
    template <typename... Any> static void getSaveFileName(Any &&...) = delete;
    template <typename... Any> static void getExistingDirectory(Any &&...) = delete;
    template <typename... Any> static void getOpenFileUrl(Any &&...) = delete;
    template <typename... Any> static void getOpenFileUrls(Any &&...) = delete;
    template <typename... Any> static void getSaveFileUrl(Any &&...) = delete;
    template <typename... Any> static void getExistingDirectoryUrl(Any &&...) = delete;
    template <typename... Any> static void getOpenFileContent(Any &&...) = delete;
    template <typename... Any> static void saveFileContent(Any &&...) = delete;

    // The list of file types, the first chosen: each shown as it is written,
    // listing the files its masks choose as the program's masks do ("*.*"
    // lists README too). Qt would take the masks from a description's last
    // brackets and list "*.*" as names with a dot only.
    void setNameFilters(const FileTypeFilters &filters);
    void setNameFilters(const QStringList &filters);
    // One text, or several separated by ";;".
    void setNameFilter(const QString &filter);
    // The file types as the author reads them, the one chosen, and a choice
    // by the text the author reads.
    QStringList nameFilters() const { return m_fileTypes; }
    QString selectedNameFilter() const;
    void selectNameFilter(const QString &filter);

    // Read-only again, whatever was set since, before the dialog shows.
    void setVisible(bool visible) override;

    // Whether the list shows `path` as a folder (or a link to one), as the
    // list knows it: nothing of it is read.
    bool isListedFolder(const QString &path) const;

    // New Folder: asks for the name, makes the folder, selects it. A folder
    // that cannot be made is told with the reason; nothing else changes.
    void MakeNewFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the dialog opens for the path it is made with: that folder, or the
    // folder holding that file with the file's name proposed.
    struct Start
    {
        QString folder;
        QString proposedName;
    };
    static Start startOf(const QString &path);
    ProgramFileDialog(QWidget *parent, const QString &caption, const Start &start);

    void keepReadOnly();

    QStringList m_fileTypes;
};

// This machine's files and folders, as `filters` choose them, for the
// completion of a path field: read-only, so that nothing is renamed, removed
// or made through it, and, like the dialog, opening none of the files it
// lists. Its type offers no way to turn read-only off; should its "readOnly"
// property be set by name, it still renames, moves and takes in nothing.
QAbstractItemModel *readOnlyFileModel(QObject *parent, QDir::Filters filters);

// Gives every model of this machine's files that Qt made inside `window` on
// its own (the print dialog's output-file field completes with one, listing
// the author's home as the dialog is made) the way the program's own models
// list: icons and kinds told by names alone, nothing renamed or moved. Called
// as soon as such a window is made, before its first event is handled: Qt
// asks a model's provider of icons about each file as the files listed reach
// the window.
void listFilesByNameOnly(QObject &window);

} // namespace pm
