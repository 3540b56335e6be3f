#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class QLineEdit;
class QPushButton;

// Tools > Calculate File CRC: the CRC-32 of a file as an unsigned decimal
// number, with Browse, Copy to the clipboard, Close and Help.
class CCRCCalculateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCRCCalculateDialog(QWidget *parent = nullptr);
    ~CCRCCalculateDialog() override;

    // Shows the dialog; with an existing initial file its CRC first.
    int DoModal();
    // Computes and shows the CRC of the file; a file that cannot be read is
    // reported and the previous values stay.
    bool ShowFileCrc(const QString &path);
    void OnBrowse();
    void OnCopy();

    // The file the dialog opens with.
    QString m_strInitialPath;

    QLineEdit *FileEdit() const { return m_file; }
    QLineEdit *CrcEdit() const { return m_crc; }
    QPushButton *BrowseButton() const { return m_browse; }
    QPushButton *CopyButton() const { return m_copy; }

private:
    QLineEdit *m_file;
    QLineEdit *m_crc;
    QPushButton *m_browse;
    QPushButton *m_copy;
};

// The CRC-32 (reflected polynomial 0xEDB88320) of the whole file, read in
// blocks of 2048 bytes; none when the file cannot be read, with why in
// `why` when given (another user's link on its way named).
std::optional<std::uint32_t> fileCrc32(const pm::HostPath &path, pm::Status *why = nullptr);
