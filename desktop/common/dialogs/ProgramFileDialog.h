#pragma once

#include <QDir>
#include <QFileDialog>
#include <QString>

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
class ProgramFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit ProgramFileDialog(QWidget *parent = nullptr, const QString &caption = {},
                               const QString &folder = {});

    // Read-only again, whatever was set since, before the dialog shows.
    void setVisible(bool visible) override;

    // New Folder: asks for the name, makes the folder, selects it. A folder
    // that cannot be made is told with the reason; nothing else changes.
    void MakeNewFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepReadOnly();
};

// This machine's files and folders, as `filters` choose them, for the
// completion of a path field: read-only, so that nothing is renamed, removed
// or made through it.
QAbstractItemModel *readOnlyFileModel(QObject *parent, QDir::Filters filters);

} // namespace pm
