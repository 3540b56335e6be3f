#include "scripting/actions/ActionGridModel.h"

#include "project/actions/CPMRAction.h"
#include "scripting/actions/CActionArgument.h"
#include "scripting/actions/CActionTemplate.h"

#include <algorithm>
#include <array>

namespace pm {

namespace {

// The screen control kinds whose rows list the screen's objects of that kind.
constexpr std::array<std::string_view, 14> kObjectKinds = {
    "Button",     "CheckBox", "ComboBox",       "EditField",       "Heading",
    "ProgressBar", "RadioButton", "ScrollingText", "StaticText",   "ListBox",
    "SelectPackages", "PackageCategory", "GroupBox", "Billboard"};
constexpr std::string_view kAllControls = "AllCtrls";

bool isObjectKind(std::string_view dataType)
{
    return dataType == kAllControls ||
           std::find(kObjectKinds.begin(), kObjectKinds.end(), dataType) != kObjectKinds.end();
}

// The items of a "combo" argument: its constraints split at commas, empty
// items dropped, blanks kept.
std::vector<std::string> comboItems(std::string_view constraints)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= constraints.size()) {
        std::size_t end = constraints.find(',', start);
        if (end == std::string_view::npos)
            end = constraints.size();
        if (end > start)
            items.emplace_back(constraints.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool hasResult(const CActionTemplate &definition)
{
    return !definition.m_ReturnValueType.empty() && definition.m_ReturnValueType != "nil";
}

std::string_view trimmedOfBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a quoted Lua string whose body is `body` (quotes taken off);
// false when an unescaped `quote` or a line break ends it early.
bool decodeQuoted(std::string_view body, char quote, std::string &value)
{
    value.clear();
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == quote || c == '\n' || c == '\r')
            return false;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i == body.size())
            return false;
        const char e = body[i];
        switch (e) {
        case 'a': value += '\a'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'v': value += '\v'; break;
        case '\r':
            // A backslash before a line break stands for the break.
            if (i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
            value += '\n';
            break;
        default:
            if (isDecimalDigit(e)) {
                int code = 0;
                std::size_t digits = 0;
                while (digits < 3 && i < body.size() && isDecimalDigit(body[i])) {
                    code = code * 10 + (body[i] - '0');
                    ++i;
                    ++digits;
                }
                --i;
                if (code > 255)
                    return false;
                value += static_cast<char>(code);
            } else {
                // \\, \", \', a line feed, and any other character stand for
                // themselves.
                value += e;
            }
        }
    }
    return true;
}

} // namespace

bool LuaStringLiteralValue(std::string_view text, std::string &value)
{
    text = trimmedOfBlanks(text);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        // The closing quote must not be escaped: decodeQuoted refuses a quote
        // inside the body, and an escaped closing quote leaves a lone "\" at
        // the body's end, which it refuses too.
        return decodeQuoted(text.substr(1, text.size() - 2), text.front(), value);
    }
    if (text.size() >= 4 && text.front() == '[') {
        std::size_t level = 1;
        while (level < text.size() && text[level] == '=')
            ++level;
        if (level >= text.size() || text[level] != '[')
            return false;
        const std::size_t equals = level - 1;
        const std::string closing = "]" + std::string(equals, '=') + "]";
        const std::size_t bodyStart = level + 1;
        if (text.size() < bodyStart + closing.size() || !text.ends_with(closing))
            return false;
        std::string_view body = text.substr(bodyStart, text.size() - bodyStart - closing.size());
        // The body may not hold the closing bracket itself.
        if (body.find(closing) != std::string_view::npos)
            return false;
        // A line break right after the opening bracket is not part of the string.
        if (body.starts_with("\r\n"))
            body.remove_prefix(2);
        else if (body.starts_with("\n") || body.starts_with("\r"))
            body.remove_prefix(1);
        value.assign(body);
        return true;
    }
    return false;
}

bool ValidateArgumentText(const CActionArgument &argument, std::string_view value,
                          std::string &message)
{
    const std::string &type = argument.m_EasyModeDataType;
    if (type == "string" || type == "multiline") {
        std::string content;
        if (trimmedOfBlanks(value).empty())
            return argument.CheckLength("", message);
        if (LuaStringLiteralValue(value, content))
            return argument.CheckLength(content, message);
        // A variable or an expression: its length is known only when the
        // script runs.
        return true;
    }
    return argument.ValidateValue(value, message);
}

bool ActionGridModel::Create(CPMRAction *action, const CActionTemplate *definition,
                             const CBWActionEditorObjectList *objects)
{
    if (!action || !definition)
        return false;
    m_action = action;
    m_definition = definition;
    if (objects)
        m_objects = objects;
    FillGrid();
    return true;
}

