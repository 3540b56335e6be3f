/*
 * Edits a module's run-time folder and its list of support files. The widgets hold the only state:
 * SetFiles fills the list, New and Delete change it, and Files() reads it back. The page never
 * writes to a module, so its user has to fetch the results, the folder through TempFolderEdit().
 */
#include "desktop/settings/resources/dependencies/CDependencyPropsFiles.h"

#include "desktop/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QListWidgetItem *editableItem(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    // List items are not editable by default, so without this flag neither the user nor OnNew
    // could edit the line.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

} // namespace

CDependencyPropsFiles::CDependencyPropsFiles(QWidget *parent)
    : CBWPropertyPage(parent), m_folder(new QLineEdit(this)), m_files(new QListWidget(this))
{
    setObjectName(QStringLiteral("DependencyPropsFiles"));
    setWindowTitle(QStringLiteral("Files"));
    m_folder->setObjectName(QStringLiteral("RuntimeTempFolder"));
    m_files->setObjectName(QStringLiteral("Files"));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *folderLabel = new QLabel(QStringLiteral("Run-time &temporary folder:"), this);
    folderLabel->setBuddy(m_folder);
    auto *add = new QToolButton(this);
    add->setObjectName(QStringLiteral("New"));
    add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    add->setToolTip(QStringLiteral("New"));
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("Delete"));
    remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    remove->setToolTip(QStringLiteral("Delete"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Dependency files:"), this), 1);
    titleRow->addWidget(add);
    titleRow->addWidget(remove);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addWidget(m_folder);
    layout->addLayout(titleRow);
    layout->addWidget(m_files, 1);
    connect(add, &QToolButton::clicked, this, [this] { OnNew(); });
    connect(remove, &QToolButton::clicked, this, [this] { OnDelete(); });
}

void CDependencyPropsFiles::SetFiles(const std::vector<std::string> &files)
{
    // The new files replace the lines already there instead of adding to them.
    m_files->clear();
    for (const std::string &file : files)
        m_files->addItem(editableItem(pm::toQString(file)));
}

std::vector<std::string> CDependencyPropsFiles::Files() const
{
    std::vector<std::string> files;
    for (int row = 0; row < m_files->count(); ++row) {
        // Spaces around a path are dropped, and a line of nothing else is left out: " a.dll "
        // gives "a.dll", while "  " gives no entry.
        const QString text = m_files->item(row)->text().trimmed();
        if (!text.isEmpty())
            files.push_back(pm::toUtf8(text));
    }
    return files;
}

void CDependencyPropsFiles::OnNew()
{
    // The line starts empty; if it is left so, Files() skips it.
    QListWidgetItem *item = editableItem(QString());
    m_files->addItem(item);
    // The new line alone is chosen: Delete takes only what the author sees
    // chosen, never a line chosen before it.
    m_files->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    // Editing can open only once the item belongs to the list, so this comes last.
    m_files->editItem(item);
}

void CDependencyPropsFiles::OnDelete()
{
    // Deleting an item also takes it out of its list. selectedItems() returns a separate list of
    // pointers, so the loop is not disturbed as the rows go, and with nothing selected it does
    // nothing.
    qDeleteAll(m_files->selectedItems());
}
