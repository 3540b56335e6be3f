#include "desktop/common/dialogs/ProgramFileDialog.h"

#include "desktop/common/interaction/FileIconsByName.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include "foundation/text/MatchWildcard.h"
#include "platform/HeldFolder.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QStyle>

namespace pm {

namespace {

// The icons and kinds Qt shows for the files it lists, told by their names
// alone: Qt's own provider opens each file whose name tells no kind to guess
// it from what the file holds.
class IconsByName final : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override
    {
        // The style's icons, as the desktop's provider gives them.
        static constexpr struct
        {
            IconType type;
            QStyle::StandardPixmap pixmap;
        } styleIcons[] = {
            {Computer, QStyle::SP_ComputerIcon}, {Desktop, QStyle::SP_DesktopIcon},
            {Trashcan, QStyle::SP_TrashIcon},    {Network, QStyle::SP_DriveNetIcon},
            {Drive, QStyle::SP_DriveHDIcon},     {Folder, QStyle::SP_DirIcon},
            {File, QStyle::SP_FileIcon},
        };
        for (const auto &styleIcon : styleIcons) {
            if (styleIcon.type == type)
                return QApplication::style()->standardIcon(styleIcon.pixmap);
        }
        return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    }

    // What the list already knows of the entry (root, folder) and its name:
    // nothing more is asked of the file.
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return fileIconByName(info.fileName(), info.isDir());
    }

    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QCoreApplication::translate("pm::ProgramFileDialog", "Drive");
        if (info.isDir())
            return QCoreApplication::translate("pm::ProgramFileDialog", "Folder");
        if (info.isFile())
            return fileKindByName(info.fileName());
        // A named pipe, a device, a socket or a link that leads nowhere: no
        // file to tell a kind of.
        if (info.isSymLink())
            return QCoreApplication::translate("pm::ProgramFileDialog", "Shortcut");
        return QCoreApplication::translate("pm::ProgramFileDialog", "Unknown");
    }
};

QAbstractFileIconProvider *iconsByName()
{
    // Shared by every dialog and path field, and outliving them all.
    static IconsByName provider;
    return &provider;
}

} // namespace

ProgramFileDialog::Start ProgramFileDialog::startOf(const QString &path)
{
    // Told as Qt's own dialog tells it, by a look at what stands at the path
    // (never an open): a folder, or a file in the folder that holds it.
    const QFileInfo start(path);
    if (path.isEmpty() || start.isDir())
        return {path, {}};
    return {start.absolutePath(), start.fileName()};
}

ProgramFileDialog::ProgramFileDialog(QWidget *parent, const QString &caption,
                                     const QString &folder)
    : ProgramFileDialog(parent, caption, startOf(folder))
{
}

ProgramFileDialog::ProgramFileDialog(QWidget *parent, const QString &caption,
                                     const Start &start)
    // Qt's dialog is made on the folder alone: made on a file's path, it would
    // ask its own provider of icons about the file before this one is in place.
    : QFileDialog(parent, caption, start.folder)
{
    // Qt's own dialog (the desktop's not taken) has its list made by now.
    keepReadOnly();
    QFileDialog::setIconProvider(iconsByName());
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
    // Qt turns Delete and Rename on whenever its read-only is turned off
    // (through QFileDialog's setOption or its "options" property, before or
    // while the dialog shows): read-only comes back at that moment.
    for (const QString &name : {QStringLiteral("qt_rename_action"),
                                QStringLiteral("qt_delete_action")}) {
        if (auto *action = findChild<QAction *>(name)) {
            connect(action, &QAction::enabledChanged, this, [this](bool enabled) {
                if (enabled)
                    keepReadOnly();
            });
        }
    }
    if (!start.proposedName.isEmpty())
        selectFile(start.proposedName);
}

void ProgramFileDialog::setOption(ChangeableOption option, bool on)
{
    QFileDialog::setOption(Option(option), on);
}

bool ProgramFileDialog::testOption(ChangeableOption option) const
{
    return QFileDialog::testOption(Option(option));
}

void ProgramFileDialog::setNameFilters(const FileTypeFilters &filters)
{
    // Qt reads the masks from the last brackets of each text, and with its
    // details hidden shows what comes before them: the description as it
    // stands, followed by the masks as Qt's list matches them.
    QStringList texts;
    m_fileTypes.clear();
    for (const FileTypeFilter &filter : filters) {
        m_fileTypes.append(toQString(filter.choice.description).simplified());
        QStringList masks;
        for (const std::string &mask : filter.choice.masks) {
            for (const std::string &listed : MasksWithoutTrailingDotRule(mask)) {
                if (!masks.contains(toQString(listed)))
                    masks.append(toQString(listed));
            }
        }
        texts.append(toQString(filter.choice.description) + QStringLiteral(" (") +
                     masks.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    QFileDialog::setOption(QFileDialog::HideNameFilterDetails, true);
    QFileDialog::setNameFilters(texts);
}

QString ProgramFileDialog::selectedNameFilter() const
{
    // Qt gives the text shown or, in later versions, the text it was given.
    const QString chosen = QFileDialog::selectedNameFilter();
    if (m_fileTypes.contains(chosen))
        return chosen;
    return m_fileTypes.value(QFileDialog::nameFilters().indexOf(chosen));
}

void ProgramFileDialog::selectNameFilter(const QString &filter)
{
    if (const qsizetype at = m_fileTypes.indexOf(filter); at >= 0)
        QFileDialog::selectNameFilter(QFileDialog::nameFilters().value(at));
}

void ProgramFileDialog::setNameFilters(const QStringList &filters)
{
    setNameFilters(fileTypeFilters(filters));
}

void ProgramFileDialog::setNameFilter(const QString &filter)
{
    setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
}

void ProgramFileDialog::keepReadOnly()
{
    QFileDialog::setOption(QFileDialog::DontUseNativeDialog, true);
    QFileDialog::setOption(QFileDialog::ReadOnly, true);
    QFileDialog::setOption(QFileDialog::HideNameFilterDetails, true);
    // Read-only that was on already changes nothing in Qt's dialog: what it
    // turned on with read-only off is turned off here.
    if (auto *files = findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model")))
        files->setReadOnly(true);
    for (const QString &name : {QStringLiteral("qt_rename_action"),
                                QStringLiteral("qt_delete_action")}) {
        if (auto *action = findChild<QAction *>(name))
            action->setEnabled(false);
    }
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

bool ProgramFileDialog::isListedFolder(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const auto *files = findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
    if (files == nullptr)
        return false;
    const QModelIndex listed = files->index(path);
    return listed.isValid() && files->isDir(listed);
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
    model->setIconProvider(iconsByName());
    model->setReadOnly(true);
    model->setFilter(filters);
    model->setRootPath(QString());
    return model;
}

void listFilesByNameOnly(QObject &window)
{
    for (QFileSystemModel *files : window.findChildren<QFileSystemModel *>()) {
        files->setIconProvider(iconsByName());
        files->setReadOnly(true);
    }
}

} // namespace pm
