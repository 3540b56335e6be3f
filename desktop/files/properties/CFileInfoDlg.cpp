/*
 * Fills a read-only dialog with label and value rows from one look at a file and, where it has
 * one, from its version resource. The rows are all made in the constructor, so the dialog shows
 * the file as it stood at that moment. addRow names each value label after its caption, and Value
 * finds the text again by that name.
 */
#include "desktop/files/properties/CFileInfoDlg.h"

#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "platform/HostFile.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <sys/stat.h>

CFileInfoDlg::CFileInfoDlg(const std::string &hostPath, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileInformation"));
    const QString path = pm::toQString(hostPath);
    const pm::HostPath file = pm::HostPath::fromNative(hostPath);
    // Looked at as every file the program reads: nothing is shown of one
    // behind another user's link.
    struct stat info {};
    // When the look fails, info keeps its zeros: the size row then reads 0 bytes, and found keeps
    // the time rows blank instead of showing 1970.
    const bool found = pm::lookAtFile(file, info).ok();
    const QString name = pm::toQString(std::string(file.fileName()));
    setWindowTitle(QStringLiteral("%1 Properties").arg(name));
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);

    addRow(QStringLiteral("Name:"), name);
    addRow(QStringLiteral("Location:"), pm::folderOfPath(path));
    const qint64 bytes = found ? qint64(info.st_size) : 0;
    // The C locale keeps the number's form the same whatever language the desktop runs in.
    addRow(QStringLiteral("Size:"),
           QStringLiteral("%1 bytes").arg(QLocale::c().toString(bytes)));
    // Drops the fraction of a second and formats in UTC, so the text does not depend on the
    // machine's time zone; a tv_sec of 0 gives "1970-01-01 00:00:00 UTC".
    const auto when = [found](const timespec &time) {
        return found ? QDateTime::fromSecsSinceEpoch(time.tv_sec, Qt::UTC)
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"))
                     : QString();
    };
    addRow(QStringLiteral("Modified:"), when(info.st_mtim));
    addRow(QStringLiteral("Accessed:"), when(info.st_atim));
    QStringList attributes;
    // Only the owner's write bit decides: mode 0444 is listed as read-only, 0464 too, 0644 is not.
    if (found && (info.st_mode & S_IWUSR) == 0)
        attributes << QStringLiteral("Read-only");
    if (name.startsWith(QLatin1Char('.')))
        attributes << QStringLiteral("Hidden");
    addRow(QStringLiteral("Attributes:"),
           attributes.isEmpty() ? QStringLiteral("Normal")
                                : attributes.join(QStringLiteral(", ")));

    const CBWGetFileVersionInfo version;
    const std::string fileVersion = version.GetFileVersion(hostPath);
    // An empty file version counts as having no version resource, and then none of the rows below
    // are asked for.
    if (!fileVersion.empty()) {
        addRow(QStringLiteral("File version:"), pm::toQString(fileVersion));
        addRow(QStringLiteral("Product version:"),
               pm::toQString(version.GetProductVersion(hostPath)));
        // Each key serves both as the string to look up and as the row's caption, so "CompanyName"
        // appears as "CompanyName:".
        for (const char *name : {"FileDescription", "ProductName", "CompanyName",
                                 "LegalCopyright"}) {
            const std::string value = version.GetVersionString(hostPath, name);
            if (!value.empty())
                addRow(QString::fromLatin1(name) + QLatin1Char(':'), pm::toQString(value));
        }
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void CFileInfoDlg::addRow(const QString &label, const QString &value)
{
    // Names and version texts come from the file as its maker wrote them.
    auto *field = pm::newPlainLabel(value, this);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The caption with its colon becomes the key for Value, so rewording a caption also changes
    // what callers must ask for.
    field->setObjectName(label);
    m_form->addRow(label, field);
}

QString CFileInfoDlg::Value(const QString &label) const
{
    // A missing row and a row with a blank value both give an empty string; callers cannot tell
    // them apart here.
    auto *field = findChild<QLabel *>(label);
    return field ? field->text() : QString();
}
