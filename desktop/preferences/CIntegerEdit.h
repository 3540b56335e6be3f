#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A number typed in an edit, with arrows beside it that step within a range.
// What is typed is taken as it stands, even outside the range; a text that is
// no number is refused when the page is saved.
class CIntegerEdit : public QWidget
{
    Q_OBJECT

public:
    explicit CIntegerEdit(QWidget *parent = nullptr);

    void SetRange(int lowest, int highest);
    void SetValue(int value);
    // False when the text is no whole number.
    bool Value(int &value) const;
    void StepBy(int steps);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *Up() const { return m_up; }
    QToolButton *Down() const { return m_down; }

private:
    QLineEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_lowest = 0;
    int m_highest = 100;
};
