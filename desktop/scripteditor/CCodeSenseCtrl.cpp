/*
 * Wraps QScintilla as a Lua editor in which commands, addressed by number, do the work. A key
 * press becomes a HotKey, the editor's table turns that into a command, and ExecuteCommand runs it
 * as one Scintilla message or through its own switch; plain typing goes on to QScintilla. Both
 * routes feed the macro recorder, and PlayMacro sends the recorded steps back through ReplaceSel
 * and ExecuteCommand. Callers use lines and columns, which positionOf maps to byte positions.
 * Settings arrive through ApplySettings and leave through GetSettings, which adds what has changed
 * in the control since.
 */
#include "desktop/scripteditor/CCodeSenseCtrl.h"

#include "desktop/scripteditor/CFindReplaceDlg.h"
#include "desktop/scripteditor/CodeEditorSettingsDlg.h"
#include "desktop/scripteditor/LuaLexer.h"
#include "scripting/settings/EditorCommands.h"

#include "platform/SaveFile.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "desktop/common/interaction/QtText.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qsciprinter.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QPrinter>

namespace {

namespace cmd = pm::editorcmd;

// Marker numbers are bit positions in Scintilla's masks, so the bookmark shows up there as 1 << 1
// = 2.
constexpr int kBookmarkMarker = 1;
// Margins are numbered apart from markers, so the equal value is a coincidence: margin 0 holds the
// line numbers, margin 1 the bookmark symbols.
constexpr int kBookmarkMargin = 1;

// Editing commands that are one Scintilla message each.
int scintillaMessageOf(int command)
{
    // Zero means that no single message does the job. ExecuteCommand tests for it and goes on to
    // its own switch, so a command listed here never reaches a case of the same number there.
    switch (command) {
    case cmd::DeleteForward: return QsciScintillaBase::SCI_CLEAR;
    case cmd::DeleteBack: return QsciScintillaBase::SCI_DELETEBACK;
    case cmd::NewLine: return QsciScintillaBase::SCI_NEWLINE;
    case cmd::Tab: return QsciScintillaBase::SCI_TAB;
    case cmd::BackTab: return QsciScintillaBase::SCI_BACKTAB;
    case cmd::Left: return QsciScintillaBase::SCI_CHARLEFT;
    case cmd::Right: return QsciScintillaBase::SCI_CHARRIGHT;
    case cmd::Up: return QsciScintillaBase::SCI_LINEUP;
    case cmd::Down: return QsciScintillaBase::SCI_LINEDOWN;
    // VCHOME goes to the first character after the indentation and, when the caret is there
    // already, to column 0.
    case cmd::Home: return QsciScintillaBase::SCI_VCHOME;
    case cmd::End: return QsciScintillaBase::SCI_LINEEND;
    case cmd::PageUp: return QsciScintillaBase::SCI_PAGEUP;
    case cmd::PageDown: return QsciScintillaBase::SCI_PAGEDOWN;
    case cmd::DocumentStart: return QsciScintillaBase::SCI_DOCUMENTSTART;
    case cmd::DocumentEnd: return QsciScintillaBase::SCI_DOCUMENTEND;
    case cmd::WordLeft: return QsciScintillaBase::SCI_WORDLEFT;
    case cmd::WordRight: return QsciScintillaBase::SCI_WORDRIGHT;
    case cmd::SelectLeft: return QsciScintillaBase::SCI_CHARLEFTEXTEND;
    case cmd::SelectRight: return QsciScintillaBase::SCI_CHARRIGHTEXTEND;
    case cmd::SelectUp: return QsciScintillaBase::SCI_LINEUPEXTEND;
    case cmd::SelectDown: return QsciScintillaBase::SCI_LINEDOWNEXTEND;
    case cmd::SelectHome: return QsciScintillaBase::SCI_VCHOMEEXTEND;
    case cmd::SelectEnd: return QsciScintillaBase::SCI_LINEENDEXTEND;
    case cmd::SelectPageUp: return QsciScintillaBase::SCI_PAGEUPEXTEND;
    case cmd::SelectPageDown: return QsciScintillaBase::SCI_PAGEDOWNEXTEND;
    case cmd::SelectDocumentStart: return QsciScintillaBase::SCI_DOCUMENTSTARTEXTEND;
    case cmd::SelectDocumentEnd: return QsciScintillaBase::SCI_DOCUMENTENDEXTEND;
    case cmd::SelectWordLeft: return QsciScintillaBase::SCI_WORDLEFTEXTEND;
    case cmd::SelectWordRight: return QsciScintillaBase::SCI_WORDRIGHTEXTEND;
    case cmd::DeleteWordLeft: return QsciScintillaBase::SCI_DELWORDLEFT;
    case cmd::DeleteWordRight: return QsciScintillaBase::SCI_DELWORDRIGHT;
    case cmd::ToggleOverwrite: return QsciScintillaBase::SCI_EDITTOGGLEOVERTYPE;
    case cmd::Cancel: return QsciScintillaBase::SCI_CANCEL;
    case cmd::UpperCase: return QsciScintillaBase::SCI_UPPERCASE;
    case cmd::LowerCase: return QsciScintillaBase::SCI_LOWERCASE;
    case cmd::SelectAll: return QsciScintillaBase::SCI_SELECTALL;
    case cmd::Undo: return QsciScintillaBase::SCI_UNDO;
    case cmd::Redo: return QsciScintillaBase::SCI_REDO;
    default: return 0;
    }
}

} // namespace

