#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text work of the script editor's code assistance on one line of a
// script: where a word begins and ends, where a call closes, which argument
// of a call the caret is in. Columns are byte offsets into the line's UTF-8
// text, counted from 0. Strings ('…', "…", [[…]], [==[…]==]) and comments
// ("--" to the line's end, --[[…]]) are Lua's own: nothing inside them is a
// parenthesis or a comma of the code.
namespace pm::code {

// When a string or a comment begins at i, the index behind it (the text's
// end, or for a short string the line's end, when it is not closed); else i.
int skipStringOrComment(std::string_view text, int i);

// A letter or digit (any byte of a multibyte character counts as a letter),
// "_" or ".".
bool isWordChar(unsigned char c);

// The index of the first character after p+1 that ends the word (a non-word
// character or the second dot met); p itself when p is at or past the end.
int wordEnd(std::string_view line, int p);
// Where the word that ends before p begins: the scan goes left from p-1 and
// stops after a non-word character, at ".." or at a second dot; the start then
// moves forward to the first letter or "_". -1 when p is past the end.
int wordStart(std::string_view line, int p);
// The index of the ")" that closes the first "(" after p, strings and
// comments skipped; the line's length when the call is not closed there.
int closingParenthesis(std::string_view line, int p);

// The word around the caret that typing extends ("Dia" of "x = Dia|").
struct WordRange
{
    int start = 0;
    int end = 0;
};
WordRange wordRangeAt(std::string_view line, int caret);

// The word that stands before the caret, over one "(" and the blanks before
// it ("Dialog.Message" of "Dialog.Message (|"); `wordStartColumn` receives
// where it begins.
std::string wordBeforeCaret(std::string_view line, int caret, int *wordStartColumn = nullptr);

// The index of the argument the caret is in, for a call tip asked for at
// (tipLine, tipColumn): `lines` are the script's lines from the tip's line to
// the caret's, the last one already cut at the caret. Only commas of the
// call itself count (not those inside strings, comments, nested calls or
// table constructors); -1 once the call is closed.
int argumentIndex(const std::vector<std::string> &lines, int tipColumn);

// A tooltip text of at most 128 characters: a longer one becomes its first
// 125 characters and "...".
std::string cutTooltip(std::string_view text);

// Where the caret stands after `text` was inserted at (line, column): behind
// the text's last character, the text's lines separated by "\r\n".
struct CaretPosition
{
    int line = 0;
    int column = 0;
};
CaretPosition caretAfterInsert(int line, int column, std::string_view text);

// The text of a call's signature split into the text before its first "(",
// the arguments (top-level commas only) and the rest from the closing ")" on.
struct SignatureParts
{
    std::string head;
    std::vector<std::string> arguments;
    std::string tail;
};
SignatureParts splitSignature(std::string_view signature);

} // namespace pm::code
