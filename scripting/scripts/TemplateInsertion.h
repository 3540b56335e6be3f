#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CCodeTemplate;

namespace pm {

// Where the script editor puts a code template: the texts to insert, in this
// order, each at a line and column of the text as the earlier insertions left
// it, and where the caret goes afterwards. Lines and columns count from 0;
// line breaks are "\r\n".
struct TextInsertion
{
    int line = 0;
    int column = 0;
    std::string text;

    bool operator==(const TextInsertion &) const = default;
};

struct TemplateInsertionPlan
{
    std::vector<TextInsertion> insertions;
    int caretLine = 0;
    int caretColumn = 0;
};

// The selection the template is inserted at, in either direction.
struct ScriptSelection
{
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
};

// Plans a template at the selection:
// - a plain template: its top text and a line break at the start of the
//   selection's first line;
// - a wrap template without a selection: top, a line break, bottom and a line
//   break at the start of the line;
// - a wrap template around selected lines: top and a line break above the
//   first, a line break and the bottom at the end of the last. A selection
//   that ends at the start of a line (whole lines selected) ends on the line
//   before it.
// The caret goes to the start of the selection's first line. `lineLength`
// gives the length of a line of the text before the insertion.
TemplateInsertionPlan PlanTemplateInsertion(const CCodeTemplate &codeTemplate,
                                            ScriptSelection selection,
                                            const std::function<int(int line)> &lineLength);

// The same over the lines of a script text.
TemplateInsertionPlan PlanTemplateInsertion(const CCodeTemplate &codeTemplate,
                                            ScriptSelection selection, std::string_view script);

// The script after the insertions (each at its line and column, the lines
// separated by "\r\n").
std::string ApplyInsertions(std::string_view script, const std::vector<TextInsertion> &insertions);

// The number of line breaks in a text ("\r\n", a lone "\r" or "\n").
int CountLineBreaks(std::string_view text);

// Selection start first.
ScriptSelection NormalizedSelection(ScriptSelection selection);

} // namespace pm