void ActionGridModel::ResetContent()
{
    m_rows.clear();
    m_category.clear();
}

void ActionGridModel::GetObjectNamesOfKind(std::string_view kind,
                                           std::vector<std::string> &names) const
{
    if (!m_objects)
        return;
    for (const auto &object : *m_objects) {
        if (object && (kind == kAllControls || object->m_kind == kind))
            names.push_back(object->m_name);
    }
}

void ActionGridModel::FillGrid()
{
    if (!m_action || !m_definition)
        return;
    m_category = m_action->m_name;
    const auto &arguments = m_definition->m_Arguments;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const CActionArgument &argument = *arguments[i];
        const std::string &type = argument.m_EasyModeDataType;
        if (type == "color")
            continue;
        Row row;
        row.caption = argument.m_Name;
        row.description = argument.m_Description;
        row.value = m_action->GetArgument(static_cast<int>(i));
        row.argument = static_cast<int>(i);
        if (type == "boolean") {
            row.editor = Editor::ChoiceList;
            row.items = {"true", "false"};
        } else if (type == "combo") {
            row.editor = Editor::ChoiceList;
            row.items = comboItems(argument.m_EasyModeConstraints);
        } else if (type == "file") {
            row.editor = Editor::FileButton;
        } else if (type == "fileedit") {
            row.editor = Editor::FileEditButton;
        } else if (type == "multiline") {
            row.editor = Editor::MultilineButton;
        } else if (isObjectKind(type)) {
            std::vector<std::string> names;
            GetObjectNamesOfKind(type, names);
            if (!names.empty()) {
                row.editor = Editor::ChoiceList;
                row.items = names;
                std::sort(row.items.begin(), row.items.end());
                // As if the author had chosen the screen's first object.
                if (row.value.empty())
                    row.value = names.front();
            }
        }
        m_rows.push_back(std::move(row));
    }
    if (hasResult(*m_definition)) {
        Row row;
        row.caption = kResultCaption;
        row.description = kResultDescription;
        row.value = m_action->GetReturnVariable(0);
        row.luaText = false;
        m_rows.push_back(std::move(row));
    }
}

const ActionGridModel::Row *ActionGridModel::FindItem(std::string_view caption) const
{
    for (const Row &row : m_rows) {
        if (row.caption == caption)
            return &row;
    }
    return nullptr;
}

bool ActionGridModel::SetValue(std::string_view caption, std::string value)
{
    for (Row &row : m_rows) {
        if (row.caption == caption) {
            row.value = std::move(value);
            return true;
        }
    }
    return false;
}

bool ActionGridModel::ApplyToAction(std::string &error, CPMRAction &target) const
{
    if (!m_action || !m_definition)
        return true;
    const auto &arguments = m_definition->m_Arguments;
    std::vector<std::string> values;
    std::vector<bool> fromRow;
    values.reserve(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const CActionArgument &argument = *arguments[i];
        const Row *row = FindItem(argument.m_Name);
        if (!row) {
            // No row (a "color" argument): the text stays at its place.
            values.push_back(target.GetArgument(static_cast<int>(i)));
            fromRow.push_back(false);
            continue;
        }
        if (!ValidateArgumentText(argument, row->value, error))
            return false;
        values.push_back(row->value);
        fromRow.push_back(true);
    }

    // An empty argument before a given one would leave a hole in the call
    // ("f(1, , 3)"): a string argument becomes the empty string, as the call
    // line writes it; any other is refused. Empty arguments at the end are
    // left out of the call and need nothing.
    std::size_t given = values.size();
    while (given > 0 && trimmedOfBlanks(values[given - 1]).empty())
        --given;
    for (std::size_t i = 0; i < given; ++i) {
        if (!trimmedOfBlanks(values[i]).empty())
            continue;
        const CActionArgument &argument = *arguments[i];
        if (argument.m_Type == "string") {
            values[i] = "\"\"";
        } else if (fromRow[i]) {
            error = "Please enter a value for " + argument.m_Name +
                    ": an argument after it has a value.";
            return false;
        } else {
            // An argument the grid does not show stands for "no value".
            values[i] = "nil";
        }
    }

    std::string result;
    const Row *resultRow = hasResult(*m_definition) ? FindItem(kResultCaption) : nullptr;
    if (resultRow) {
        if (!ValidateVariableName(resultRow->value, error))
            return false;
        result = resultRow->value;
    }

    // Every check passed: the target takes the values at once.
    for (std::size_t i = arguments.size(); i < target.m_arguments.size(); ++i)
        values.push_back(target.m_arguments[i]);
    target.m_arguments = std::move(values);
    if (resultRow)
        target.m_returnVariables = {result};
    return true;
}

} // namespace pm
