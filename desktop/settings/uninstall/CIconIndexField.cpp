/*
 * Pairs a free text edit with two auto-repeating arrow buttons that read the text, add or subtract
 * one and write the result back.
 */
#include "desktop/settings/uninstall/CIconIndexField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CIconIndexField::CIconIndexField(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    // Wide enough for seven digits in the current font.
    m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    row->addWidget(m_edit);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        arrows->addWidget(button);
    }
    row->addLayout(arrows);
    row->addStretch(1);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void CIconIndexField::SetValue(int value)
{
    m_edit->setText(QString::number(value));
}

// Surrounding blanks are accepted. On failure the caller's variable is left alone, so it keeps its
// previous number.
bool CIconIndexField::GetValue(int &value) const
{
    bool ok = false;
    const int read = m_edit->text().trimmed().toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

void CIconIndexField::step(int delta)
{
    int value = 0;
    if (!GetValue(value))
        value = 0;
    // The limits apply to the arrows only: a typed 1000 stepped down becomes 999 and is cut to
    // 255. Unreadable text counts as 0, so up gives 1 and down gives 0.
    SetValue(std::clamp(value + delta, kSpinMinimum, kSpinMaximum));
}
