// The action settings grid without its window: the rows an action and its
// definition give, the checks of the typed values and the write-back.
#include "project/actions/CPMRAction.h"
#include "scripting/actions/ActionGridModel.h"
#include "scripting/actions/CActionArgument.h"
#include "scripting/actions/CActionTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Editor = pm::ActionGridModel::Editor;

// Builds one argument definition, owned by the caller until it is moved into a definition's
// m_Arguments. The defaults stand for a Lua string without constraints. The row's editor follows
// dataType: the boolean case of GridRows gets its choice list although luaType stays "string".
std::unique_ptr<CActionArgument> argument(std::string name, std::string dataType,
                                          std::string constraints = "none",
                                          std::string luaType = "string")
{
    auto arg = std::make_unique<CActionArgument>();
    arg->m_Name = std::move(name);
    // Built from the member because the parameter was moved from one step earlier. The pattern is
    // fixed, "About Value" for "Value", so a test can check a row's description without passing
    // one in.
    arg->m_Description = "About " + arg->m_Name;
    arg->m_EasyModeDataType = std::move(dataType);
    arg->m_EasyModeConstraints = std::move(constraints);
    arg->m_Type = std::move(luaType);
    return arg;
}

// The order matters: CTRL_BUTTON_NEXT is the first button here but sorts after CTRL_BUTTON_BACK. A
// case can therefore tell the item list, which is sorted, from the default value, which follows
// the screen's order.
CBWActionEditorObjectList screenObjects()
{
    CBWActionEditorObjectList objects;
    objects.push_back(std::make_unique<CBWActionEditorObject>("Button", "CTRL_BUTTON_NEXT"));
    objects.push_back(std::make_unique<CBWActionEditorObject>("EditField", "CTRL_EDIT_01"));
    objects.push_back(std::make_unique<CBWActionEditorObject>("Button", "CTRL_BUTTON_BACK"));
    return objects;
}

struct RowCase
{
    const char *dataType;
    const char *constraints;
    // What the action carries before the grid is made; shownValue is what the row then holds. They
    // differ just where an empty value takes its default from the screen's objects.
    const char *value;
    Editor editor;
    std::vector<std::string> items;
    const char *shownValue;
};

class GridRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(GridRows, FollowTheArgumentsDataType)
{
    const RowCase &c = GetParam();
    CActionTemplate definition;
    definition.m_Name = "Test.Action";
    definition.m_Arguments.push_back(argument("Value", c.dataType, c.constraints));
    CPMRAction action;
    action.m_name = definition.m_Name;
    action.m_arguments = {c.value};
    const CBWActionEditorObjectList objects = screenObjects();

    pm::ActionGridModel grid;
    ASSERT_TRUE(grid.Create(&action, &definition, &objects));
    EXPECT_EQ(grid.Category(), "Test.Action");
    ASSERT_EQ(grid.Rows().size(), 1u);
    const auto &row = grid.Rows()[0];
    EXPECT_EQ(row.caption, "Value");
    EXPECT_EQ(row.description, "About Value");
    EXPECT_EQ(row.editor, c.editor);
    EXPECT_EQ(row.items, c.items);
    EXPECT_EQ(row.value, c.shownValue);
    EXPECT_TRUE(row.luaText);
}