// Translates a Qt key into the Windows virtual-key code that the hot key table is searched with. A
// key outside the ranges and cases below leaves key.key at its initial value; keyPressEvent takes
// 0 as "not a table key" and treats the press as possible typing.
pm::HotKey hotKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    pm::HotKey key;
    if (modifiers & Qt::ShiftModifier)
        key.modifiers |= pm::hotkeymod::Shift;
    if (modifiers & Qt::ControlModifier)
        key.modifiers |= pm::hotkeymod::Ctrl;
    if (modifiers & Qt::AltModifier)
        key.modifiers |= pm::hotkeymod::Alt;
    // Qt's values for these letters and digits equal their ASCII codes, which are also the
    // virtual-key codes: Key_A is 0x41 in both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        key.key = static_cast<std::uint8_t>(qtKey);
    } else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // The function keys are consecutive in both numberings, so F5 becomes 0x70 + 4 = 0x74.
        key.key = static_cast<std::uint8_t>(0x70 + (qtKey - Qt::Key_F1));
    } else {
        switch (qtKey) {
        case Qt::Key_Backspace: key.key = 0x08; break;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab. Both get the Tab code, and the Shift bit set above
        // tells them apart in the table.
        case Qt::Key_Backtab: key.key = 0x09; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: key.key = 0x0D; break;
        case Qt::Key_Escape: key.key = 0x1B; break;
        case Qt::Key_Space: key.key = 0x20; break;
        case Qt::Key_PageUp: key.key = 0x21; break;
        case Qt::Key_PageDown: key.key = 0x22; break;
        case Qt::Key_End: key.key = 0x23; break;
        case Qt::Key_Home: key.key = 0x24; break;
        case Qt::Key_Left: key.key = 0x25; break;
        case Qt::Key_Up: key.key = 0x26; break;
        case Qt::Key_Right: key.key = 0x27; break;
        case Qt::Key_Down: key.key = 0x28; break;
        case Qt::Key_Insert: key.key = 0x2D; break;
        case Qt::Key_Delete: key.key = 0x2E; break;
        default: break;
        }
    }
    return key;
}

CCodeSenseCtrl::CCodeSenseCtrl(QWidget *parent)
    : QsciScintilla(parent), m_lexer(new LuaLexer(this)),
      m_hotKeys(pm::HotKeyTable::Defaults()), m_settings(pm::CodeEditorSettings::Defaults())
{
    // Positions and columns are therefore bytes of UTF-8: an "é" before the caret counts as two
    // columns.
    setUtf8(true);
    // Sets what a new line inserts, CR LF; line ends already in a loaded text are not converted by
    // it.
    setEolMode(EolWindows);
    setLexer(m_lexer);
    // Every key goes through the editor's own table; none of QScintilla's
    // bindings stays (Ctrl+D, Ctrl+L and the like would otherwise win).
    standardCommands()->clearKeys();
    // Clearing the alternates too matters, as QScintilla keeps a second key for some commands
    // apart from the first.
    standardCommands()->clearAlternateKeys();
    markerDefine(QsciScintilla::Rectangle, kBookmarkMarker);
    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginMarkerMask(kBookmarkMargin, 1 << kBookmarkMarker);
    // With an empty mask the line number margin draws no bookmark symbols; they belong to margin
    // 1.
    setMarginMarkerMask(0, 0);
    setMarginLineNumbers(0, true);
    ApplySettings(m_settings);
}

CCodeSenseCtrl::~CCodeSenseCtrl() = default;

