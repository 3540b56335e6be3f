/*
 * Plans where a code template goes around a selection and applies such a plan to a script text.
 * The planner puts the selection in order, then emits one insertion, or two when a wrap template
 * surrounds a real selection. The second insertion's line is already shifted by the breaks of the
 * first, so the list must be applied in its own order. Planner and applier both take "\r\n" as one
 * break and a lone "\r" or "\n" as another; if one changed alone, planned lines would miss their
 * targets.
 */
#include "scripting/scripts/TemplateInsertion.h"

#include "scripting/scripts/CCodeTemplate.h"

#include <algorithm>

namespace pm {

namespace {

// The lines of a script, without their line breaks.
std::vector<std::string> splitLines(std::string_view script)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            if (c == '\r' && i + 1 < script.size() && script[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    // The rest after the last break is pushed even when empty: "" gives one empty line and "a\n"
    // gives "a" and "", so joining keeps a final break.
    lines.push_back(std::move(current));
    return lines;
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

} // namespace

int CountLineBreaks(std::string_view text)
{
    int breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ++breaks;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            ++breaks;
        }
    }
    return breaks;
}

ScriptSelection NormalizedSelection(ScriptSelection s)
{
    // On one line the columns decide. Lines and columns are swapped together, so a selection
    // dragged from 5:3 up to 2:7 becomes 2:7 to 5:3.
    if (s.endLine < s.startLine || (s.endLine == s.startLine && s.endColumn < s.startColumn)) {
        std::swap(s.startLine, s.endLine);
        std::swap(s.startColumn, s.endColumn);
    }
    return s;
}

TemplateInsertionPlan PlanTemplateInsertion(const CCodeTemplate &codeTemplate,
                                            ScriptSelection selection,
                                            const std::function<int(int line)> &lineLength)
{
    const ScriptSelection s = NormalizedSelection(selection);
    TemplateInsertionPlan plan;
    plan.caretLine = s.startLine;
    plan.caretColumn = 0;
    const std::string top = codeTemplate.m_top + "\r\n";
    const bool empty = s.startLine == s.endLine && s.startColumn == s.endColumn;
    if (!codeTemplate.m_wrap) {
        plan.insertions.push_back({s.startLine, 0, top});
    } else if (empty) {
        plan.insertions.push_back({s.startLine, 0, top + codeTemplate.m_bottom + "\r\n"});
    } else {
        // Whole lines selected end at the start of the line after the last.
        int lastLine = s.endLine;
        if (s.endColumn == 0 && lastLine > s.startLine)
            --lastLine;
        plan.insertions.push_back({s.startLine, 0, top});
        plan.insertions.push_back({lastLine + CountLineBreaks(top), lineLength(lastLine),
                                   "\r\n" + codeTemplate.m_bottom});
    }
    return plan;
}

TemplateInsertionPlan PlanTemplateInsertion(const CCodeTemplate &codeTemplate,
                                            ScriptSelection selection, std::string_view script)
{
    const std::vector<std::string> lines = splitLines(script);
    return PlanTemplateInsertion(codeTemplate, selection, [&lines](int line) {
        return line >= 0 && static_cast<std::size_t>(line) < lines.size()
                   ? static_cast<int>(lines[static_cast<std::size_t>(line)].size())
                   : 0;
    });
}

std::string ApplyInsertions(std::string_view script, const std::vector<TextInsertion> &insertions)
{
    std::vector<std::string> lines = splitLines(script);
    for (const TextInsertion &insertion : insertions) {
        if (insertion.line < 0)
            continue;
        const auto line = static_cast<std::size_t>(insertion.line);
        // A line past the end is reached by padding the script with empty lines.
        while (lines.size() <= line)
            lines.emplace_back();
        std::string &target = lines[line];
        const std::size_t column =
            std::min(static_cast<std::size_t>(std::max(insertion.column, 0)), target.size());
        const std::string joined =
            target.substr(0, column) + insertion.text + target.substr(column);
        // The inserted text may hold breaks itself, so the joined line is split again; later
        // insertions then count the new lines.
        const std::vector<std::string> pieces = splitLines(joined);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), pieces.begin(),
                     pieces.end());
    }
    return joinLines(lines);
}

} // namespace pm