// The combo case shows how a constraint becomes choices: "MB_OK,,MB_YESNO ,MB_OKCANCEL" splits at
// the commas, the empty part is dropped and the space in "MB_YESNO " is kept, which leaves three
// items. A boolean without a value stays empty and is not set to either choice.
INSTANTIATE_TEST_SUITE_P(
    EveryDataType, GridRows,
    ::testing::Values(
        RowCase{"string", "0,10", "\"x\"", Editor::Text, {}, "\"x\""},
        RowCase{"number", "0,10", "5", Editor::Text, {}, "5"},
        RowCase{"function", "none", "f", Editor::Text, {}, "f"},
        RowCase{"table", "none", "{}", Editor::Text, {}, "{}"},
        RowCase{"nothing we know", "none", "v", Editor::Text, {}, "v"},
        RowCase{"boolean", "none", "", Editor::ChoiceList, {"true", "false"}, ""},
        RowCase{"combo", "MB_OK,,MB_YESNO ,MB_OKCANCEL", "MB_OK", Editor::ChoiceList,
                {"MB_OK", "MB_YESNO ", "MB_OKCANCEL"}, "MB_OK"},
        RowCase{"file", "none", "\"a.txt\"", Editor::FileButton, {}, "\"a.txt\""},
        RowCase{"fileedit", "*.txt", "", Editor::FileEditButton, {}, ""},
        RowCase{"multiline", "none", "\"a\\r\\nb\"", Editor::MultilineButton, {}, "\"a\\r\\nb\""},
        // The screen's buttons, sorted; an empty value takes the first button
        // of the screen, as if the author had chosen it.
        RowCase{"Button", "none", "", Editor::ChoiceList,
                {"CTRL_BUTTON_BACK", "CTRL_BUTTON_NEXT"}, "CTRL_BUTTON_NEXT"},
        RowCase{"Button", "none", "CTRL_BUTTON_BACK", Editor::ChoiceList,
                {"CTRL_BUTTON_BACK", "CTRL_BUTTON_NEXT"}, "CTRL_BUTTON_BACK"},
        RowCase{"AllCtrls", "none", "", Editor::ChoiceList,
                {"CTRL_BUTTON_BACK", "CTRL_BUTTON_NEXT", "CTRL_EDIT_01"}, "CTRL_BUTTON_NEXT"},
        // No object of that kind on the screen: a plain text row.
        RowCase{"ListBox", "none", "", Editor::Text, {}, ""}));

// Both "nil" and an empty return type mean no result, so only "number" adds a ResultVariable row,
// placed after the argument rows. As Colour has no row, row 0 is Text, the action's second
// argument: row index and argument index must not be mixed up.
TEST(ActionGrid, HasNoRowForAColourAndARowForTheResultOnlyWhenTheActionReturnsSomething)
{
    for (const char *returns : {"nil", "", "number"}) {
        CActionTemplate definition;
        definition.m_Name = "Paint";
        definition.m_ReturnValueType = returns;
        definition.m_Arguments.push_back(argument("Colour", "color"));
        definition.m_Arguments.push_back(argument("Text", "string"));
        CPMRAction action;
        action.m_name = "Paint";
        action.m_arguments = {"RGB(1, 2, 3)", "\"t\""};
        action.m_returnVariables = {"r"};
        pm::ActionGridModel grid;
        ASSERT_TRUE(grid.Create(&action, &definition));
        std::vector<std::string> captions;
        for (const auto &row : grid.Rows())
            captions.push_back(row.caption);
        if (std::string(returns) == "number") {
            EXPECT_EQ(captions, (std::vector<std::string>{"Text", "ResultVariable"}));
            EXPECT_EQ(grid.Rows()[1].value, "r");
            EXPECT_EQ(grid.Rows()[1].description,
                      "The name of the variable to store the result in.");
            // The value is a variable's name, so the row is not marked as Lua text, unlike the
            // argument rows in GridRows.
            EXPECT_FALSE(grid.Rows()[1].luaText);
        } else {
            EXPECT_EQ(captions, (std::vector<std::string>{"Text"})) << returns;
        }
    }
}

// Both pointers are required. A refused Create leaves the grid without rows, and ApplyToAction
// then succeeds while changing nothing: the target keeps its "1".
TEST(ActionGrid, IsNotMadeWithoutAnActionOrADefinition)
{
    CActionTemplate definition;
    CPMRAction action;
    pm::ActionGridModel grid;
    EXPECT_FALSE(grid.Create(nullptr, &definition));
    EXPECT_FALSE(grid.Create(&action, nullptr));
    EXPECT_TRUE(grid.Rows().empty());
    std::string error;
    CPMRAction target;
    target.m_arguments = {"1"};
    EXPECT_TRUE(grid.ApplyToAction(error, target));
    EXPECT_EQ(target.m_arguments, (std::vector<std::string>{"1"}));
}