long CCodeSenseCtrl::positionOf(int line, int column) const
{
    const int lines = GetLineCount();
    if (line >= lines)
        return SendScintilla(SCI_GETLENGTH);
    if (line < 0)
        line = 0;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    return std::min(start + std::max(column, 0), end);
}

std::string CCodeSenseCtrl::GetText() const
{
    const int length = static_cast<int>(SendScintilla(SCI_GETLENGTH));
    // The range comes with the control's terminating zero.
    return bytes(0, length).left(length).toStdString();
}

void CCodeSenseCtrl::SetText(std::string_view text)
{
    // The message reads up to a terminating zero, which a string_view need not have, hence the
    // copy. ReplaceSel and InsertTextAt copy for the same reason.
    const std::string copy(text);
    SendScintilla(SCI_SETTEXT, copy.c_str());
}

int CCodeSenseCtrl::GetLineCount() const
{
    return static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

std::string CCodeSenseCtrl::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return {};
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The line end position lies before the line break, so the result carries no CR or LF.
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    return bytes(static_cast<int>(start), static_cast<int>(end)).left(static_cast<int>(end - start)).toStdString();
}

// The start is the smaller position whichever way the selection was made, so the range does not
// tell at which end the caret is. Without a selection both ends are the caret.
CCodeSenseCtrl::Range CCodeSenseCtrl::GetSel() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    Range range;
    range.startLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
    range.startColumn = static_cast<int>(start - SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(range.startLine)));
    range.endLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end)));
    range.endColumn = static_cast<int>(end - SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(range.endLine)));
    return range;
}

void CCodeSenseCtrl::SetSel(const Range &range)
{
    // The first position becomes the anchor and the second the caret, so the caret ends up at the
    // end of the range.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(positionOf(range.startLine, range.startColumn)),
                  positionOf(range.endLine, range.endColumn));
}

void CCodeSenseCtrl::SetCaret(int line, int column)
{
    // GOTOPOS also drops the selection and scrolls the caret into view.
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(positionOf(line, column)));
}

int CCodeSenseCtrl::CaretLine() const
{
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS))));
}

int CCodeSenseCtrl::CaretColumn() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return static_cast<int>(pos - SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(CaretLine())));
}

void CCodeSenseCtrl::ReplaceSel(std::string_view text)
{
    const std::string copy(text);
    // With nothing selected this inserts at the caret, which is how PlayMacro types its text
    // steps.
    SendScintilla(SCI_REPLACESEL, copy.c_str());
}

void CCodeSenseCtrl::InsertTextAt(int line, int column, std::string_view text)
{
    const std::string copy(text);
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(positionOf(line, column)), copy.c_str());
}

void CCodeSenseCtrl::AddText(std::string_view text)
{
    // This message takes a length, and it leaves caret and selection where they are.
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), std::string(text).c_str());
}

int CCodeSenseCtrl::GetBookmarkCount() const
{
    return static_cast<int>(GetBookmarks().size());
}

std::vector<int> CCodeSenseCtrl::GetBookmarks() const
{
    std::vector<int> lines;
    // The search includes its starting line, so it must go on at line + 1 or it would find the
    // same bookmark forever. It returns -1 after the last one. The lines come out in ascending
    // order, which the bookmark commands rely on.
    for (int line = markerFindNext(0, 1u << kBookmarkMarker); line >= 0;
         line = markerFindNext(line + 1, 1u << kBookmarkMarker)) {
        lines.push_back(line);
    }
    return lines;
}

// Replaces the whole set. Lines are checked against the present text, so the text has to be in
// place first. The margin keeps its width until UpdateBookmarkMargin or ShowLeftMargin is called.
void CCodeSenseCtrl::SetBookmarks(const std::vector<int> &lines)
{
    markerDeleteAll(kBookmarkMarker);
    for (int line : lines) {
        if (line >= 0 && line < GetLineCount())
            markerAdd(line, kBookmarkMarker);
    }
}

void CCodeSenseCtrl::ShowLeftMargin(bool show)
{
    // Kept besides the width because GetSettings reports it as the leftMargin setting.
    m_leftMargin = show;
    setMarginWidth(kBookmarkMargin, show ? 16 : 0);
}

void CCodeSenseCtrl::UpdateBookmarkMargin()
{
    ShowLeftMargin(GetBookmarkCount() > 0);
}

bool CCodeSenseCtrl::CanPaste() const
{
    return !isReadOnly() && !QApplication::clipboard()->text().isEmpty();
}

