/*
 * Checks the text scanning behind the script editor's help and the assistant built on it. The scan
 * tests hand one line, or a few, to free functions and compare offsets, argument numbers and cut
 * texts. The assistant tests start from one small set of actions, constants and variables and ask
 * it for completions, member names, the action at a caret and tooltips. Most cases are table rows
 * whose last field is printed when the row fails, so a new case needs a row and no new code.
 */
#include "scripting/assist/CodeAssistant.h"
#include "scripting/assist/CodeScan.h"

#include <gtest/gtest.h>

namespace {

using namespace pm::code;

// Several tests depend on the exact entries and their order. The code list shows actions, then
// constants, then global variables, each in the order added, so moving a line here shifts the item
// indexes used in the tooltip test.
pm::CodeAssistant dialogActions()
{
    pm::CodeAssistant assistant;
    assistant.AddAction({"Dialog.Message", "number Dialog.Message(string Title, string Text)", true});
    assistant.AddAction({"Dialog.Input", "string Dialog.Input(string Title, string Prompt)", true});
    // The false flag hides the action: completion and the caret lookup pass over it, while member
    // names and the code list still show it.
    assistant.AddAction({"Dialog.Hidden", "nil Dialog.Hidden()", false});
    assistant.AddAction({"Tree.CollapseNode", "nil Tree.CollapseNode(string Node)", true});
    assistant.AddConstant("IDOK", "IDOK=1");
    // The text behind the equals sign becomes the tooltip. The next entry has no such part and so
    // has none.
    assistant.AddGlobalVariable("_SourceFolder", "_SourceFolder=the folder of the setup");
    assistant.AddGlobalVariable("_TempFolder", "_TempFolder");
    // Has to follow the additions above, since the object names and completion words are gathered
    // from what has been added.
    assistant.BuildNameLists();
    return assistant;
}

TEST(CodeScan, WordEndsAndStarts)
{
    struct Row
    {
        const char *line;
        int p;
        int end;
        int start;
        const char *why;
    };
    // Offsets count from 0 and the end is exclusive. In "x = Dialog.Message(" the word starts at 4
    // and is 14 characters long, so its end is 18. One dot may belong to a word, a second one ends
    // it in either direction.
    const Row rows[] = {
        {"", 0, 0, 0, "an empty line"},
        {"abc", 3, 3, 0, "at the end the end is p; the word starts at 0"},
        {"x = Dialog.Message(", 4, 18, 4, "the end stops at the parenthesis"},
        {"a.b.c", 0, 3, 0, "the second dot ends the word"},
        {"s = a..b", 8, 8, 7, "the start stops at the .. operator"},
        {"x = 12abc", 9, 9, 6, "a word never begins with a digit"},
        {"a.b.c", 5, 5, 2, "the start stops at the second dot"},
        {"abc", 4, 4, -1, "past the end there is no start"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(wordEnd(row.line, row.p), row.end) << row.why;
        EXPECT_EQ(wordStart(row.line, row.p), row.start) << row.why;
    }
}

TEST(CodeScan, ClosingParenthesisSkipsStringsAndComments)
{
    struct Row
    {
        const char *line;
        int p;
        int close;
        const char *why;
    };
    // The result is the index of the parenthesis that closes the first one opened from p on. An
    // unclosed call gives the line's length, which no real match can equal: "f(a " gives 4. In the
    // level 2 string the "]]" at 7 closes nothing; only "]==]" at 9 does, so the match is at 13.
    const Row rows[] = {
        {"f(a, g(b)) ", 0, 9, "nested calls"},
        {"f(\")\") ", 0, 5, "a parenthesis in a double-quoted string"},
        {"f(')') ", 0, 5, "in a single-quoted string"},
        {"f(\"\\\")\") ", 0, 7, "an escaped quote does not end the string"},
        {"f(\"\\\\\") ", 0, 6, "two backslashes do not escape the quote"},
        {"f([[)]]) ", 0, 7, "in a long string"},
        {"f([==[)]]]==]) ", 0, 13, "in a long string of level 2"},
        {"f(a -- ) ", 0, 9, "a comment runs to the line's end: not closed"},
        {"f(a --[[ ) ]] ) ", 0, 14, "in a long comment"},
        {"f(a ", 0, 4, "not closed: the line's length"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(closingParenthesis(row.line, row.p), row.close) << row.why;
}

TEST(CodeScan, ArgumentIndexCountsOnlyTheCallsOwnCommas)
{
    struct Row
    {
        std::vector<std::string> lines;
        int tipColumn;
        int index;
        const char *why;
    };
    // The tip column lies behind the call's opening parenthesis, 15 for "Dialog.Message(", and the
    // lines end at the caret. A comma counts only at the call's own depth and outside strings,
    // tables and comments. In the two-line row the comma after "--" is skipped, the line's end
    // closes the comment, and the comma below gives index 1.
    const Row rows[] = {
        {{"Dialog.Message("}, 15, 0, "first argument"},
        {{"Dialog.Message(\"a\", "}, 15, 1, "after a top-level comma"},
        {{"Dialog.Message(\"a,b"}, 15, 0, "a comma in an open double-quoted string"},
        {{"Dialog.Message('a,b', "}, 15, 1, "a comma in a single-quoted string"},
        {{"Dialog.Message([[a,b]], "}, 15, 1, "a comma in a long string"},
        {{"Dialog.Message([=[a,]]b]=], "}, 15, 1, "a long string of level 1"},
        {{"Dialog.Message(f(a, b), "}, 15, 1, "commas of a nested call"},
        {{"Dialog.Message(f(a, b"}, 15, 0, "the caret inside a nested call"},
        {{"Dialog.Message({1, 2}, "}, 15, 1, "a table constructor"},
        {{"Dialog.Message(a -- x, y", "  , b"}, 15, 1, "a comment, then the next line"},
        {{"Dialog.Message(a --[[ , ", " , ]] , b"}, 15, 1, "a long comment over two lines"},
        {{"Dialog.Message(\"x\")"}, 15, -1, "the call is closed"},
        {{"if f(1) then Dialog.Message(a, "}, 29, 1, "the call at the tip, not the line's first"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(argumentIndex(row.lines, row.tipColumn), row.index) << row.why;
}

TEST(CodeScan, WordBeforeCaretAndWordRange)
{
    int start = -1;
    // The caret at 20 stands behind a blank and a parenthesis. Both are stepped over before the
    // word is read back to its start at 4.
    EXPECT_EQ(wordBeforeCaret("x = Dialog.Message (", 20, &start), "Dialog.Message");
    EXPECT_EQ(start, 4);
    EXPECT_EQ(wordBeforeCaret("Dia", 3), "Dia");
    EXPECT_EQ(wordBeforeCaret("", 0), "");
    const WordRange range = wordRangeAt("x = Dia", 7);
    EXPECT_EQ(range.start, 4);
    EXPECT_EQ(range.end, 7);
    // The trailing dot stays in the range, so the range 0 to 7 covers the whole of "Dialog.".
    const WordRange dotted = wordRangeAt("Dialog.", 7);
    EXPECT_EQ(std::string("Dialog.").substr(dotted.start, dotted.end - dotted.start), "Dialog.");
}

TEST(CodeScan, TooltipCutAndCaretAfterInsert)
{
    // The limit is 128 characters with the dots included: 128 pass unchanged, while 200 become 125
    // plus three dots.
    EXPECT_EQ(cutTooltip(std::string(128, 'a')), std::string(128, 'a'));
    EXPECT_EQ(cutTooltip(std::string(200, 'a')), std::string(125, 'a') + "...");

    struct Row
    {
        const char *text;
        int line;
        int column;
        const char *why;
    };
    const Row rows[] = {
        {"abc", 2, 7, "one line: the column moves on"},
        {"ab\r\ncdef", 3, 4, "two lines: the next line at the last line's length"},
        {"\r\n", 3, 0, "a line break alone"},
        {"a\r\n\r\nxy", 4, 2, "empty pieces count"},
    };
    for (const Row &row : rows) {
        const CaretPosition caret = caretAfterInsert(2, 4, row.text);
        EXPECT_EQ(caret.line, row.line) << row.why;
        EXPECT_EQ(caret.column, row.column) << row.why;
    }
}

TEST(CodeScan, SignatureSplitsAtTopLevelCommas)
{
    // The head keeps the opening parenthesis and the tail the closing one. Commas within quotes or
    // braces do not split, and the blank after a splitting comma is dropped.
    const SignatureParts parts = splitSignature("nil A.B(string T = \"a,b\", table X = {1,2})");
    EXPECT_EQ(parts.head, "nil A.B(");
    ASSERT_EQ(parts.arguments.size(), 2u);
    EXPECT_EQ(parts.arguments[0], "string T = \"a,b\"");
    EXPECT_EQ(parts.arguments[1], "table X = {1,2}");
    EXPECT_EQ(parts.tail, ")");
    // Empty parentheses mean no argument, not one empty argument.
    EXPECT_TRUE(splitSignature("nil A.B()").arguments.empty());
}

TEST(CodeAssistant, CompletionByPrefixWithoutRegardToCase)
{
    const pm::CodeAssistant assistant = dialogActions();
    struct Row
    {
        const char *word;
        const char *completion;
        const char *why;
    };
    // A completion is given only when a single word fits, and it comes back in its listed
    // spelling. Before the dot, the actions of one object count as one word, so "Dia" gives
    // "Dialog"; from the dot on, full names are compared.
    const Row rows[] = {
        {"Dia", "Dialog", "two actions, one object name"},
        {"dia", "Dialog", "case ignored"},
        {"Dialog.M", "Dialog.Message", "one completion word"},
        {"_S", "_SourceFolder", "a global variable"},
        {"IDO", "IDOK", "a constant"},
        {"_", "", "two globals begin with it"},
        {"Dialog.H", "", "hidden actions are no completion words"},
        {"", "", "nothing typed"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(assistant.CompletionFor(row.word), row.completion) << row.why;
    EXPECT_EQ(assistant.ObjectNames(), (std::vector<std::string>{"Dialog", "Tree"}));
}

TEST(CodeAssistant, MemberNamesIncludeHiddenActionsInByteOrder)
{
    const pm::CodeAssistant assistant = dialogActions();
    EXPECT_EQ(assistant.MemberNamesFor("Dialog."),
              (std::vector<std::string>{"Hidden", "Input", "Message"}));
    // Without the dot the word is not yet an object, so there are no members to offer.
    EXPECT_TRUE(assistant.MemberNamesFor("Dia").empty());
}

TEST(CodeAssistant, ActionAtCaret)
{
    const pm::CodeAssistant assistant = dialogActions();
    struct Row
    {
        const char *line;
        int caret;
        const char *action;
        int start;
        int end;
        const char *why;
    };
    // The start is the first character of the name and the end is the index of the closing
    // parenthesis. In the first row the arguments begin at 15 and the parenthesis is at 23; "x = "
    // moves both ends by 4.
    const Row rows[] = {
        {"Dialog.Message(\"a\", \"b\");", 3, "Dialog.Message", 0, 23, "on the name"},
        {"x = Dialog.Message(\"a\", \"b\");", 21, "Dialog.Message", 4, 27, "inside the arguments"},
        {"Dialog.Message(\"(\", \"b\");", 22, "Dialog.Message", 0, 23, "a parenthesis in a string"},
        {"Dialog.Message (a);", 17, "", 0, 0, "a blank between name and parenthesis"},
        {"Dialog.Hidden();", 3, "", 0, 0, "a hidden action"},
        {"x = 1", 2, "", 0, 0, "no call"},
    };
    for (const Row &row : rows) {
        int start = 0, end = 0;
        EXPECT_EQ(assistant.GetActionAtCaret(row.line, row.caret, &start, &end), row.action) << row.why;
        // Rows without an action make no demand on what is left in start and end.
        if (*row.action) {
            EXPECT_EQ(start, row.start) << row.why;
            EXPECT_EQ(end, row.end) << row.why;
        }
    }
    EXPECT_EQ(assistant.QuickHelp("x = 1", 0), pm::kQuickHelpHint);
    EXPECT_EQ(assistant.QuickHelp("Tree.CollapseNode(a)", 2), "nil Tree.CollapseNode(string Node)");
}

TEST(CodeAssistant, ListItemsAndTheirTooltips)
{
    pm::CodeAssistant assistant = dialogActions();
    // Added after the name lists were built, yet it is expected in the code list as the fifth
    // action.
    assistant.AddAction({"Long.Action", std::string(200, 's'), true});
    const auto items = assistant.CodeListItems();
    // Stops the test on a wrong size, because the lines below index up to item 7. Five actions,
    // one constant and two variables make 8.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[2].text, "Dialog.Hidden") << "hidden actions are in the code list";
    EXPECT_EQ(items[5].kind, pm::CodeAssistant::ItemKind::Constant);
    EXPECT_EQ(items[6].kind, pm::CodeAssistant::ItemKind::GlobalVariable);
    EXPECT_EQ(assistant.ItemTooltip(items[0]), "number Dialog.Message(string Title, string Text)");
    EXPECT_EQ(assistant.ItemTooltip(items[4]), std::string(125, 's') + "...");
    EXPECT_EQ(assistant.ItemTooltip(items[5]), "") << "a constant has no tooltip";
    EXPECT_EQ(assistant.ItemTooltip(items[6]), "the folder of the setup");
    EXPECT_EQ(assistant.ItemTooltip(items[7]), "") << "an entry of the name alone";
}

} // namespace
