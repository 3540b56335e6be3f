#pragma once

#include <QString>

#include <string>

class CPMREdit;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace pm {

// The small pieces the Build Settings pages are made of.

// A path field of the program's standard edit that completes host paths as
// the author types (folders only, or files and folders).
CPMREdit *pathEdit(QWidget *parent, bool foldersOnly);
// A plain field of the program's standard edit.
CPMREdit *textEdit(QWidget *parent);
// The "..." button beside a path field.
QToolButton *browseButton(QWidget *parent, const QString &tip);
// A label, its field and (when given) a browse button on row `row` of `grid`.
QLabel *addRow(QGridLayout *grid, int row, const QString &label, QWidget *field,
               QWidget *button = nullptr);

// The open-file picker of the build pages: the product's filter, the name it
// proposes, the folder it opens in. With `existingOnly` only an existing file
// is taken, else any name in an existing folder. Empty when cancelled.
// The picker's object name is "BuildFilePicker".
QString pickFile(QWidget *parent, const QString &title, const std::string &filter,
                 const QString &initialName, const QString &folder, bool existingOnly);

} // namespace pm
