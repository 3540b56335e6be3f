// Action calls in the script editor without its window: a call line parsed
// back into an action record, written back after editing, and a new call
// inserted; code templates placed around the selection; the names the editor
// offers besides the actions.
#include "scripting/actions/ActionCallLine.h"
#include "scripting/actions/ActionGridModel.h"
#include "scripting/actions/CActionTemplate.h"
#include "scripting/assist/CodeAssistant.h"
#include "scripting/assist/EditorNames.h"
#include "scripting/scripts/CCodeTemplate.h"
#include "scripting/scripts/TemplateInsertion.h"
#include "project/screens/controls/ControlConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Knows three actions only, so a caret on another word, as in "x = 1", parses to an empty name.
pm::CodeAssistant assistantWithActions()
{
    pm::CodeAssistant assistant;
    for (const char *name : {"Name", "call", "Dialog.Message"})
        assistant.AddAction({name, std::string("nil ") + name + "()", true});
    assistant.BuildNameLists();
    return assistant;
}

// One line, the caret's place in it and the record expected back. Offsets count from 0 and end is
// exclusive: "Name(1, 2);" gives 0 and 10, which leaves the semicolon at 10 outside. When no
// action is found the text is empty and both offsets are 0.
struct ParseCase
{
    const char *line;
    // An offset from 0: in "result = Name(...)" the "N" stands at 9, so caret 10 is on the "a".
    int caret;
    const char *name;
    // Holds just the variable next to the equals sign; earlier variables and the word "local" stay
    // out of the record.
    std::vector<std::string> returns;
    std::vector<std::string> arguments;
    const char *callText;
    int start;
    int end;
};

class CallLines : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CallLines, ParseIntoAnActionRecord)
{
    const ParseCase &c = GetParam();
    // The assistant is a temporary that is gone after this statement, so the found call must not
    // refer into it.
    const pm::ActionCallAtCaret found =
        pm::ParseActionAtCaret(assistantWithActions(), c.line, c.caret);
    EXPECT_EQ(found.name, c.name);
    EXPECT_EQ(found.action.m_returnVariables, c.returns);
    EXPECT_EQ(found.action.m_arguments, c.arguments);
    EXPECT_EQ(found.callText, c.callText);
    EXPECT_EQ(found.start, c.start);
    EXPECT_EQ(found.end, c.end);
}

// Commas split arguments only at the outermost level; inside quotes, long brackets, braces, nested
// calls and comments they belong to the value, and an empty place between two commas is kept as an
// empty argument. In the row with "local", "t.x[2]" begins at 6, the action's name at 15 and the
// closing parenthesis is at 38, so end is 39.
INSTANTIATE_TEST_SUITE_P(
    Rows, CallLines,
    ::testing::Values(
        ParseCase{"result = Name(1, \"a,b\")", 10, "Name", {"result"}, {"1", "\"a,b\""},
                  "result = Name(1, \"a,b\")", 0, 23},
        ParseCase{"Name({1, 2}, 3)", 1, "Name", {}, {"{1, 2}", "3"}, "Name({1, 2}, 3)", 0, 15},
        // Only the last of several variables; the text before it stays.
        ParseCase{"a, b = call()", 8, "call", {"b"}, {}, "b = call()", 3, 13},
        ParseCase{"Name('a,b')", 2, "Name", {}, {"'a,b'"}, "Name('a,b')", 0, 11},
        ParseCase{"Name([[a,b]])", 2, "Name", {}, {"[[a,b]]"}, "Name([[a,b]])", 0, 13},
        ParseCase{"Name([==[a)b]==], 2)", 2, "Name", {}, {"[==[a)b]==]", "2"},
                  "Name([==[a)b]==], 2)", 0, 20},
        // The ";" stays out of the call text.
        ParseCase{"Name(1, 2);", 0, "Name", {}, {"1", "2"}, "Name(1, 2)", 0, 10},
        ParseCase{"    Name(x)", 6, "Name", {}, {"x"}, "Name(x)", 4, 11},
        ParseCase{"Name(\"a\\\",b\", 2)", 1, "Name", {}, {"\"a\\\",b\"", "2"},
                  "Name(\"a\\\",b\", 2)", 0, 16},
        ParseCase{"Name(1, --[[c,d]] 2)", 1, "Name", {}, {"1", "--[[c,d]] 2"},
                  "Name(1, --[[c,d]] 2)", 0, 20},
        ParseCase{"Name(f(1, 2), t[3], 4)", 1, "Name", {}, {"f(1, 2)", "t[3]", "4"},
                  "Name(f(1, 2), t[3], 4)", 0, 22},
        ParseCase{"Name(1, , 3)", 1, "Name", {}, {"1", "", "3"}, "Name(1, , 3)", 0, 12},
        // A comparison assigns nothing.
        ParseCase{"if x == Name(1) then", 9, "Name", {}, {"1"}, "Name(1)", 8, 15},
        ParseCase{"local t.x[2] = Dialog.Message(\"T\", \"M\")", 20, "Dialog.Message",
                  {"t.x[2]"}, {"\"T\"", "\"M\""}, "t.x[2] = Dialog.Message(\"T\", \"M\")", 6,
                  39},
        // The caret on no action.
        ParseCase{"x = 1", 2, "", {}, {}, "", 0, 0}));

