/*
 * Turns an action call on a script line into a record and writes an edited record back into the
 * line. ParseActionAtCaret finds the call, widens it to the variable assigned in front of it and
 * splits its arguments; ApplyEditedCall later compares the edited record with that result and
 * replaces the text only if they differ. PlanCallInsertion is separate and works out the text and
 * caret position for a new call. Columns are byte offsets from 0, and end columns are exclusive.
 */
#include "scripting/actions/ActionCallLine.h"

#include "scripting/assist/CodeAssistant.h"
#include "scripting/assist/CodeScan.h"

#include <algorithm>

namespace pm {

namespace {

// Bytes from 0x80 up count as letters too, so a UTF-8 character inside a name is not cut apart.
// The cast is needed because plain char may be signed.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string withoutBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The variable assigned the call that begins at `callStart`: its first
// column, or -1 when the call is assigned to nothing.
int assignedVariableStart(std::string_view line, int callStart)
{
    // Walks left from the call. For "x = f(1)" with the call at column 4, it skips the blank at 3,
    // finds "=" at 2, skips the blank at 1 and ends on "x" at 0.
    int i = callStart - 1;
    while (i >= 0 && isBlank(line[static_cast<std::size_t>(i)]))
        --i;
    if (i < 0 || line[static_cast<std::size_t>(i)] != '=')
        return -1;
    --i;
    while (i >= 0 && isBlank(line[static_cast<std::size_t>(i)]))
        --i;
    if (i < 0)
        return -1;
    const char last = line[static_cast<std::size_t>(i)];
    // This also turns comparisons away: in "a == f()" the character before the "=" is another "=",
    // and in "a ~= f()" it is "~".
    if (!isAsciiLetter(last) && !isDigit(last) && last != ']')
        return -1;
    // Takes in fields and indexes such as "t[1].x"; a blank or comma ends the walk, so "a, b =
    // f()" gives the column of "b".
    int first = i;
    while (first > 0) {
        const char c = line[static_cast<std::size_t>(first - 1)];
        if (!isAsciiLetter(c) && !isDigit(c) && c != '.' && c != '[' && c != ']' && c != '_')
            break;
        --first;
    }
    // A variable begins with a letter or "_".
    while (first <= i && !isAsciiLetter(line[static_cast<std::size_t>(first)]) &&
           line[static_cast<std::size_t>(first)] != '_')
        ++first;
    // Text with no possible first character, such as "5", runs past `i` and counts as no variable.
    return first <= i ? first : -1;
}

std::string assignedVariable(std::string_view line, int variableStart)
{
    int end = variableStart;
    while (end < static_cast<int>(line.size())) {
        const char c = line[static_cast<std::size_t>(end)];
        if (!isAsciiLetter(c) && !isDigit(c) && c != '.' && c != '[' && c != ']' && c != '_')
            break;
        ++end;
    }
    return std::string(line.substr(static_cast<std::size_t>(variableStart),
                                   static_cast<std::size_t>(end - variableStart)));
}

// The call line leaves out empty arguments at the end of the list and empty
// return variables: a record that differs only in those writes the same call.
std::vector<std::string> withoutTrailingEmpties(std::vector<std::string> list)
{
    // Only the end is trimmed, because an empty argument before a given one holds a position:
    // {"1", "", " "} becomes {"1"}, while {"", "1"} stays as it is.
    while (!list.empty() && withoutBlanks(list.back()).empty())
        list.pop_back();
    return list;
}

// Unlike the trimming of arguments, this drops empty entries anywhere in the list and keeps one
// made of blanks.
std::vector<std::string> withoutEmpties(const std::vector<std::string> &list)
{
    std::vector<std::string> kept;
    for (const std::string &item : list) {
        if (!item.empty())
            kept.push_back(item);
    }
    return kept;
}

} // namespace

std::vector<std::string> ParseCallArguments(std::string_view callText)
{
    std::vector<std::string> arguments;
    const std::size_t open = callText.find('(');
    if (open == std::string_view::npos)
        return arguments;
    const int n = static_cast<int>(callText.size());
    // Counts only brackets nested inside the call's own parentheses, so a comma or ")" at depth 0
    // belongs to the call itself.
    int depth = 0;
    int argumentStart = static_cast<int>(open) + 1;
    bool closed = false;
    for (int i = argumentStart; i < n && !closed;) {
        // A result other than `i` means a string or comment began here; the scan jumps behind it,
        // so commas and brackets within it are never looked at.
        const int past = code::skipStringOrComment(callText, i);
        if (past != i) {
            i = past;
            continue;
        }
        const char c = callText[static_cast<std::size_t>(i)];
        if (c == '(' || c == '{' || c == '[') {
            // One counter serves all three bracket kinds, without checking that an opening and a
            // closing one match.
            ++depth;
        } else if ((c == ')' || c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if (c == ')') {
            const std::string last =
                withoutBlanks(callText.substr(static_cast<std::size_t>(argumentStart),
                                              static_cast<std::size_t>(i - argumentStart)));
            // In "f()" nothing precedes the ")" and the list stays empty; in "f(1,)" the earlier
            // "1" shows that a comma was passed, so the empty text is added as a second argument.
            if (!last.empty() || !arguments.empty())
                arguments.push_back(last);
            closed = true;
        } else if (c == ',' && depth == 0) {
            arguments.push_back(
                withoutBlanks(callText.substr(static_cast<std::size_t>(argumentStart),
                                              static_cast<std::size_t>(i - argumentStart))));
            argumentStart = i + 1;
        }
        ++i;
    }
    if (!closed) {
        // A call not closed on its line: what stands after the last comma.
        const std::string last =
            withoutBlanks(callText.substr(std::min<std::size_t>(argumentStart, callText.size())));
        // Here an empty rest is dropped, unlike before a ")": "f(1," gives only "1".
        if (!last.empty())
            arguments.push_back(last);
    }
    return arguments;
}

ActionCallAtCaret ParseActionAtCaret(const CodeAssistant &assistant, std::string_view line,
                                     int caret)
{
    ActionCallAtCaret found;
    int start = 0;
    int close = 0;
    const std::string name = assistant.GetActionAtCaret(line, caret, &start, &close);
    if (name.empty())
        return found;
    found.name = name;
    found.action.m_name = name;
    // Must run while `start` is still the column of the action name; afterwards `start` moves left
    // to the variable.
    const int variableStart = assignedVariableStart(line, start);
    if (variableStart >= 0) {
        found.action.m_returnVariables = {assignedVariable(line, variableStart)};
        start = variableStart;
    }
    const int length = static_cast<int>(line.size());
    // For "x = f(1)" the ")" is at column 7, so the end is 8 and the call text is the whole line.
    const int end = std::min(close + 1, length);
    found.start = start;
    found.end = end;
    found.callText = std::string(line.substr(static_cast<std::size_t>(start),
                                             static_cast<std::size_t>(end - start)));
    // The call text may begin with the variable, but a variable found above holds no "(", so the
    // first one is still the call's.
    found.action.m_arguments = ParseCallArguments(found.callText);
    return found;
}

std::string EditedCallText(const CPMRAction &action, const ActionSignature *definition)
{
    if (!definition)
        return action.GetCallText();
    // A copy, so that the blank parameters added for extra arguments do not reach the caller's
    // definition.
    ActionSignature withExtras = *definition;
    // Arguments the definition does not name are written as they stand.
    for (std::size_t i = withExtras.parameters.size(); i < action.m_arguments.size(); ++i)
        withExtras.parameters.push_back({});
    return action.GetScriptText(&withExtras);
}

std::string ApplyEditedCall(std::string_view line, const ActionCallAtCaret &parsed,
                            const CPMRAction &edited, const ActionSignature *definition)
{
    if (parsed.name.empty())
        return std::string(line);
    const CPMRAction &before = parsed.action;
    // Returning the line itself keeps the spacing the author typed when nothing in the record
    // changed.
    if (edited.m_name == before.m_name &&
        withoutTrailingEmpties(edited.m_arguments) == withoutTrailingEmpties(before.m_arguments) &&
        withoutEmpties(edited.m_returnVariables) == withoutEmpties(before.m_returnVariables))
        return std::string(line);
    const int length = static_cast<int>(line.size());
    // The start is limited to the line first and the end then to the range from that start, so the
    // replaced length cannot be negative even if `line` is shorter than the parsed one.
    const auto start = static_cast<std::size_t>(std::clamp(parsed.start, 0, length));
    const auto end = static_cast<std::size_t>(
        std::clamp(parsed.end, static_cast<int>(start), length));
    return std::string(line.substr(0, start)) + EditedCallText(edited, definition) +
           std::string(line.substr(end));
}

CallInsertion PlanCallInsertion(std::string_view callText, int startLine, int startColumn,
                                std::string_view endLine, int endColumn)
{
    CallInsertion insertion;
    insertion.text = std::string(callText) + ";";
    insertion.caretLine = startLine;
    // Computed before a line break is added: "f(1);" inserted at column 2 puts the caret at column
    // 7.
    insertion.caretColumn = startColumn + static_cast<int>(insertion.text.size());
    if (endColumn >= static_cast<int>(endLine.size())) {
        insertion.text += "\r\n";
        insertion.caretLine = startLine + 1;
        insertion.caretColumn = 0;
    }
    return insertion;
}

} // namespace pm
