#pragma once

#include "scripting/settings/CodeEditorSettings.h"
#include "scripting/settings/EditorMacro.h"
#include "scripting/settings/HotKeyTable.h"
#include "platform/Status.h"

#include <Qsci/qsciscintilla.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LuaLexer;
class QsciPrinter;

// The script editor's control: one adapter over QScintilla that gives the
// editor text, lines, selection and caret in UTF-8 with byte columns,
// Windows line ends, bookmarks in a margin of their own, the commands by
// number, our hot-key table (QScintilla's own key bindings are all removed:
// every key runs through the table), ten macros kept as bytes, the token kind
// at the caret, the settings of "_codeprefs.xml", files and printing.
class CCodeSenseCtrl : public QsciScintilla
{
    Q_OBJECT

public:
    struct Range
    {
        int startLine = 0;
        int startColumn = 0;
        int endLine = 0;
        int endColumn = 0;
    };

    explicit CCodeSenseCtrl(QWidget *parent = nullptr);
    ~CCodeSenseCtrl() override;

    // --- Text, lines, selection, caret (lines and columns from 0, columns in bytes)
    std::string GetText() const;
    void SetText(std::string_view text);
    int GetLineCount() const;
    // The line's text without its line end.
    std::string GetLine(int line) const;
    // Start before end.
    Range GetSel() const;
    void SetSel(const Range &range);
    void SetCaret(int line, int column);
    int CaretLine() const;
    int CaretColumn() const;
    void ReplaceSel(std::string_view text);
    void InsertTextAt(int line, int column, std::string_view text);
    // At the end of the text.
    void AddText(std::string_view text);
    bool IsModified() const { return isModified(); }
    void SetModified(bool modified) { setModified(modified); }

    // --- Bookmarks: a margin shown only while one exists
    int GetBookmarkCount() const;
    std::vector<int> GetBookmarks() const;
    void SetBookmarks(const std::vector<int> &lines);
    void ShowLeftMargin(bool show);
    bool IsLeftMarginShown() const { return m_leftMargin; }
    // Shows the margin exactly while there are bookmarks.
    void UpdateBookmarkMargin();

    // --- Commands (scripting/settings/EditorCommands.h)
    virtual void ExecuteCommand(int command);
    bool CanCut() const { return hasSelectedText(); }
    bool CanCopy() const { return hasSelectedText(); }
    bool CanPaste() const;
    bool ShowsWhitespace() const { return whitespaceVisibility() != WsInvisible; }

    // --- Hot keys and macros
    const pm::HotKeyTable &HotKeys() const { return m_hotKeys; }
    void SetHotKeys(const pm::HotKeyTable &table) { m_hotKeys = table; }
    std::string GetMacro(int index) const;
    void SetMacro(int index, std::string bytes);
    bool IsRecordingMacro() const { return m_recording; }
    void PlayMacro(int index);

    // --- The kind of token at the caret: 1 code, 3 a comment, 4 a quoted
    // string, 5 a long-bracket string, 255 nothing before the caret.
    int GetCurrentToken();

    // --- Settings
    pm::CodeEditorSettings GetSettings() const;
    void ApplySettings(const pm::CodeEditorSettings &settings);
    // The font the settings' description stands for ("Courier New" is drawn
    // with Liberation Mono; the description keeps its name).
    static QFont FontOf(const pm::EditorFont &font);

    // --- Files and printing: the text is read as UTF-8, else Windows-1252,
    // and written back in the encoding it was read in (UTF-8 when it holds
    // characters Windows-1252 lacks). A failed read leaves the text as it
    // was and gives the reader's own reason (another user's link named).
    pm::Status LoadFile(const std::string &path);
    bool SaveFile(const std::string &path);
    void Print(QsciPrinter &printer);

    LuaLexer *Lexer() const { return m_lexer; }

signals:
    // The author changed the settings (the settings dialog).
    void settingsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The code list (command 242) and the call tip (243) are the window's.
    virtual void OnCodeListWanted() {}
    virtual void OnCodeTipWanted() {}
    // Find (178), replace (169) and the settings dialog (224).
    virtual void ShowFindDialog(bool replace);
    virtual void ShowSettingsDialog();
    // Text typed through the control (for macros).
    void RecordText(std::string_view text);

private:
    void recordCommand(int command);
    long positionOf(int line, int column) const;

    LuaLexer *m_lexer;
    pm::HotKeyTable m_hotKeys;
    std::optional<pm::HotKey> m_pendingChord;
    std::array<std::string, pm::CodeEditorSettings::kMacroCount> m_macros;
    std::vector<pm::MacroStep> m_recorded;
    bool m_recording = false;
    bool m_playing = false;
    bool m_leftMargin = false;
    bool m_windows1252 = false;
    pm::CodeEditorSettings m_settings;
};

// The hot key of a key press: Windows key code and modifier byte; a key code
// of 0 for a key the table cannot hold.
pm::HotKey hotKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