// The edited definition: two parameters, a number and a string.
pm::ActionSignature nameDefinition()
{
    pm::ActionSignature signature;
    signature.name = "Name";
    // With two parameters here, a third or fourth argument in the rows below lies beyond the
    // definition.
    signature.parameters = {{"number", "0"}, {"string", ""}};
    return signature;
}

// The line as written, the values left in the record by an edit, and the whole line expected
// afterwards, including the text around the call.
struct EditCase
{
    const char *line;
    int caret;
    std::vector<std::string> arguments; // the values after editing
    std::vector<std::string> returns;
    const char *result;
};

class EditedCalls : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(EditedCalls, AreWrittenBackOnlyWhenAValueChanged)
{
    const EditCase &c = GetParam();
    const pm::ActionCallAtCaret parsed =
        pm::ParseActionAtCaret(assistantWithActions(), c.line, c.caret);
    ASSERT_EQ(parsed.name, "Name");
    // A copy, because ApplyEditedCall needs the parsed record unchanged to tell whether a value
    // differs.
    CPMRAction edited = parsed.action;
    edited.m_arguments = c.arguments;
    edited.m_returnVariables = c.returns;
    const pm::ActionSignature definition = nameDefinition();
    EXPECT_EQ(pm::ApplyEditedCall(c.line, parsed, edited, &definition), c.result);
}

// A change rewrites the whole call with one space after each comma, but text outside the parsed
// range survives. In "a, b = Name(1, "x")" that range starts at 3 with "b", so "a, " is untouched,
// as are the indentation, semicolon and trailing comment in other rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditedCalls,
    ::testing::Values(
        // Nothing changed: the author's spacing stays.
        EditCase{"  Name( 1,\"x\" );", 3, {"1", "\"x\""}, {}, "  Name( 1,\"x\" );"},
        // Empty trailing values and an empty result variable write the same call.
        EditCase{"Name(1)", 1, {"1", ""}, {""}, "Name(1)"},
        EditCase{"  Name( 1,\"x\" );", 3, {"2", "\"x\""}, {}, "  Name(2, \"x\");"},
        // Arguments beyond the definition's count stay.
        EditCase{"Name(1, \"x\", extra, 4)", 1, {"5", "\"x\"", "extra", "4"}, {},
                 "Name(5, \"x\", extra, 4)"},
        EditCase{"a, b = Name(1, \"x\")", 8, {"1", "\"y\""}, {"b"}, "a, b = Name(1, \"y\")"},
        EditCase{"Name(1, \"x\") -- note", 1, {"1", "\"x\""}, {"r"}, "r = Name(1, \"x\") -- note"},
        // An empty string argument is written as the empty string.
        EditCase{"Name(1, \"x\")", 1, {"2", ""}, {}, "Name(2, \"\")"},
        EditCase{"Name(1, \"x\", 3)", 1, {"2", "", "3"}, {}, "Name(2, \"\", 3)"}));

