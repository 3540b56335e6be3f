/*
 * Puts one interface over two editors, a masked line edit and a plain multi-line edit, of which
 * BuildEditor makes one. Text goes in with its line ends turned to LF and comes out with CR LF,
 * and selection positions are converted to match. Changes by the program raise m_programmatic,
 * which holds back onUserEdit. Colours and the select-on-focus choice are stored and reach an
 * editor built later; text, selection and limit need an editor that exists.
 */
#include "desktop/screens/editor/windows/edits/EditBox.h"

#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/windows/edits/MaskedLineEdit.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "desktop/common/interaction/QtText.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace pm {

namespace {

// The multi-line editor: it may select its whole text when it gets the focus.
class PlainEdit final : public QPlainTextEdit
{
public:
    explicit PlainEdit(QWidget *parent) : QPlainTextEdit(parent) {}
    bool selectAllOnFocus = false;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        if (selectAllOnFocus) {
            selectAll();
            ensureCursorVisible();
        }
    }
};

// Pairs go first: "a\r\nb" becomes one line end, where replacing the lone CR first would give two.
// A CR on its own also ends a line.
QString toEditor(std::string_view text)
{
    QString q = toQString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

} // namespace

EditBox::EditBox(QWidget *parent) : QWidget(parent) {}

QWidget *EditBox::Editor() const
{
    return m_multi ? static_cast<QWidget *>(m_multi) : static_cast<QWidget *>(m_line);
}

