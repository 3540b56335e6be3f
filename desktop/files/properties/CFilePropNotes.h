#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <QString>

#include <string>

class QPlainTextEdit;

// The Notes page of the entries' Properties sheets: the author's notes.
class CFilePropNotes : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CFilePropNotes(QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;

    QPlainTextEdit *NotesEdit() const { return m_notes; }

    std::string m_strNotes;
    bool m_bFolderReference = false;

private:
    QPlainTextEdit *m_notes;
    QString m_shown;
};
