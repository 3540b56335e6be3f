/*
 * Asks for a project file and one of two versions, and gives them back in two public fields.
 * exec() copies the fields into the widgets, and accept() copies them back once the file has
 * passed its check. After Cancel the fields therefore still hold their earlier values.
 */
#include "desktop/designer/tools/CScanVBProjectDlg.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "platform/HostFile.h"
#include "platform/UserInteraction.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/controls/DialogButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <sys/stat.h>

CScanVBProjectDlg::CScanVBProjectDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanVBProject"));
    setWindowTitle(QStringLiteral("Scan Visual Basic Project"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_project = new QLineEdit(this);
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    row->addWidget(m_project, 1);
    row->addWidget(browse);
    auto *form = new QFormLayout;
    auto *label = new QLabel(QStringLiteral("Visual Basic &project file:"), this);
    label->setBuddy(m_project);
    form->addRow(label, row);
    layout->addLayout(form);
    auto *versions = new QGroupBox(QStringLiteral("Visual Basic version"), this);
    auto *versionLayout = new QHBoxLayout(versions);
    // Both buttons share the group box as parent, which makes Qt treat them as exclusive: checking
    // one clears the other.
    m_vb5 = new QRadioButton(QStringLiteral("Visual Basic &5.0"), versions);
    m_vb6 = new QRadioButton(QStringLiteral("Visual Basic &6.0"), versions);
    versionLayout->addWidget(m_vb5);
    versionLayout->addWidget(m_vb6);
    versionLayout->addStretch(1);
    layout->addWidget(versions);
    // OK, Cancel, and Help with F1 anywhere in the dialog.
    auto *buttons = pm::newDialogButtons(*this, "SCAN_VISUAL_BASIC_PROJECT");
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &CScanVBProjectDlg::OnBrowse);
    resize(460, 150);
}

int CScanVBProjectDlg::exec()
{
    // Filled at each exec() and not in the constructor, so that values set by the caller in
    // between are shown. A version other than 0 checks 6.0.
    m_project->setText(m_strProjectFile);
    (m_nVersion == 0 ? m_vb5 : m_vb6)->setChecked(true);
    return QDialog::exec();
}

void CScanVBProjectDlg::OnBrowse()
{
    const pm::HostPath chosen =
        pm::chooseHostPath(this,
                           {.caption = QStringLiteral("Visual Basic Project"),
                            .start = pm::HostPath::fromNative(pm::toUtf8(m_project->text())),
                            .nameFilters = {QStringLiteral("Visual Basic Projects (*.vbp *.VBP)"),
                                            QStringLiteral("All Files (*)")}});
    // An empty path leaves the typed text as it was.
    if (!chosen.empty())
        m_project->setText(pm::toQString(chosen.native()));
}

void CScanVBProjectDlg::accept()
{
    const QString path = m_project->text().trimmed();
    // Looked at as every file the program reads: one behind another user's
    // link is refused, the link named.
    struct stat info {};
    const pm::HostPath file = pm::HostPath::fromNative(pm::toUtf8(path));
    // An empty entry is turned into a failure without looking at the disk.
    const pm::Status looked =
        path.isEmpty() ? pm::Status::failure({}) : pm::lookAtFile(file, info);
    // The mode is read only if the look succeeded. A folder exists too, but is not a regular file
    // and is refused here.
    if (!looked.ok() || !S_ISREG(info.st_mode)) {
        pm::userInteraction().showMessage(pm::isRefusedLink(looked) ? looked.message()
                                                                    : std::string(kNoProject),
                                          "Scan Visual Basic Project", pm::MessageIcon::Warning);
        m_project->setFocus();
        // Returning without QDialog::accept() keeps the dialog open, so the path can be corrected.
        return;
    }
    // Stores the trimmed path, the same text that was checked.
    m_strProjectFile = path;
    m_nVersion = m_vb5->isChecked() ? 0 : 1;
    QDialog::accept();
}