TEST(CallInsertion, EndsTheLineOnlyWhenNothingFollows)
{
    struct Case
    {
        const char *endLine;
        int startColumn;
        int endColumn;
        const char *text;
        int caretLine;
        int caretColumn;
    };
    const Case cases[] = {
        {"", 0, 0, "f(1);\r\n", 4, 0},
        {"x = 1", 5, 5, "f(1);\r\n", 4, 0},
        {"ab", 1, 1, "f(1);", 3, 6},
        // A selection to the line's end is replaced and the line ended.
        {"abcd", 1, 4, "f(1);\r\n", 4, 0},
    };
    for (const Case &c : cases) {
        const pm::CallInsertion insertion =
            pm::PlanCallInsertion("f(1)", 3, c.startColumn, c.endLine, c.endColumn);
        EXPECT_EQ(insertion.text, c.text) << c.endLine;
        EXPECT_EQ(insertion.caretLine, c.caretLine) << c.endLine;
        EXPECT_EQ(insertion.caretColumn, c.caretColumn) << c.endLine;
    }
}

CCodeTemplate codeTemplate(bool wrap, std::string top, std::string bottom = {})
{
    CCodeTemplate t;
    t.m_name = "t";
    t.m_wrap = wrap;
    t.m_top = std::move(top);
    t.m_bottom = std::move(bottom);
    return t;
}

// The selection lists start line, start column, end line and end column, counted from 0, and may
// run backwards.
struct PlanCase
{
    const char *label;
    bool wrap;
    pm::ScriptSelection selection;
    const char *result;
};

