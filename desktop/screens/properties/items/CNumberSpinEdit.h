#pragma once

#include <QAbstractSpinBox>

#include <optional>

// A number field with arrows: the author may type any text (the page or
// dialog checks it when it is saved, with its own message), while the arrows
// step only within the field's range.
class CNumberSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    CNumberSpinEdit(int low, int high, QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    void SetNumber(int value);
    // The typed number when the text is a whole integer.
    std::optional<int> Number() const;
    int Low() const { return m_low; }
    int High() const { return m_high; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_low;
    int m_high;
};
