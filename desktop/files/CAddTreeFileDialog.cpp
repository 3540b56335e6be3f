/*
 * Adds three radio buttons to a file dialog and keeps its file mode and name box in step with the
 * one chosen. DoModal checks the button of the preset m_nAddMode and applies that mode; later
 * clicks reach setMode, so m_nAddMode holds the last choice once exec returns.
 */
#include "desktop/files/CAddTreeFileDialog.h"

#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CAddTreeFileDialog::CAddTreeFileDialog(const QString &filter, QWidget *parent)
    : pm::ProgramFileDialog(parent)
{
    setObjectName(QStringLiteral("AddFiles"));
    setAcceptMode(AcceptOpen);
    setFileMode(ExistingFiles);
    setNameFilters(pm::fileTypeFilters(pm::toUtf8(filter)));
    setLabelText(Accept, QStringLiteral("Add"));

    auto *group = new QGroupBox(QStringLiteral("Add Mode"), this);
    group->setObjectName(QStringLiteral("AddMode"));
    auto *column = new QVBoxLayout(group);
    m_modes = new QButtonGroup(this);
    const QString texts[] = {QStringLiteral("Selected files only"),
                             QStringLiteral("All files in this folder"),
                             QStringLiteral("All files in this folder and all sub folders")};
    for (int mode = 0; mode < 3; ++mode) {
        auto *button = new QRadioButton(texts[mode], group);
        button->setObjectName(QStringLiteral("Mode%1").arg(mode));
        m_modes->addButton(button, mode);
        column->addWidget(button);
    }
    // The group takes a new row below the dialog's own widgets, across all their columns.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(group, grid->rowCount(), 0, 1, grid->columnCount());
    // idClicked comes from the user's clicks and not from setChecked, which is why DoModal calls
    // setMode itself.
    connect(m_modes, &QButtonGroup::idClicked, this, &CAddTreeFileDialog::setMode);
}

QRadioButton *CAddTreeFileDialog::ModeButton(int mode) const
{
    // An id without a button gives null, so callers have to test the result.
    return qobject_cast<QRadioButton *>(m_modes->button(mode));
}

void CAddTreeFileDialog::setMode(int mode)
{
    m_nAddMode = mode;
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    switch (mode) {
    case FolderFiles:
    case FolderTree:
        // The placeholder names no file: the dialog does not look for it.
    {
        setFileMode(AnyFile);
        const QString placeholder =
            QString::fromLatin1(mode == FolderFiles ? kFolderPlaceholder : kTreePlaceholder);
        selectFile(placeholder);
        // The dialog leaves the name box alone while it has the focus.
        if (name != nullptr && name->text() != placeholder)
            name->setText(placeholder);
        break;
    }
    default:
        setFileMode(ExistingFiles);
        if (name != nullptr)
            name->clear();
        break;
    }
    // The file mode resets the button's text.
    setLabelText(Accept, QStringLiteral("Add"));
}

int CAddTreeFileDialog::DoModal()
{
    // A preset outside 0 to 2, such as 3, checks no button, stays in m_nAddMode and leaves the
    // file mode as it was.
    const int preset = m_nAddMode;
    if (QRadioButton *button = ModeButton(preset))
        button->setChecked(true);
    if (preset >= 0 && preset <= 2)
        setMode(preset);
    return exec();
}