struct CheckCase
{
    const char *dataType;
    // For numbers and strings a pair "minimum,maximum", where * as the maximum sets no upper
    // limit. It bounds a number's value and a string's length.
    const char *constraints;
    const char *value;
    const char *message; // "" when the value passes
};

class ArgumentChecks : public ::testing::TestWithParam<CheckCase>
{
};

// The typed value goes into the grid with SetValue and reaches the action only through
// ApplyToAction. The action starts with "old", so the last check shows either the typed text
// written unchanged or the former argument left alone.
TEST_P(ArgumentChecks, GiveTheDefinitionsMessages)
{
    const CheckCase &c = GetParam();
    CActionTemplate definition;
    definition.m_Name = "Check";
    definition.m_Arguments.push_back(argument("Value", c.dataType, c.constraints));
    CPMRAction action;
    action.m_name = "Check";
    action.m_arguments = {"old"};
    pm::ActionGridModel grid;
    ASSERT_TRUE(grid.Create(&action, &definition));
    ASSERT_TRUE(grid.SetValue("Value", c.value));
    std::string error;
    const bool passed = grid.ApplyToAction(error, action);
    EXPECT_EQ(passed, std::string(c.message).empty()) << c.value;
    EXPECT_EQ(passed ? std::string() : error, c.message) << c.value;
    EXPECT_EQ(action.m_arguments[0], passed ? std::string(c.value) : std::string("old"));
}

// Both limits are inclusive: 0 and 10 pass for "0,10", while 10.5 and -1 fail. Lengths are counted
// after decoding. The bytes C3 A9 are one character, so that text counts 5, not 6. The decimal
// escapes \65, \066 and \067 take at most three digits, so the last 7 stands alone and the count
// is 4. In the multiline case a, CR, LF and b make 4, over the limit of 3.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndStrings, ArgumentChecks,
    ::testing::Values(
        CheckCase{"number", "0,10", "5", ""}, CheckCase{"number", "0,10", "0", ""},
        CheckCase{"number", "0,10", "10", ""},
        CheckCase{"number", "0,10", "10.5", "Number must be less than 10.000000."},
        CheckCase{"number", "0,10", "-1", "Number must be greater than 0.000000."},
        // No plain number: checked when the script runs.
        CheckCase{"number", "0,10", "nCount", ""}, CheckCase{"number", "0,10", "3.", ""},
        CheckCase{"number", "0,10", "1e5", ""}, CheckCase{"number", "0,10", "--1", ""},
        CheckCase{"number", "5", "1", "Invalid constraint specified."},
        // The string's characters count, not its quotes and escapes.
        CheckCase{"string", "0,5", "\"abcde\"", ""},
        CheckCase{"string", "0,5", "\"abcdef\"", "String must not exceed 5 characters in length"},
        CheckCase{"string", "0,5", "\"a\\\"b\\\\c\"", ""},
        CheckCase{"string", "0,5", "'h\xC3\xA9llo'", ""},
        CheckCase{"string", "0,5", "[[hello]]", ""},
        CheckCase{"string", "0,5", "[==[hello!]==]",
                  "String must not exceed 5 characters in length"},
        CheckCase{"string", "0,5", "\"\\65\\066\\0677\"", ""},
        CheckCase{"multiline", "0,3", "\"a\\r\\nb\"",
                  "String must not exceed 3 characters in length"},
        CheckCase{"string", "1,*", "\"\"", "String must be at least 1 characters in length"},
        CheckCase{"string", "1,*", "", "String must be at least 1 characters in length"},
        CheckCase{"string", "2,*", "\"a\"", "String must be at least 2 characters in length"},
        // A variable or an expression is not a string the grid can count.
        CheckCase{"string", "0,3", "strLongVariableName", ""},
        CheckCase{"string", "0,3", "\"ab\" .. \"cd\"", ""},
        CheckCase{"boolean", "0,1", "maybe", ""}));

