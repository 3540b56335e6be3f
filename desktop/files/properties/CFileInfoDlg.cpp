#include "desktop/files/properties/CFileInfoDlg.h"

#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

CFileInfoDlg::CFileInfoDlg(const std::string &hostPath, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileInformation"));
    const QString path = pm::toQString(hostPath);
    const QFileInfo info(path);
    setWindowTitle(QStringLiteral("%1 Properties").arg(info.fileName()));
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);

    addRow(QStringLiteral("Name:"), info.fileName());
    addRow(QStringLiteral("Location:"), info.absolutePath());
    const qint64 bytes = info.size();
    addRow(QStringLiteral("Size:"),
           QStringLiteral("%1 bytes").arg(QLocale::c().toString(bytes)));
    const auto when = [](const QDateTime &time) {
        return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"))
                              : QString();
    };
    addRow(QStringLiteral("Modified:"), when(info.lastModified()));
    addRow(QStringLiteral("Accessed:"), when(info.lastRead()));
    QStringList attributes;
    if (!info.isWritable())
        attributes << QStringLiteral("Read-only");
    if (info.isHidden())
        attributes << QStringLiteral("Hidden");
    addRow(QStringLiteral("Attributes:"),
           attributes.isEmpty() ? QStringLiteral("Normal")
                                : attributes.join(QStringLiteral(", ")));

    const CBWGetFileVersionInfo version;
    const std::string fileVersion = version.GetFileVersion(hostPath);
    if (!fileVersion.empty()) {
        addRow(QStringLiteral("File version:"), pm::toQString(fileVersion));
        addRow(QStringLiteral("Product version:"),
               pm::toQString(version.GetProductVersion(hostPath)));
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
    field->setObjectName(label);
    m_form->addRow(label, field);
}

QString CFileInfoDlg::Value(const QString &label) const
{
    auto *field = findChild<QLabel *>(label);
    return field ? field->text() : QString();
}
