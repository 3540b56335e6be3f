#pragma once

#include "desktop/common/dialogs/FileTypeFilter.h"
#include "platform/Paths.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace pm {

// What a window asks the file dialog for. The dialog is the program's own,
// ProgramFileDialog: never the desktop's native one (so that it looks the same
// everywhere and a test can answer it), read-only, its New Folder made through
// the platform.
struct HostFileRequest
{
    enum class Pick {
        ExistingFile,  // one file that is there (Open)
        ExistingFiles, // one or more files that are there
        AnyFile,       // a name that need not be there yet, with an Open button
        SaveFile,      // a name to write, with a Save button
        Folder,        // a folder, only folders shown
    };

    QString caption = {};
    // The folder the dialog starts in, or a file in it to propose; the dialog's
    // own start when empty.
    HostPath start = {};
    // The list of file types, the first chosen: "Description (*.a *.b)"
    // texts, or the product's pairs (fileTypeFilters).
    FileTypeFilters nameFilters = {};
    Pick pick = Pick::ExistingFile;
    // A name shown in the file field at first ("" for none).
    QString proposedName = {};
    // Added to a name typed without an extension ("" for none).
    QString defaultSuffix = {};
    // The dialog's object name, for the windows that look it up.
    QString objectName = {};
};

// Shows the file dialog modal on `parent`: the path chosen, as this machine
// gave it; empty when the author cancelled.
HostPath chooseHostPath(QWidget *parent, const HostFileRequest &request);
// The same for several files (Pick::ExistingFiles): every path chosen, in the
// dialog's order; none when cancelled.
std::vector<HostPath> chooseHostPaths(QWidget *parent, const HostFileRequest &request);

} // namespace pm
