/*
 * Builds the edits, browse buttons, grid rows and file picker that the Build Settings pages share.
 * A path field is built on the plain one, so what textEdit() turns off is off in both. A page
 * creates a field with its parent first and then hands it to addRow(), which gives the label the
 * same parent.
 */
#include "desktop/settings/build/BuildPageFields.h"
#include "desktop/common/dialogs/HostFileDialog.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/QtText.h"

#include <QCompleter>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace pm {

CPMREdit *textEdit(QWidget *parent)
{
    auto *edit = new CPMREdit(parent);
    edit->m_bSpellCheck = false;
    return edit;
}

CPMREdit *pathEdit(QWidget *parent, bool foldersOnly)
{
    CPMREdit *edit = textEdit(parent);
    // The completer is a child of the edit and goes with it.
    auto *completer = new QCompleter(edit);
    completer->setModel(pm::readOnlyFileModel(
        completer, foldersOnly ? QDir::AllDirs | QDir::NoDotAndDotDot
                               : QDir::AllEntries | QDir::NoDotAndDotDot));
    // Case counts, so "doc" does not offer "Documents".
    completer->setCaseSensitivity(Qt::CaseSensitive);
    edit->setCompleter(completer);
    return edit;
}

QToolButton *browseButton(QWidget *parent, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setToolTip(tip);
    return button;
}

QLabel *addRow(QGridLayout *grid, int row, const QString &label, QWidget *field,
               QWidget *button)
{
    auto *text = new QLabel(label, field->parentWidget());
    text->setBuddy(field);
    grid->addWidget(text, row, 0);
    // Without a button the field spans columns 1 and 2, so its right edge lines up with the
    // buttons of other rows.
    grid->addWidget(field, row, 1, 1, button != nullptr ? 1 : 2);
    if (button != nullptr)
        grid->addWidget(button, row, 2);
    return text;
}

QString pickFile(QWidget *parent, const QString &title, const std::string &filter,
                 const QString &initialName, const QString &folder, bool existingOnly)
{
    // A name with a star, such as "*.exe", is a pattern and is not proposed; the request then
    // carries an empty name.
    const bool proposed = !initialName.isEmpty() && !initialName.contains(QLatin1Char('*'));
    const HostPath chosen =
        chooseHostPath(parent,
                       {.caption = title,
                        .start = HostPath::fromNative(toUtf8(folder)),
                        .nameFilters = fileTypeFilters(filter),
                        .pick = existingOnly ? HostFileRequest::Pick::ExistingFile
                                             : HostFileRequest::Pick::AnyFile,
                        .proposedName = proposed ? initialName : QString(),
                        .objectName = QStringLiteral("BuildFilePicker")});
    return toQString(chosen.native());
}

} // namespace pm