std::string CCodeSenseCtrl::GetMacro(int index) const
{
    return index >= 0 && index < pm::CodeEditorSettings::kMacroCount ? m_macros[static_cast<std::size_t>(index)]
                                                                       : std::string();
}

void CCodeSenseCtrl::SetMacro(int index, std::string bytes)
{
    if (index >= 0 && index < pm::CodeEditorSettings::kMacroCount)
        m_macros[static_cast<std::size_t>(index)] = std::move(bytes);
}

void CCodeSenseCtrl::PlayMacro(int index)
{
    // Playing is refused while another macro plays or one is being recorded, so playback cannot
    // nest or add its steps to a recording.
    if (m_playing || m_recording)
        return;
    m_playing = true;
    // Groups the steps so that one Undo takes back the whole macro's edits.
    beginUndoAction();
    for (const pm::MacroStep &step : pm::decodeMacro(GetMacro(index))) {
        if (step.kind == pm::MacroStep::Kind::Text)
            ReplaceSel(step.text);
        else if (step.command != cmd::RecordMacro
                 && (step.command < cmd::PlayMacro1 || step.command > cmd::PlayMacro10))
            ExecuteCommand(step.command);
    }
    endUndoAction();
    m_playing = false;
}

void CCodeSenseCtrl::recordCommand(int command)
{
    // RecordMacro is left out, or the command that stops a recording would become its last step.
    if (m_recording && command != cmd::RecordMacro)
        m_recorded.push_back({pm::MacroStep::Kind::Command, {}, static_cast<std::uint16_t>(command)});
}

void CCodeSenseCtrl::RecordText(std::string_view text)
{
    if (m_recording && !text.empty())
        m_recorded.push_back({pm::MacroStep::Kind::Text, std::string(text), 0});
}

void CCodeSenseCtrl::ExecuteCommand(int command)
{
    // Recorded before it runs, so that commands handled by the early return below are kept too.
    recordCommand(command);
    if (const int message = scintillaMessageOf(command)) {
        SendScintilla(static_cast<unsigned int>(message));
        return;
    }
    switch (command) {
    case cmd::Cut:
        if (hasSelectedText())
            cut();
        break;
    case cmd::Copy:
        // An empty selection never replaces the clipboard.
        if (hasSelectedText())
            copy();
        break;
    case cmd::Paste:
        paste();
        break;
    case cmd::ShowWhitespace:
        setWhitespaceVisibility(ShowsWhitespace() ? WsInvisible : WsVisible);
        break;
    case cmd::ToggleBookmark: {
        const int line = CaretLine();
        // markersAtLine gives a bit mask of the markers on the line, hence the shift.
        if (markersAtLine(line) & (1u << kBookmarkMarker))
            markerDelete(line, kBookmarkMarker);
        else
            markerAdd(line, kBookmarkMarker);
        UpdateBookmarkMargin();
        break;
    }
    case cmd::NextBookmark:
    case cmd::PreviousBookmark:
    case cmd::FirstBookmark:
    case cmd::LastBookmark: {
        const std::vector<int> lines = GetBookmarks();
        if (lines.empty())
            break;
        const int caret = CaretLine();
        // Settles First and Last; the two branches below choose anew for Next and Previous.
        int target = command == cmd::FirstBookmark ? lines.front() : lines.back();
        if (command == cmd::NextBookmark) {
            // The first bookmark is the fallback, which makes Next wrap round. With bookmarks on
            // 3, 8 and 20, a caret on 8 goes to 20 and a caret on 20 goes to 3.
            target = lines.front();
            for (int line : lines) {
                if (line > caret) {
                    target = line;
                    break;
                }
            }
        } else if (command == cmd::PreviousBookmark) {
            // The mirror image: searching from the back for a line before the caret, with the last
            // bookmark as fallback. With 3, 8 and 20, a caret on 3 goes to 20.
            target = lines.back();
            for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
                if (*it < caret) {
                    target = *it;
                    break;
                }
            }
        }
        SetCaret(target, 0);
        break;
    }
    case cmd::ClearBookmarks:
        markerDeleteAll(kBookmarkMarker);
        ShowLeftMargin(false);
        break;
    case cmd::RecordMacro:
        // One command both starts and stops. Stopping encodes the steps into slot 0, the one
        // PlayMacro1 plays, and signals the change; until then the slot keeps its former macro.
        if (m_recording) {
            m_recording = false;
            m_macros[0] = pm::encodeMacro(m_recorded);
            emit settingsChanged();
        } else if (!m_playing) {
            m_recorded.clear();
            m_recording = true;
        }
        break;
    case cmd::Find:
        ShowFindDialog(false);
        break;
    case cmd::Replace:
        ShowFindDialog(true);
        break;
    case cmd::Properties:
        ShowSettingsDialog();
        break;
    case cmd::CodeList:
        OnCodeListWanted();
        break;
    case cmd::CodeTip:
        OnCodeTipWanted();
        break;
    default:
        // The command numbers of the macros are consecutive, so the distance from PlayMacro1 is
        // the slot: PlayMacro1 itself gives 0.
        if (command >= cmd::PlayMacro1 && command <= cmd::PlayMacro10)
            PlayMacro(command - cmd::PlayMacro1);
        break;
    }
}