struct VariableCase
{
    const char *name;
    const char *message;
};

class ResultVariables : public ::testing::TestWithParam<VariableCase>
{
};

TEST_P(ResultVariables, AreCheckedAsVariableNames)
{
    const VariableCase &c = GetParam();
    CActionTemplate definition;
    definition.m_Name = "Get";
    definition.m_ReturnValueType = "string";
    CPMRAction action;
    action.m_name = "Get";
    action.m_returnVariables = {"before"};
    pm::ActionGridModel grid;
    ASSERT_TRUE(grid.Create(&action, &definition));
    ASSERT_TRUE(grid.SetValue("ResultVariable", c.name));
    std::string error;
    const bool passed = grid.ApplyToAction(error, action);
    EXPECT_EQ(passed ? std::string() : error, c.message);
    // An accepted empty name is stored as one empty entry; the list itself does not become empty.
    // A refused name leaves "before" in place.
    EXPECT_EQ(action.m_returnVariables,
              (std::vector<std::string>{passed ? c.name : "before"}));
}

// Positions in the message count from one: in "a b" the space has index 1 and is reported as 2.
const char *const kPositionTwo =
    "Only alphanumeric characters and the following characters (. _ [ ]) are valid in "
    "variables.  The character at position 2 is in error.";
const char *const kPositionThree =
    "Only alphanumeric characters and the following characters (. _ [ ]) are valid in "
    "variables.  The character at position 3 is in error.";

// A digit is refused only as the first character: "1result" fails, but the 1 in "tbl.items[1]"
// passes. An underscore may come first.
INSTANTIATE_TEST_SUITE_P(
    Names, ResultVariables,
    ::testing::Values(VariableCase{"result", ""}, VariableCase{"tbl.items[1]", ""},
                      VariableCase{"_hidden", ""}, VariableCase{"", ""},
                      VariableCase{"1result",
                                   "The first character in a variable cannot be numeric."},
                      VariableCase{"a b", kPositionTwo}, VariableCase{"my-var", kPositionThree}));

// Arguments: a number, a colour (no row), a string, a number; the action
// carries one argument more than its definition names.
struct WriteBack : public ::testing::Test
{
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on a grid
    // with the rows Left, Caption, Width and ResultVariable.
    void SetUp() override
    {
        definition.m_Name = "Draw";
        definition.m_ReturnValueType = "boolean";
        definition.m_Arguments.push_back(argument("Left", "number", "0,10", "number"));
        definition.m_Arguments.push_back(argument("Colour", "color", "none", "number"));
        definition.m_Arguments.push_back(argument("Caption", "string", "0,20", "string"));
        definition.m_Arguments.push_back(argument("Width", "number", "0,10", "number"));
        action.m_name = "Draw";
        action.m_arguments = {"1", "RGB(255, 0, 0)", "\"a\"", "2", "extra"};
        action.m_returnVariables = {"ok"};
        ASSERT_TRUE(grid.Create(&action, &definition));
    }

    // The order of the members counts: grid is declared after definition and action, to which it
    // was given pointers, and so is destroyed before them.
    CActionTemplate definition;
    CPMRAction action;
    pm::ActionGridModel grid;
    std::string error;
};

