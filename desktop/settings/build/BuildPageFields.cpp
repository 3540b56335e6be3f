#include "desktop/settings/build/BuildPageFields.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/QtText.h"

#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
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
    auto *completer = new QCompleter(edit);
    auto *model = new QFileSystemModel(completer);
    model->setFilter(foldersOnly ? QDir::AllDirs | QDir::NoDotAndDotDot
                                 : QDir::AllEntries | QDir::NoDotAndDotDot);
    model->setRootPath(QString());
    completer->setModel(model);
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
    grid->addWidget(field, row, 1, 1, button != nullptr ? 1 : 2);
    if (button != nullptr)
        grid->addWidget(button, row, 2);
    return text;
}

QString pickFile(QWidget *parent, const QString &title, const std::string &filter,
                 const QString &initialName, const QString &folder, bool existingOnly)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("BuildFilePicker"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string &nameFilter : toDialogNameFilters(filter))
        filters.append(toQString(nameFilter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!initialName.isEmpty() && !initialName.contains(QLatin1Char('*')))
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace pm