class TemplatePlans : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(TemplatePlans, PutTheTemplateAroundTheSelectedLines)
{
    const PlanCase &c = GetParam();
    const std::string script = "one\r\n  two\r\nthree\r\nfour";
    const CCodeTemplate t = c.wrap ? codeTemplate(true, "if x then", "end")
                                   : codeTemplate(false, "-- note\r\nlocal y = 1");
    const pm::TemplateInsertionPlan plan = pm::PlanTemplateInsertion(t, c.selection, script);
    EXPECT_EQ(pm::ApplyInsertions(script, plan.insertions), c.result) << c.label;
    const pm::ScriptSelection s = pm::NormalizedSelection(c.selection);
    EXPECT_EQ(plan.caretLine, s.startLine) << c.label;
    EXPECT_EQ(plan.caretColumn, 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TemplatePlans,
    ::testing::Values(
        PlanCase{"three selected lines", true, {0, 1, 2, 3},
                 "if x then\r\none\r\n  two\r\nthree\r\nend\r\nfour"},
        PlanCase{"three whole lines", true, {0, 0, 3, 0},
                 "if x then\r\none\r\n  two\r\nthree\r\nend\r\nfour"},
        PlanCase{"selected backwards", true, {2, 3, 1, 2},
                 "one\r\nif x then\r\n  two\r\nthree\r\nend\r\nfour"},
        PlanCase{"within one line", true, {3, 1, 3, 2},
                 "one\r\n  two\r\nthree\r\nif x then\r\nfour\r\nend"},
        PlanCase{"no selection", true, {1, 3, 1, 3},
                 "one\r\nif x then\r\nend\r\n  two\r\nthree\r\nfour"},
        PlanCase{"plain, caret inside a line", false, {1, 3, 1, 3},
                 "one\r\n-- note\r\nlocal y = 1\r\n  two\r\nthree\r\nfour"},
        PlanCase{"plain over a selection", false, {1, 0, 2, 2},
                 "one\r\n-- note\r\nlocal y = 1\r\n  two\r\nthree\r\nfour"}));

TEST(TemplatePlans, CountTheTopTextsLinesForTheBottom)
{
    // Templates keep the line breaks of their file, which may be bare "\n".
    const CCodeTemplate t = codeTemplate(true, "for i = 1, 3 do\n\t-- each", "end");
    const std::string script = "a\r\nb";
    const pm::TemplateInsertionPlan plan = pm::PlanTemplateInsertion(t, {0, 0, 1, 1}, script);
    ASSERT_EQ(plan.insertions.size(), 2u);
    EXPECT_EQ(plan.insertions[1], (pm::TextInsertion{3, 1, "\r\nend"}));
    // The bare "\n" inside the top text comes out as "\r\n", like the breaks of the script.
    EXPECT_EQ(pm::ApplyInsertions(script, plan.insertions),
              "for i = 1, 3 do\r\n\t-- each\r\na\r\nb\r\nend");
    // "\r\n" counts once, a lone "\n" or "\r" counts too: 1 + 1 + 1.
    EXPECT_EQ(pm::CountLineBreaks("a\r\nb\nc\rd"), 3);
}

// Name and Value may come in either order. A Constant without a Name is left out, and one without
// a Value is offered by its bare name, with no equals sign.
TEST(EditorNames, ComeFromTheConstantsTablesAndTheDocumentsGlobals)
{
    pm::ControlConstants constants;
    ASSERT_TRUE(constants.LoadXml("<Constants><Constant><Name>MB_OK</Name><Value>0</Value>"
                                  "</Constant><Constant><Value>3</Value><Name>IDNO</Name>"
                                  "</Constant><Constant><Value>9</Value></Constant>"
                                  "<Constant><Name>BARE</Name></Constant></Constants>"));
    pm::ControlConstants controls;
    ASSERT_TRUE(controls.LoadXml("<Constants><Constant><Name>CTRL_BUTTON_NEXT</Name>"
                                 "<Value>1</Value></Constant></Constants>"));
    pm::CodeAssistant assistant;
    pm::AddEditorNames(assistant, {&constants, &controls, {"_SourceFolder", "_TempFolder"}});
    std::vector<std::string> entries;
    for (const auto &constant : assistant.Constants())
        entries.push_back(constant.m_Name + " " + constant.m_Entry);
    EXPECT_EQ(entries, (std::vector<std::string>{"MB_OK MB_OK=0", "IDNO IDNO=3", "BARE BARE",
                                                 "CTRL_BUTTON_NEXT CTRL_BUTTON_NEXT=1"}));
    ASSERT_EQ(assistant.GlobalVariables().size(), 2u);
    EXPECT_EQ(assistant.GlobalVariables()[1].m_Name, "_TempFolder");
}

// The road of an edit: the caret's line parsed, the grid filled from the
// record and its definition, one value changed, the record written back and
// the line rewritten.
TEST(EditingACall, ChangesOnlyTheEditedValue)
{
    // Three arguments are defined while the line passes four, so "more" has to survive the trip
    // through the grid without a definition.
    CActionTemplate definition;
    definition.m_Name = "Name";
    definition.m_ReturnValueType = "number";
    const auto add = [&definition](const char *name, const char *dataType, const char *type) {
        auto arg = std::make_unique<CActionArgument>();
        arg->m_Name = name;
        arg->m_EasyModeDataType = dataType;
        arg->m_Type = type;
        definition.m_Arguments.push_back(std::move(arg));
    };
    add("Count", "number", "number");
    add("Colour", "color", "number");
    add("Text", "string", "string");
    const pm::ActionSignature signature = definition.GetSignature();

    const std::string line = "\tlocal r = Name(1, RGB(1, 2, 3), 'a, b', more); -- done";
    // Offset 12 is the "a" of Name: the tab is at 0, "r" at 7, the equals sign at 9 and "N" at 11.
    const pm::ActionCallAtCaret parsed = pm::ParseActionAtCaret(assistantWithActions(), line, 12);
    ASSERT_EQ(parsed.name, "Name");
    // The grid writes into this copy, so both calls of ApplyEditedCall compare against the record
    // as it was read.
    CPMRAction action = parsed.action;
    pm::ActionGridModel grid;
    ASSERT_TRUE(grid.Create(&action, &definition));
    std::string error;

    // OK without a change leaves the line as the author wrote it.
    ASSERT_TRUE(grid.ApplyToAction(error, action)) << error;
    EXPECT_EQ(pm::ApplyEditedCall(line, parsed, action, &signature), line);

    // The value is Lua source with its quotes included; it replaces the third argument, whose own
    // comma must not have split it.
    ASSERT_TRUE(grid.SetValue("Text", "\"c\""));
    ASSERT_TRUE(grid.ApplyToAction(error, action)) << error;
    EXPECT_EQ(pm::ApplyEditedCall(line, parsed, action, &signature),
              "\tlocal r = Name(1, RGB(1, 2, 3), \"c\", more); -- done");
}

} // namespace
