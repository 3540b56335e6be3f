/*
 * Keeps whatever text the author types and limits only the arrows to the range. Number reads the
 * text afresh at each call, so there is no stored value that could differ from what is shown.
 */
#include "desktop/screens/properties/items/CNumberSpinEdit.h"

#include "desktop/screens/properties/core/items/EditFieldDialog.h"
#include "desktop/common/interaction/QtText.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>

CNumberSpinEdit::CNumberSpinEdit(int low, int high, QWidget *parent)
    : QAbstractSpinBox(parent), m_low(low), m_high(high)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    // Room for the widest number of the range and the arrows.
    const QString widest = QString::number(std::max(std::abs(low), std::abs(high)) * 10);
    // The extra factor of ten leaves room for one more digit: a range of 1 to 500 is measured as
    // 5000.
    setMinimumWidth(fontMetrics().horizontalAdvance(widest) + 32);
}

QString CNumberSpinEdit::Text() const { return lineEdit()->text(); }

void CNumberSpinEdit::SetText(const QString &text) { lineEdit()->setText(text); }

void CNumberSpinEdit::SetNumber(int value) { SetText(QString::number(value)); }

std::optional<int> CNumberSpinEdit::Number() const
{
    int value = 0;
    if (!pm::parseWholeInteger(pm::toUtf8(Text()), value))
        return std::nullopt;
    return value;
}

void CNumberSpinEdit::stepBy(int steps)
{
    // Text that is no number steps from the low end. With a range of 1 to 500, a typed 900 is
    // first brought to 500, so one step down gives 499.
    const int from = Number().value_or(m_low);
    // The sum is made in long long so that a large step cannot overflow before it is clamped.
    const long long to = static_cast<long long>(std::clamp(from, m_low, m_high)) + steps;
    SetNumber(static_cast<int>(std::clamp<long long>(to, m_low, m_high)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled CNumberSpinEdit::stepEnabled() const
{
    const std::optional<int> value = Number();
    // Both arrows stay live on unreadable text, so a click can replace it with a number.
    if (!value)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*value < m_high)
        enabled |= StepUpEnabled;
    if (*value > m_low)
        enabled |= StepDownEnabled;
    return enabled;
}
