#include "desktop/common/dialogs/ProgramFileDialog.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include "platform/HeldFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileSystemModel>
#include <QInputDialog>

namespace pm {

ProgramFileDialog::ProgramFileDialog(QWidget *parent, const QString &caption,
                                     const QString &folder)
    : QFileDialog(parent, caption, folder)
{
    keepReadOnly();
    // Qt's New Folder would make the folder by its path; the program's own
    // takes the place of Qt's on the button and in the list's menu.
    if (auto *button = findChild<QAbstractButton *>(QStringLiteral("newFolderButton"))) {
        disconnect(button, nullptr, this, nullptr);
        connect(button, &QAbstractButton::clicked, this, &ProgramFileDialog::MakeNewFolder);
        // Qt turns the button off again in every folder a read-only list
        // shows: the program's own New Folder stays on.
        button->installEventFilter(this);
    }
    if (auto *action = findChild<QAction *>(QStringLiteral("qt_new_folder_action"))) {
        disconnect(action, nullptr, this, nullptr);
        connect(action, &QAction::triggered, this, &ProgramFileDialog::MakeNewFolder);
    }
}

void ProgramFileDialog::setOption(ChangeableOption option, bool on)
{
    QFileDialog::setOption(Option(option), on);
}

bool ProgramFileDialog::testOption(ChangeableOption option) const
{
    return QFileDialog::testOption(Option(option));
}

void ProgramFileDialog::keepReadOnly()
{
    QFileDialog::setOption(QFileDialog::DontUseNativeDialog, true);
    QFileDialog::setOption(QFileDialog::ReadOnly, true);
    // Read-only takes New Folder away with Delete and Rename; the program's
    // own New Folder stays.
    if (auto *button = findChild<QAbstractButton *>(QStringLiteral("newFolderButton")))
        button->setEnabled(true);
}

bool ProgramFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button != nullptr && button->testAttribute(Qt::WA_ForceDisabled))
            button->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
}

void ProgramFileDialog::setVisible(bool visible)
{
    if (visible)
        keepReadOnly();
    QFileDialog::setVisible(visible);
}

void ProgramFileDialog::MakeNewFolder()
{
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("NewFolderName"));
    ask.setWindowTitle(tr("New Folder"));
    ask.setLabelText(tr("Name of the new folder:"));
    ask.setTextValue(tr("New Folder"));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString name = ask.textValue().trimmed();
    if (name.isEmpty())
        return;
    const QString folder = directory().absolutePath();
    HeldFolder held;
    Status made = HeldFolder::open(HostPath::fromNative(toUtf8(folder)), held);
    if (made.ok())
        made = held.makeFolder(toUtf8(name), 0777);
    if (!made.ok()) {
        showMessageBox(this,
                       tr("Could not create folder:") + QLatin1Char('\n') + folder +
                           QLatin1Char('/') + name + QStringLiteral("\n\n") +
                           toQString(made.message()),
                       QApplication::applicationName(), MessageIcon::Warning);
        return;
    }
    selectFile(name);
}

namespace {

// Qt's model of this machine's files, read-only whatever is set on it later:
// its "readOnly" property can be turned off by name, so what would rename a
// file (an edit) or copy, move or link one (a drop) by its path refuses here
// on its own.
class ReadOnlyFileModel : public QFileSystemModel
{
public:
    using QFileSystemModel::QFileSystemModel;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QFileSystemModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
    }
    bool setData(const QModelIndex &, const QVariant &, int) override { return false; }
    bool dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) override
    {
        return false;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
};

} // namespace

QAbstractItemModel *readOnlyFileModel(QObject *parent, QDir::Filters filters)
{
    auto *model = new ReadOnlyFileModel(parent);
    model->setReadOnly(true);
    model->setFilter(filters);
    model->setRootPath(QString());
    return model;
}

} // namespace pm
