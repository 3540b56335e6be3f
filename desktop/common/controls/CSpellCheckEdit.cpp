#include "desktop/common/controls/CSpellCheckEdit.h"

#include "desktop/common/controls/EditSpelling.h"

#include "scripting/spelling/CSpellChecker.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QTextCursor>

CSpellCheckEdit::CSpellCheckEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_spelling(std::make_unique<pm::EditSpelling>(*this, pm::linkedControlOf(*this)))
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The checker is linked from the start: it corrects words as they are typed.
    m_spelling->setUp(true);
}

CSpellCheckEdit::~CSpellCheckEdit() = default;

void CSpellCheckEdit::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    // A dictionary the set-up could not open is told once the window is up,
    // never while it is being built.
    QMetaObject::invokeMethod(
        this, [this] { m_spelling->tellProblems(); }, Qt::QueuedConnection);
}

void CSpellCheckEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        selectAll();
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_spelling->typed(QStringLiteral("\n"));
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        m_spelling->typed(event->text());
}

void CSpellCheckEdit::CheckSpelling()
{
    bool changed = false;
    if (m_spelling->checkControl(changed) && !changed)
        m_spelling->showComplete();
}