// Row and argument numbers part after the colour: Width is row 2 but argument 3. Writing by row
// number would put the caption over the colour and the width over the caption.
TEST_F(WriteBack, KeepsTheColourAtItsPlaceAndTheArgumentsBeyondTheDefinition)
{
    ASSERT_TRUE(grid.SetValue("Left", "3"));
    ASSERT_TRUE(grid.SetValue("Caption", "\"b\""));
    ASSERT_TRUE(grid.SetValue("Width", "4"));
    ASSERT_TRUE(grid.SetValue("ResultVariable", "done"));
    ASSERT_TRUE(grid.ApplyToAction(error, action)) << error;
    EXPECT_EQ(action.m_arguments,
              (std::vector<std::string>{"3", "RGB(255, 0, 0)", "\"b\"", "4", "extra"}));
    EXPECT_EQ(action.m_returnVariables, (std::vector<std::string>{"done"}));
    EXPECT_EQ(action.GetCallText(), "done = Draw(3, RGB(255, 0, 0), \"b\", 4, extra)");
}

// Left is valid and stands before the bad Width, so a write-back that stored arguments while still
// checking would leave "3" in the action. The checks have to be finished before the first write.
TEST_F(WriteBack, LeavesTheActionAsItWasWhenACheckFails)
{
    const CPMRAction before = action;
    ASSERT_TRUE(grid.SetValue("Left", "3"));
    ASSERT_TRUE(grid.SetValue("Width", "11"));
    ASSERT_TRUE(grid.SetValue("ResultVariable", "fine"));
    EXPECT_FALSE(grid.ApplyToAction(error, action));
    EXPECT_EQ(error, "Number must be less than 10.000000.");
    EXPECT_EQ(action.m_arguments, before.m_arguments);
    EXPECT_EQ(action.m_returnVariables, before.m_returnVariables);

    // A bad result variable after good arguments changes nothing either.
    ASSERT_TRUE(grid.SetValue("Width", "5"));
    ASSERT_TRUE(grid.SetValue("ResultVariable", "9lives"));
    EXPECT_FALSE(grid.ApplyToAction(error, action));
    EXPECT_EQ(action.m_arguments, before.m_arguments);
    EXPECT_EQ(action.m_returnVariables, before.m_returnVariables);
}

struct HoleCase
{
    const char *left;
    const char *caption;
    const char *width;
    // Placed straight into the action, because the grid has no row through which a colour could be
    // typed.
    const char *colour;
    // The arguments written, or the message of the refusal.
    std::vector<std::string> written;
    const char *message;
};

// WriteBack already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class EmptyArguments : public WriteBack, public ::testing::WithParamInterface<HoleCase>
{
};

TEST_P(EmptyArguments, NeverLeaveAHoleInTheCall)
{
    const HoleCase &c = GetParam();
    // Replaces the arguments after SetUp has filled the grid. The colour expected back is the one
    // set here, not the RGB(255, 0, 0) of SetUp, so the write-back takes it from the action it is
    // given.
    action.m_arguments = {"1", c.colour, "\"a\"", "2"};
    const CPMRAction before = action;
    ASSERT_TRUE(grid.SetValue("Left", c.left));
    ASSERT_TRUE(grid.SetValue("Caption", c.caption));
    ASSERT_TRUE(grid.SetValue("Width", c.width));
    const bool passed = grid.ApplyToAction(error, action);
    EXPECT_EQ(passed ? std::string() : error, c.message);
    EXPECT_EQ(action.m_arguments, passed ? c.written : before.m_arguments);
    if (passed) {
        EXPECT_EQ(action.GetCallText().find(", ,"), std::string::npos) << action.GetCallText();
    }
}