// Replaces any earlier editor. Its text is not carried over, so the caller sets the text
// afterwards.
void EditBox::BuildEditor(const Setup &setup)
{
    delete m_line;
    delete m_multi;
    m_line = nullptr;
    m_multi = nullptr;
    Qt::Alignment align = setup.align == 1   ? Qt::AlignHCenter
                          : setup.align == 2 ? Qt::AlignRight
                                             : Qt::AlignLeft;
    if (setup.multiline) {
        auto *multi = new PlainEdit(this);
        multi->selectAllOnFocus = m_selectAllOnFocus;
        multi->setVerticalScrollBarPolicy(setup.verticalScroll ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
        multi->setHorizontalScrollBarPolicy(setup.horizontalScroll ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
        // Without a horizontal scroll bar long lines wrap at the widget's width, since they could
        // not be reached otherwise.
        multi->setLineWrapMode(setup.horizontalScroll ? QPlainTextEdit::NoWrap
                                                      : QPlainTextEdit::WidgetWidth);
        // Tab types a tab character here and does not move the focus.
        multi->setTabChangesFocus(false);
        QObject::connect(multi, &QPlainTextEdit::textChanged, this, [this] {
            // Only a real change of the text counts, not a change of format.
            const std::string now = EditText();
            if (now == m_lastText)
                return;
            // Remembered for program changes too, so the next user edit is compared with what the
            // editor really held.
            m_lastText = now;
            if (m_programmatic == 0 && onUserEdit)
                onUserEdit();
        });
        m_multi = multi;
        if (align != Qt::AlignLeft) {
            QTextOption option = multi->document()->defaultTextOption();
            option.setAlignment(align);
            multi->document()->setDefaultTextOption(option);
        }
    } else {
        m_line = new MaskedLineEdit(this);
        m_line->selectAllOnFocus = m_selectAllOnFocus;
        m_line->setEchoMode(setup.password ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setAlignment(align | Qt::AlignVCenter);
        m_line->onUserEdit = [this] {
            if (m_programmatic == 0 && onUserEdit)
                onUserEdit();
        };
    }
    // From here on Editor() is the new editor, as one of the two pointers has been set.
    Editor()->setLayoutDirection(setup.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    Editor()->setGeometry(rect());
    setFocusProxy(Editor());
    // Also runs applyPalette, which gives the new editor the colours stored so far.
    SetEditReadOnly(setup.readOnly);
    // A child made after its parent is visible stays hidden until it is shown.
    Editor()->show();
}

void EditBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes can come before BuildEditor, which fits the editor to the box itself.
    if (QWidget *editor = Editor())
        editor->setGeometry(rect());
}

void EditBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The background depends on the enabled state, so it is chosen anew.
    if (event->type() == QEvent::EnabledChange)
        applyPalette();
}

std::string EditBox::EditText() const
{
    if (m_multi) {
        QString text = m_multi->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return toUtf8(text);
    }
    return m_line ? toUtf8(m_line->text()) : std::string();
}

void EditBox::SetEditText(std::string_view text)
{
    // A count and not a flag: when a nested program change ends, the outer one still holds reports
    // back.
    ++m_programmatic;
    if (m_multi)
        m_multi->setPlainText(toEditor(text));
    else if (m_line)
        m_line->setText(toQString(text));
    m_lastText = EditText();
    --m_programmatic;
}

int EditBox::TextLength() const
{
    // Counts UTF-16 units of the CR LF text, not UTF-8 bytes: "ab", a line end and "cd" give 6.
    return static_cast<int>(toQString(EditText()).size());
}

// Takes one off for each CR LF pair that lies wholly before the position. In "ab\r\ncd" position
// 4, the start of "cd", becomes 3. Position 3, between CR and LF, has no whole pair before it and
// stays 3, which is also the start of "cd". Zero and negative values pass unchanged, and the upper
// end is left to the caller to limit.
int EditBox::toEditorPosition(int position) const
{
    if (!m_multi || position <= 0)
        return position;
    const QString text = toQString(EditText());
    int pairs = 0;
    for (int i = 0; i + 1 < std::min(position, static_cast<int>(text.size())); ++i) {
        if (text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++pairs;
    }
    return position - pairs;
}

// A negative start drops the selection and a negative end means the end of the text, so 0 and -1
// select everything. Positions past the end are cut to the text's length.
void EditBox::SetSelection(int start, int end)
{
    if (m_multi) {
        QTextCursor cursor = m_multi->textCursor();
        // characterCount includes the closing paragraph mark, which is no place for the caret.
        const int length = m_multi->document()->characterCount() - 1;
        if (start < 0) {
            cursor.clearSelection();
        } else {
            const int from = std::min(toEditorPosition(start), length);
            const int to = end < 0 ? length : std::min(toEditorPosition(end), length);
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        }
        // textCursor() gave a copy; the editor changes only when it is handed back.
        m_multi->setTextCursor(cursor);
    } else if (m_line) {
        if (start < 0) {
            m_line->deselect();
            return;
        }
        const int length = static_cast<int>(m_line->text().size());
        const int to = end < 0 ? length : std::min(end, length);
        // Qt wants a start and a length: with 5 characters, start 2 and end -1 give 2 and 3.
        m_line->setSelection(std::min(start, length), to - std::min(start, length));
    }
}

// Inserts at the caret if nothing is selected. The raised count keeps the editors' change signals
// from passing as the user's.
void EditBox::ReplaceSelection(std::string_view text)
{
    ++m_programmatic;
    if (m_multi)
        m_multi->textCursor().insertText(toEditor(text));
    else if (m_line)
        m_line->insert(toQString(text));
    m_lastText = EditText();
    --m_programmatic;
}

void EditBox::ScrollToCaret()
{
    if (m_multi)
        m_multi->ensureCursorVisible();
}

void EditBox::SelectAllText()
{
    if (m_multi) {
        m_multi->selectAll();
        m_multi->ensureCursorVisible();
    } else if (m_line) {
        m_line->selectAll();
    }
}

void EditBox::SetEditReadOnly(bool readOnly)
{
    if (m_multi)
        m_multi->setReadOnly(readOnly);
    else if (m_line)
        m_line->setReadOnly(readOnly);
    applyPalette();
}

bool EditBox::IsEditReadOnly() const
{
    if (m_multi)
        return m_multi->isReadOnly();
    return m_line && m_line->isReadOnly();
}

void EditBox::SetLimit(int limit)
{
    // Zero or less restores 32767, the line edit's default. A multi-line editor gets no limit.
    if (m_line)
        m_line->setMaxLength(limit > 0 ? limit : 32767);
}

void EditBox::SetEditColours(Colour background, Colour text)
{
    m_background = background;
    m_text = text;
    applyPalette();
}

void EditBox::SetSelectAllOnFocus(bool select)
{
    m_selectAllOnFocus = select;
    if (m_line)
        m_line->selectAllOnFocus = select;
    // m_multi is held as a plain QPlainTextEdit, so the cast is needed to reach the flag; it gives
    // null when there is no multi-line editor.
    if (auto *plain = dynamic_cast<PlainEdit *>(m_multi))
        plain->selectAllOnFocus = select;
}

void EditBox::applyPalette()
{
    QWidget *editor = Editor();
    if (!editor)
        return;
    const bool face = IsEditReadOnly() || !isEnabled();
    QPalette p = editor->palette();
    const QColor base = ToQColor(face ? GetSysColor(COLOR_BTNFACE) : m_background);
    p.setColor(QPalette::Active, QPalette::Base, base);
    // Set for each colour group, so the field looks the same when its window loses the activation.
    // The disabled text colour is left to the palette.
    p.setColor(QPalette::Inactive, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Active, QPalette::Text, ToQColor(m_text));
    p.setColor(QPalette::Inactive, QPalette::Text, ToQColor(m_text));
    editor->setPalette(p);
}

} // namespace pm
