/*
 * Shows the CRC-32 of one file in a modal dialog and lets the user copy it. DoModal and OnBrowse
 * both hand a path to ShowFileCrc, which has fileCrc32 read the file on the calling thread and
 * fills the two edits only after a complete read, so the path and the number shown belong
 * together. A failed read comes back as a Status and ends in a message box. OnCopy takes the
 * number from the edit.
 */
#include "desktop/common/dialogs/CCRCCalculateDialog.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "foundation/text/ClipboardText.h"
#include "platform/HostFile.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"
#include "desktop/common/interaction/WaitCursor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <zlib.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBlock = 2048;
// Restoring and saving must use the same key, or the dialog would not find the placement it kept.
const char *const kCrcPlacement = "CalCRCDlg";

} // namespace

std::optional<std::uint32_t> fileCrc32(const pm::HostPath &path, pm::Status *why)
{
    // A pipe or a device chosen here would keep the dialog reading for ever.
    int fd = -1;
    if (pm::Status opened = pm::openRegularFile(path, fd); !opened.ok()) {
        if (why)
            *why = std::move(opened);
        return std::nullopt;
    }
    // This call returns zlib's starting value, 0, which is also the result for an empty file.
    uLong crc = crc32(0L, Z_NULL, 0);
    char block[kBlock];
    long long got = 0;
    // Each call continues from the value before it, so the result is that of one pass over the
    // file however the reads divide it. Only `got` bytes are passed on, as a block may be partly
    // filled. The loop ends at 0, the end of the file, and below 0, an error.
    while ((got = pm::readUpTo(fd, block, sizeof block)) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block), static_cast<uInt>(got));
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    // A read that fails midway gives no value at all, so the CRC of a partial file is never
    // returned.
    if (got < 0) {
        if (why)
            *why = pm::Status::failure(pm::errorText(error), error);
        return std::nullopt;
    }
    // uLong may be 64 bits wide, but a CRC-32 fits in 32, so the cast loses nothing.
    return static_cast<std::uint32_t>(crc);
}

CCRCCalculateDialog::CCRCCalculateDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalculateCRC"));
    setWindowTitle(QStringLiteral("Calculate File CRC"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileName"));
    m_file->setReadOnly(true);
    m_crc = new QLineEdit(this);
    m_crc->setObjectName(QStringLiteral("CrcValue"));
    m_crc->setReadOnly(true);
    m_browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setToolTip(QStringLiteral("Browse for a file"));
    m_browse->setIconSize(QSize(16, 16));
    m_copy = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(),
                             this);
    m_copy->setObjectName(QStringLiteral("Copy"));
    m_copy->setToolTip(QStringLiteral("Copy CRC value to clipboard"));
    m_copy->setIconSize(QSize(16, 16));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    // Enter closes the dialog. Close goes through reject, so the result of exec says nothing about
    // whether a CRC was shown.
    close->setDefault(true);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);

    // The edits and the line stretch with the width; the buttons keep to the right.
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("File:"), this), 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("CRC:"), this), 1, 0);
    grid->addWidget(m_crc, 1, 1);
    grid->addWidget(m_copy, 1, 2);
    grid->addWidget(line, 2, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Row 4 is empty and takes the spare height, which keeps the other rows together at the top.
    grid->setRowStretch(4, 1);

    connect(m_browse, &QPushButton::clicked, this, &CCRCCalculateDialog::OnBrowse);
    connect(m_copy, &QPushButton::clicked, this, &CCRCCalculateDialog::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { pm::showHelpTopic("CALCULATE_FILE_CRC"); });
    pm::bindHelpKey(this, std::string("CALCULATE_FILE_CRC"));
}

CCRCCalculateDialog::~CCRCCalculateDialog() = default;

int CCRCCalculateDialog::DoModal()
{
    pm::restorePlacement(*this, kCrcPlacement, QSize(460, 150));
    // A file behind another user's link is shown as one that cannot be read.
    struct stat info {};
    const pm::Status looked =
        pm::lookAtFile(pm::HostPath::fromNative(pm::toUtf8(m_strInitialPath)), info);
    // An initial path that is missing or names a folder is passed over without a message. A
    // refused link goes on to ShowFileCrc so that the user is told why.
    if (!m_strInitialPath.isEmpty() &&
        ((looked.ok() && S_ISREG(info.st_mode)) || pm::isRefusedLink(looked)))
        ShowFileCrc(m_strInitialPath);
    const int result = exec();
    pm::savePlacement(*this, kCrcPlacement);
    return result;
}

bool CCRCCalculateDialog::ShowFileCrc(const QString &path)
{
    std::optional<std::uint32_t> crc;
    pm::Status why;
    {
        // The inner block ends the WaitCursor object before a message box can open. The dialog is
        // enabled again there too, ahead of both outcomes.
        setEnabled(false);
        pm::WaitCursor wait;
        crc = fileCrc32(pm::HostPath::fromNative(pm::toUtf8(path)), &why);
        // Enabled again whatever the result.
        setEnabled(true);
    }
    if (!crc) {
        // Passing both texts to one arg call fills the two places in a single pass, so a "%2"
        // within the path is not taken for a placeholder.
        pm::showMessageBox(this,
                           QStringLiteral("The file \"%1\" cannot be read%2.")
                               .arg(path, pm::toQString(pm::refusedLinkNote(why))),
                           QStringLiteral("Error"), pm::MessageIcon::Error);
        return false;
    }
    m_file->setText(path);
    // The value is unsigned, so 0xFFFFFFFF shows as 4294967295 and not as -1.
    m_crc->setText(QString::number(*crc));
    return true;
}

void CCRCCalculateDialog::OnBrowse()
{
    const pm::HostPath chosen = pm::chooseHostPath(
        this,
        {.caption = QStringLiteral("Open"),
         .start = pm::HostPath::fromNative(pm::toUtf8(pm::folderOfPath(m_file->text()))),
         .nameFilters = {QStringLiteral("All Files (*)")}});
    // An empty path means no file was chosen; the file and CRC on show stay.
    if (chosen.empty())
        return;
    ShowFileCrc(pm::toQString(chosen.native()));
}

void CCRCCalculateDialog::OnCopy()
{
    m_crc->selectAll();
    // The whole text of the edit is copied, whatever is selected; before any file has been read
    // that is an empty text.
    SetClipboardText(pm::toUtf8(m_crc->text()));
    m_crc->deselect();
}
