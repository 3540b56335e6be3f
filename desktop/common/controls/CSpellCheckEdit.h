#pragma once

#include <QPlainTextEdit>

#include <memory>

namespace pm {
class EditSpelling;
}

// The multi-line edit of the text editor dialog, with a spelling check of its
// whole text and Ctrl+A for Select All. Its checker shares the designer's
// spelling settings with every other edit field.
class CSpellCheckEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CSpellCheckEdit(QWidget *parent = nullptr);
    ~CSpellCheckEdit() override;

    // The interactive check. A check in which nothing was corrected ends with
    // "The spelling check is complete."; corrections replace the text (one
    // step of Undo) and end it without a message.
    void CheckSpelling();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<pm::EditSpelling> m_spelling;
};