// What becomes of an empty value depends on its kind and on whether a value follows. A number with
// something after it is refused, and a single space counts as empty. A string in that place
// becomes "" and a colour becomes nil. With nothing after it, the argument stays an empty entry in
// the list.
INSTANTIATE_TEST_SUITE_P(
    Holes, EmptyArguments,
    ::testing::Values(
        HoleCase{"", "\"b\"", "3", "RGB(0, 0, 0)", {},
                 "Please enter a value for Left: an argument after it has a value."},
        HoleCase{" ", "\"b\"", "", "RGB(0, 0, 0)", {},
                 "Please enter a value for Left: an argument after it has a value."},
        // An empty string argument is the empty string.
        HoleCase{"1", "", "3", "RGB(0, 0, 0)", {"1", "RGB(0, 0, 0)", "\"\"", "3"}, ""},
        // Empty arguments at the end are left out of the call.
        HoleCase{"1", "", "", "RGB(0, 0, 0)", {"1", "RGB(0, 0, 0)", "", ""}, ""},
        HoleCase{"", "", "", "", {"", "", "", ""}, ""},
        // An empty colour, which the grid does not show, stands for no value.
        HoleCase{"1", "\"b\"", "3", "", {"1", "nil", "\"b\"", "3"}, ""}));

// SetValue finds its row by caption and changes the first match. The write-back looks values up by
// name too, so both arguments become "c" and the second one's "b" is replaced.
TEST(ActionGrid, TwoArgumentsOfOneNameTakeTheFirstRowsValue)
{
    CActionTemplate definition;
    definition.m_Name = "Twice";
    definition.m_Arguments.push_back(argument("Same", "string"));
    definition.m_Arguments.push_back(argument("Same", "string"));
    CPMRAction action;
    action.m_name = "Twice";
    action.m_arguments = {"\"a\"", "\"b\""};
    pm::ActionGridModel grid;
    ASSERT_TRUE(grid.Create(&action, &definition));
    ASSERT_TRUE(grid.SetValue("Same", "\"c\""));
    std::string error;
    ASSERT_TRUE(grid.ApplyToAction(error, action));
    EXPECT_EQ(action.m_arguments, (std::vector<std::string>{"\"c\"", "\"c\""}));
}

// FillGrid adds to the rows already there: Create leaves one, the next fill makes two. To rebuild
// the grid, ResetContent must come first. It drops the rows but keeps what Create was given, so no
// second Create is needed.
TEST(ActionGrid, RefillsAfterReset)
{
    CActionTemplate definition;
    definition.m_Name = "One";
    definition.m_Arguments.push_back(argument("A", "string"));
    CPMRAction action;
    action.m_name = "One";
    pm::ActionGridModel grid;
    ASSERT_TRUE(grid.Create(&action, &definition));
    grid.FillGrid();
    EXPECT_EQ(grid.Rows().size(), 2u);
    grid.ResetContent();
    EXPECT_TRUE(grid.Rows().empty());
    grid.FillGrid();
    EXPECT_EQ(grid.Rows().size(), 1u);
}

TEST(LuaStringLiterals, GiveTheirValueOrSayTheyAreNone)
{
    struct Case
    {
        const char *text;
        bool literal;
        const char *value;
    };
    // The text "a\\" ends in an escaped backslash and yields a\, while in "a\" the backslash
    // escapes the closing quote and the literal stays open. A newline right after [[ is dropped,
    // and [=[ ends only at ]=], so the ]] inside it is text. The escape \9 gives a tab, but \300
    // is past 255 and makes the text no literal. Blanks around a literal are allowed.
    const Case cases[] = {
        {"\"abc\"", true, "abc"},        {"'a\\'b'", true, "a'b"},
        {"\"a\\\\\"", true, "a\\"},      {"\"a\\\"", false, ""},
        {"\"a\" .. \"b\"", false, ""},   {"\"a\"b\"", false, ""},
        {"[[\nline]]", true, "line"},    {"[=[a]]b]=]", true, "a]]b"},
        {"[[a]] .. [[b]]", false, ""},   {"name", false, ""},
        {"\"\\9x\"", true, "\tx"},       {"\"\\300\"", false, ""},
        {"  'x'  ", true, "x"},          {"\"", false, ""},
    };
    for (const Case &c : cases) {
        std::string value;
        EXPECT_EQ(pm::LuaStringLiteralValue(c.text, value), c.literal) << c.text;
        if (c.literal) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
