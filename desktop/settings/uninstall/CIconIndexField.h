#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// An icon index: an edit with up and down arrows beside it. The arrows step
// within 0 to 255; the edit takes any whole number typed.
class CIconIndexField : public QWidget
{
    Q_OBJECT

public:
    explicit CIconIndexField(QWidget *parent = nullptr);

    void SetValue(int value);
    // False when the text is not a whole number.
    bool GetValue(int &value) const;

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

    static constexpr int kSpinMinimum = 0;
    static constexpr int kSpinMaximum = 255;

private:
    void step(int delta);

    QLineEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
};
