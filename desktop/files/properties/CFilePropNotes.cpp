/*
 * Shows the stored notes in a plain text editor and takes them back only when the text was edited.
 */
#include "desktop/files/properties/CFilePropNotes.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CFilePropNotes::CFilePropNotes(QWidget *parent) : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("Notes"));
    auto *layout = new QVBoxLayout(this);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("NotesText"));
    layout->addWidget(m_notes);
}

void CFilePropNotes::OnInitDialog()
{
    m_notes->setPlainText(pm::toQString(m_strNotes));
    // Read back from the editor, which turns "\r\n" into "\n"; comparing with m_strNotes itself
    // would make untouched multi-line notes look edited.
    m_shown = m_notes->toPlainText();
}

bool CFilePropNotes::OnKillActive()
{
    // Untouched notes stay as they were stored; edited ones get the line
    // breaks of a Windows edit field.
    const QString now = m_notes->toPlainText();
    if (now != m_shown) {
        QString notes = now;
        // The editor's text has bare "\n" breaks, so "a\nb" becomes "a\r\nb".
        notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        m_strNotes = pm::toUtf8(notes);
        m_shown = now;
    }
    return true;
}
