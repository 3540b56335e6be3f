/*
 * Pairs a text field with two arrows that change its number. The text is the only copy of the
 * value: reading parses it afresh, and stepping reads, adjusts and writes it back. The range binds
 * the arrows alone, not typed or set values.
 */
#include "desktop/preferences/CIntegerEdit.h"

#include "desktop/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

CIntegerEdit::CIntegerEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(new QToolButton(this)),
      m_down(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("Number"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *arrow : {m_up, m_down}) {
        arrow->setFixedSize(16, 11);
        // Holding an arrow down repeats its click and so keeps stepping, while NoFocus leaves the
        // cursor in the field.
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    m_edit->setMaximumWidth(60);
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit);
    layout->addLayout(arrows);
    layout->addStretch();
    setFocusProxy(m_edit);
    connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void CIntegerEdit::SetRange(int lowest, int highest)
{
    m_lowest = lowest;
    m_highest = highest;
}

void CIntegerEdit::SetValue(int value)
{
    m_edit->setText(QString::number(value));
}

bool CIntegerEdit::Value(int &value) const
{
    const std::string text = pm::toUtf8(m_edit->text().trimmed());
    if (text.empty())
        return false;
    const char *first = text.data();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped by hand.
    if (*first == '+')
        ++first;
    int parsed = 0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), parsed);
    // The whole text must be used up: "12a" parses as 12 but stops at the "a" and is refused. A
    // number too large for int reports an error, and value stays untouched.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

void CIntegerEdit::StepBy(int steps)
{
    int value = m_lowest;
    // In the range 0 to 100, a typed 250 stepped up becomes 251 and is clamped to 100. Unreadable
    // text starts again at the lowest value.
    if (Value(value))
        value = std::clamp(value + steps, m_lowest, m_highest);
    else
        value = std::clamp(value, m_lowest, m_highest);
    SetValue(value);
}
