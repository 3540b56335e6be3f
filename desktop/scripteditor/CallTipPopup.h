#pragma once

#include <QLabel>

// The script editor's tips at the caret: an action's signature with the
// current argument in bold, or a completion suggestion in white on black.
class CallTipPopup : public QLabel
{
    Q_OBJECT

public:
    explicit CallTipPopup(QWidget *parent);

    // The signature with argument `current` (from 0; -1 none) in bold.
    void ShowSignature(const std::string &signature, int current, const QPoint &globalPos);
    void ShowCompletion(const QString &text, const QPoint &globalPos);

    bool IsCompletion() const { return m_completion; }
    int CurrentArgument() const { return m_current; }
    const std::string &Signature() const { return m_signature; }

private:
    void place(const QPoint &globalPos);

    std::string m_signature;
    int m_current = -1;
    bool m_completion = false;
};
