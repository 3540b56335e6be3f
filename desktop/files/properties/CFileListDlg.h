#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

// A message with the warning icon over a read-only list of file lines (one
// line per entry), closed with OK. Keeps its size and place ("FileListDlg").
class CFileListDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CFileListDlg(QWidget *parent = nullptr);

    // Set before exec().
    std::string m_strCaption;
    std::string m_strMessage;
    std::vector<std::string> m_FileLines;

    int exec() override;
    QPlainTextEdit *ListEdit() const { return m_list; }

private:
    class QLabel *m_message;
    QPlainTextEdit *m_list;
};
