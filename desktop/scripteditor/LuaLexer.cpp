/*
 * Adapts the QScintilla Lua lexer to the editor: its own keyword list, and colours and fonts taken
 * from the settings. The base class splits the text into styles; keywords() decides which words
 * get the keyword style, and ApplySettings decides how each style looks. The two static helpers
 * need no lexer object: one turns a style into the token kind for code assistance, the other
 * unpacks a stored colour value, also for the settings page.
 */
#include "desktop/scripteditor/LuaLexer.h"

#include "scripting/settings/CodeEditorSettings.h"

#include <QFont>

// Words are separated by single spaces, also across the two joined literals, so the first must
// keep its trailing space. The extern declaration in the header gives this const pointer external
// linkage.
const char *const kLuaKeywords = "and end in local return break false for nil then do function not "
                                 "until else if or while elseif in repeat true this";

LuaLexer::LuaLexer(QObject *parent) : QsciLexerLua(parent)
{
    // Blank lines that follow a block stay visible when the block is folded.
    setFoldCompact(false);
}

const char *LuaLexer::keywords(int set) const
{
    // Only the first set: the library names of the Lua lexer are no keywords here.
    return set == 1 ? kLuaKeywords : nullptr;
}

QColor LuaLexer::ColourOf(std::uint32_t value)
{
    // The lowest byte is red and the top byte is ignored: 0x00563412 gives red 0x12, green 0x34,
    // blue 0x56.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

int LuaLexer::TokenKindOfStyle(int style)
{
    // An unclosed string counts as a quoted string, so a literal still being typed is recognised
    // before its closing quote. Numbers, keywords and operators fall under the default as code.
    switch (style) {
    case Comment:
    case LineComment:
        return 3;
    case String:
    case Character:
    case UnclosedString:
        return 4;
    case LiteralString:
        return 5;
    default:
        return 1;
    }
}

void LuaLexer::ApplySettings(const pm::CodeEditorSettings &s, const QFont &font)
{
    using S = pm::CodeEditorSettings;
    struct StyleColours
    {
        int style;
        int foreground;
        int background;
        int fontStyle;
    };
    // Pairs each lexer style with indexes into the settings' colour and font style arrays, not
    // with the values themselves. Styles without an entry of their own in the settings, such as
    // labels and the library function sets, borrow those of plain text; a style left out here
    // would keep the base lexer's look.
    const StyleColours styles[] = {
        {Default, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {Identifier, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {Comment, S::CommentForeground, S::CommentBackground, S::CommentStyle},
        {LineComment, S::CommentForeground, S::CommentBackground, S::CommentStyle},
        {Number, S::NumericLiteralForeground, S::NumericLiteralBackground, S::NumericLiteralStyle},
        {Keyword, S::KeywordForeground, S::KeywordBackground, S::KeywordStyle},
        {String, S::StringForeground, S::StringBackground, S::StringStyle},
        {Character, S::StringForeground, S::StringBackground, S::StringStyle},
        {LiteralString, S::StringForeground, S::StringBackground, S::StringStyle},
        {UnclosedString, S::StringForeground, S::StringBackground, S::StringStyle},
        {Operator, S::OperatorForeground, S::OperatorBackground, S::OperatorStyle},
        {Preprocessor, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {BasicFunctions, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {StringTableMathsFunctions, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {CoroutinesIOSystemFacilities, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {KeywordSet5, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {KeywordSet6, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {KeywordSet7, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {KeywordSet8, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
        {Label, S::PlainTextForeground, S::PlainTextBackground, S::PlainTextStyle},
    };
    const bool colour = s.colorSyntax != 0;
    setDefaultPaper(ColourOf(s.colours[S::WindowBackground]));
    setDefaultColor(ColourOf(s.colours[S::PlainTextForeground]));
    for (const StyleColours &st : styles) {
        // With syntax colouring off, the foreground and font style of each row fall back to plain
        // text.
        const int foreground = colour ? st.foreground : S::PlainTextForeground;
        const int fontStyle = colour ? st.fontStyle : S::PlainTextStyle;
        setColor(ColourOf(s.colours[static_cast<std::size_t>(foreground)]), st.style);
        setPaper(ColourOf(s.colours[static_cast<std::size_t>(st.background)]), st.style);
        // Carries the style's paper on past the end of the line to the window's edge.
        setEolFill(true, st.style);
        QFont styled = font;
        const std::uint8_t bits = s.fontStyles[static_cast<std::size_t>(fontStyle)];
        // The bits can only add to the base font: an italic font with bits 5 comes out bold,
        // italic and underlined, and a bold base font stays bold whatever the entry says. The
        // values match those the colours page stores.
        styled.setBold(font.bold() || (bits & 1));
        styled.setItalic(font.italic() || (bits & 2));
        styled.setUnderline(font.underline() || (bits & 4));
        setFont(styled, st.style);
    }
}