void CCodeSenseCtrl::keyPressEvent(QKeyEvent *event)
{
    const pm::HotKey key = hotKeyOf(event->key(), event->modifiers());
    // The previous key began a two-stroke chord, and this one supplies its second half. It is
    // consumed even when the pair has no command, so it is not typed into the script.
    if (m_pendingChord) {
        pm::HotKey chord = *m_pendingChord;
        m_pendingChord.reset();
        chord.modifiers2 = key.modifiers;
        chord.key2 = key.key;
        if (const auto command = m_hotKeys.CommandFor(chord))
            ExecuteCommand(*command);
        event->accept();
        return;
    }
    if (key.key != 0) {
        // Tested before the single-key lookup, so a key that begins a chord waits for the second
        // stroke even if it also has a command of its own.
        if (m_hotKeys.StartsChord(key.modifiers, key.key)) {
            m_pendingChord = key;
            event->accept();
            return;
        }
        if (const auto command = m_hotKeys.CommandFor(key.modifiers, key.key)) {
            ExecuteCommand(*command);
            event->accept();
            return;
        }
    }
    // Only typing reaches QScintilla; a key with Ctrl or Alt that the table
    // does not hold does nothing.
    const QString text = event->text();
    // Enter and Tab yield control characters, which are not printable, so they act through the
    // table's NewLine and Tab commands and not as typing.
    const bool typing = !text.isEmpty() && text.at(0).isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typing) {
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
    RecordText(pm::toUtf8(text));
}

// Gives the token kind of the character before the caret, the one just typed, or 255 at the start
// of the text where there is none.
int CCodeSenseCtrl::GetCurrentToken()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    if (pos <= 0)
        return 255;
    // Styles the whole text now (-1 means to its end), as Scintilla otherwise styles lazily and
    // the byte could still carry an old style.
    SendScintilla(SCI_COLOURISE, 0, -1L);
    const int style = static_cast<int>(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(pos - 1)));
    return lexer() ? LuaLexer::TokenKindOfStyle(style) : 1;
}

QFont CCodeSenseCtrl::FontOf(const pm::EditorFont &f)
{
    // A static initialiser runs once, so the substitutions are registered with the first font and
    // not again for later ones.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)substituted;
    QFont font(pm::toQString(f.faceName));
    font.setStyleHint(QFont::Monospace);
    // A height in pixels at 96 dpi, as QScintilla wants points.
    font.setPointSizeF((f.height == 0 ? 12 : std::abs(f.height)) * 72.0 / 96.0);
    // On the usual weight scale 400 is regular and 700 bold, so semibold, 600, already counts as
    // bold.
    font.setBold(f.weight >= 600);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strikeOut != 0);
    return font;
}

pm::CodeEditorSettings CCodeSenseCtrl::GetSettings() const
{
    // Starts from the settings applied last and overwrites the parts that change without
    // ApplySettings: the bookmark margin, the macros and the hot keys.
    pm::CodeEditorSettings settings = m_settings;
    settings.leftMargin = m_leftMargin ? 1 : 0;
    for (int i = 0; i < pm::CodeEditorSettings::kMacroCount; ++i)
        settings.macros[static_cast<std::size_t>(i)] = m_macros[static_cast<std::size_t>(i)];
    settings.hotKeys = m_hotKeys.ToBytes();
    return settings;
}

