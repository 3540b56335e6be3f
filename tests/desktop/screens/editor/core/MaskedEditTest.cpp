// The masked-edit kit of the edit fields.

#include "desktop/screens/editor/core/controls/MaskedEditModel.h"

#include <gtest/gtest.h>

namespace {

using pm::MaskedEditModel;

TEST(MaskedEdit, TheMaskShowsLiteralsAndPrompts)
{
    struct Row
    {
        const char *mask;
        char32_t prompt;
        const char *shown;
    };
    // The "?\?" spelling keeps the compiler from reading a trigraph. A case sign takes no
    // position, so "><!" shows nothing at all. A backslash makes the next sign a literal and is
    // shown itself when it comes last. Bytes that are not UTF-8 are taken one by one as
    // characters, 0xFF becoming U+00FF.
    const Row rows[] = {
        {"(###) ###-####", U'_', "(___) ___-____"},
        {">?\?-9999", U'*', "**-****"},
        {"\\#&&", U'.', "#.."},
        {"", U'_', ""},
        // Damaged masks from a project file still make a field.
        {"##\\", U'_', "__\\"},
        {"><!", U'_', ""},
        {"\xff\xfe#", U'_', "\xc3\xbf\xc3\xbe_"},
    };
    for (const Row &row : rows) {
        MaskedEditModel model;
        model.SetMask(row.mask);
        model.SetPromptSymbol(row.prompt);
        EXPECT_EQ(model.DisplayText(), row.shown) << row.mask;
        EXPECT_EQ(model.HasMask(), *row.shown != '\0') << row.mask;
    }
}

TEST(MaskedEdit, TypingFillsThePositionsThatTakeTheCharacter)
{
    struct Row
    {
        const char *why;
        const char *mask;
        const char *typed;
        const char *shown;
        const char *input;
    };
    // In the second row "(" is stepped over at its own place. After 1 and 2 the caret is at a
    // digit position, so ")" and the blank are refused there and 3 fills it.
    const Row rows[] = {
        {"digits step over literals", "(###) ###-####", "5551234567", "(555) 123-4567",
         "5551234567"},
        {"a literal typed at its place is stepped over, elsewhere refused", "(###) ###", "(12) 3",
         "(123) ___", "123"},
        {"letters are refused by digit positions", "##", "a1b2", "12", "12"},
        {"upper case after >", ">?\?<?\?", "abCD", "ABcd", "ABcd"},
        {"9 takes a blank", "9#", " 5", " 5", " 5"},
        {"A takes letters and digits, not signs", "AAA", "a-1b", "a1b", "a1b"},
        {"& takes any character", "&&", "é!", "é!", "é!"},
        {"too much input is cut", "##", "12345", "12", "12"},
    };
    for (const Row &row : rows) {
        MaskedEditModel model;
        model.SetMask(row.mask);
        model.SetPromptSymbol(U'_');
        model.SetInputData(row.typed, 0, false);
        EXPECT_EQ(model.DisplayText(), row.shown) << row.why;
        EXPECT_EQ(model.InputText(), row.input) << row.why;
    }
}

TEST(MaskedEdit, PromptsInTheInputLeaveTheirPositionEmpty)
{
    MaskedEditModel model;
    model.SetMask("###-###");
    model.SetPromptSymbol(U'_');
    // A prompt sign uses up its position without filling it, so 3 still lands in the third place.
    // InputText leaves the gaps out, and with them the information where they were.
    model.SetInputData("1_3-45_", 0, true);
    EXPECT_EQ(model.DisplayText(), "1_3-45_");
    EXPECT_EQ(model.InputText(), "1345");
}

TEST(MaskedEdit, TheCaretMovesOverLiteralsAndDeletesEmptyPositions)
{
    MaskedEditModel model;
    model.SetMask("##/##");
    model.SetPromptSymbol(U'_');
    int caret = 0;
    // Type returns the next caret position, or -1 if the character was refused, so the result must
    // be checked before it is used as a caret again.
    caret = model.Type(caret, U'1');
    caret = model.Type(caret, U'2');
    EXPECT_EQ(caret, 2);
    caret = model.Type(caret, U'3');
    EXPECT_EQ(caret, 4) << "the literal is stepped over";
    EXPECT_EQ(model.Type(caret, U'x'), -1);
    EXPECT_EQ(model.DisplayText(), "12/3_");
    // The caret is at 4, so position 3 is cleared. The next call starts at 3, skips the slash at 2
    // and clears position 1.
    caret = model.Backspace(caret);
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(model.DisplayText(), "12/__");
    caret = model.Backspace(caret);
    EXPECT_EQ(caret, 1) << "backspace passes the literal";
    EXPECT_EQ(model.DisplayText(), "1_/__");
    // Delete clears the position at the caret and moves on to 1, whereas Backspace moves back.
    EXPECT_EQ(model.Delete(0), 1);
    EXPECT_EQ(model.DisplayText(), "__/__");
    EXPECT_EQ(model.Type(5, U'9'), -1) << "nothing after the last position";
}

} // namespace
