/*
 * Passes plain text between the program and Qt's clipboard, and turns each change into a higher
 * count and a signal.
 */
#include "desktop/designer/DesktopClipboard.h"

#include "desktop/common/interaction/QtText.h"

#include <QClipboard>
#include <QGuiApplication>

DesktopClipboard::DesktopClipboard(QObject *parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &DesktopClipboard::onDataChanged);
}

std::string DesktopClipboard::text() const
{
    return pm::toUtf8(QGuiApplication::clipboard()->text());
}

void DesktopClipboard::setText(const std::string &text)
{
    // If Qt reports the change during setText, the count has already gone from, say, 4 to 5 and
    // the check below adds nothing.
    const unsigned long before = m_changes;
    QGuiApplication::clipboard()->setText(pm::toQString(text));
    // A platform that reports no change of its own still counts this one.
    if (m_changes == before)
        onDataChanged();
}

void DesktopClipboard::onDataChanged()
{
    // Counted before the signal, so a slot that reads changeCount() sees the new value.
    ++m_changes;
    emit changed();
}
