#pragma once

#include "project/actions/CPMRAction.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

class CodeAssistant;

// An action call found on a script line, as the editor edits it: the record
// it parses into, the call text (from the return variable, when there is
// one, to the closing parenthesis) and where that text stands in the line.
struct ActionCallAtCaret
{
    // "" when the caret is on no action call.
    std::string name;
    CPMRAction action;
    std::string callText;
    // The first column of the call text, and the one behind its ")".
    int start = 0;
    int end = 0;
};

// Finds the action call at the caret (CodeAssistant::GetActionAtCaret) and
// parses it: the variable assigned in front of it becomes the single return
// variable (of "a, b = f()" only b, the text before it stays out of the call
// text), and the arguments are the texts between the call's own commas,
// without their outer blanks. Strings ('…', "…" with escapes, [[…]],
// [==[…]==]), comments and nested (), {} and [] never split an argument.
ActionCallAtCaret ParseActionAtCaret(const CodeAssistant &assistant, std::string_view line,
                                     int caret);

// The arguments of a call text ("Name(1, \"a,b\")"): the texts between the
// commas of its outer parentheses, without their outer blanks. "Name()"
// has none; an empty text between commas is kept.
std::vector<std::string> ParseCallArguments(std::string_view callText);

// The text an edited call is written back with: the record's script text
// for its definition (an empty string argument written as ""), followed by
// the arguments beyond the definition's count as they stand. Without a
// definition, the record's call text.
std::string EditedCallText(const CPMRAction &action, const ActionSignature *definition);

// The line after the Action Properties page was closed with OK: unchanged
// when the record holds what was parsed from the line (name, arguments and
// return variables), else the call text replaced by EditedCallText.
std::string ApplyEditedCall(std::string_view line, const ActionCallAtCaret &parsed,
                            const CPMRAction &edited, const ActionSignature *definition);

// A new call inserted by the action wizard's Finish: the call text and ";"
// replace the selection; when nothing of the line follows, a line break
// follows and the caret goes to the start of the new line, else it stands
// behind the ";".
struct CallInsertion
{
    std::string text;
    int caretLine = 0;
    int caretColumn = 0;
};
// `endLine` is the text of the line on which the selection ends; the
// selection runs from (startLine, startColumn) to (endLineNumber, endColumn).
CallInsertion PlanCallInsertion(std::string_view callText, int startLine, int startColumn,
                                std::string_view endLine, int endColumn);

} // namespace pm