void CCodeSenseCtrl::ApplySettings(const pm::CodeEditorSettings &s)
{
    using S = pm::CodeEditorSettings;
    // The constructor passes m_settings itself as s, so members of m_settings must not be altered
    // before the rest of s has been read.
    m_settings = s;
    const QFont font = FontOf(s.font ? *s.font : pm::EditorFont{});
    m_lexer->ApplySettings(s, font);
    // Taking the lexer off and setting it again makes QScintilla read the new colours and fonts
    // from it. This rewrites the control's styles, so the margin font and colours have to follow
    // it.
    setLexer(nullptr);
    setLexer(m_lexer);
    auto colour = [&](int index) {
        return LuaLexer::ColourOf(s.colours[static_cast<std::size_t>(index)]);
    };
    setMarginsFont(font);
    setMarginsForegroundColor(colour(S::LineNumberForeground));
    setMarginsBackgroundColor(colour(S::LineNumberBackground));
    // The 1 here and in the next call is kBookmarkMarker and has to change along with it.
    setMarkerForegroundColor(colour(S::BookmarkForeground), 1);
    setMarkerBackgroundColor(colour(S::BookmarkBackground), 1);
    // A tab size of zero or less falls back to 4.
    setTabWidth(s.tabSize > 0 ? s.tabSize : 4);
    setIndentationsUseTabs(s.tabExpand == 0);
    setAutoIndent(s.autoIndent != 0);
    SendScintilla(SCI_SETHSCROLLBAR, static_cast<unsigned long>(s.hScrollBar != 0));
    setVerticalScrollBarPolicy(s.vScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setMarginLineNumbers(0, s.lineNumbersEnabled != 0);
    // Room for five digits, measured in the margin font and so set after it; the empty string
    // gives width 0 and hides the margin.
    setMarginWidth(0, s.lineNumbersEnabled ? QStringLiteral("00000") : QString());
    ShowLeftMargin(s.leftMargin != 0);
    for (int i = 0; i < S::kMacroCount; ++i)
        m_macros[static_cast<std::size_t>(i)] = s.macros[static_cast<std::size_t>(i)];
    // Settings without hot key bytes leave the present table in force, at first the defaults, so
    // the editor does not lose its keys.
    if (!s.hotKeys.empty())
        m_hotKeys = pm::HotKeyTable::FromBytes(s.hotKeys);
}

// Loads a file as UTF-8 or, when its bytes are not valid UTF-8, as Windows-1252. A lone byte E9
// makes it the latter and appears as "é". When reading fails, the text and the remembered encoding
// stay as they were.
pm::Status CCodeSenseCtrl::LoadFile(const std::string &path)
{
    std::string bytes;
    if (pm::Status read =
            pm::readWholeFile(pm::HostPath::fromNative(path), bytes, pm::kTextFileLimit);
        !read.ok())
        return read;
    // The mark is removed before the check and the display, so it does not become a character of
    // the script.
    if (bytes.starts_with(pm::kUtf8Mark))
        bytes.erase(0, pm::kUtf8Mark.size());
    // Remembered for SaveFile. A pure ASCII file is valid UTF-8, so an "é" added to it later is
    // saved as UTF-8.
    m_windows1252 = !pm::isValidUtf8(bytes);
    SetText(m_windows1252 ? pm::windows1252ToUtf8(bytes) : bytes);
    return pm::Status::success();
}

bool CCodeSenseCtrl::SaveFile(const std::string &path)
{
    std::string bytes = GetText();
    if (m_windows1252) {
        // A character the code page lacks is never lost: the file becomes UTF-8.
        std::size_t unmappable = 0;
        std::string narrow = pm::utf8ToWindows1252(bytes, &unmappable);
        // With even one unmappable character the UTF-8 bytes are kept for the whole file, so the
        // two encodings are never mixed. The flag stays set, and the next save tries the code page
        // again.
        if (unmappable == 0)
            bytes = std::move(narrow);
    }
    return pm::saveFileContents(pm::HostPath::fromNative(path), bytes).ok();
}

void CCodeSenseCtrl::Print(QsciPrinter &printer)
{
    printer.printRange(this);
}

void CCodeSenseCtrl::ShowFindDialog(bool replace)
{
    CFindReplaceDlg dialog(*this, replace, this);
    // Runs modally on this control; the focus then returns to the text so that typing can go on.
    dialog.exec();
    setFocus();
}

void CCodeSenseCtrl::ShowSettingsDialog()
{
    // The dialog gets a copy with the live macros, keys and margin, so accepting it does not bring
    // back older ones, and cancelling changes nothing here.
    CodeEditorSettingsDlg dialog(GetSettings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplySettings(dialog.Settings());
    // Sent after the settings are in force, so a receiver that calls GetSettings gets the new
    // ones.
    emit settingsChanged();
}
