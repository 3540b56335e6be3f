// Feeds arbitrary script text to the script editor's action-call work, as a
// project's event scripts and opened ".lua" files bring it: every line is
// parsed at several carets into an action record, the record goes through the
// settings grid and back into the line, and a code template is placed around
// a selection taken from the input. Nothing may read or write outside a line.
#include "FuzzSupport.h"

#include "scripting/actions/ActionCallLine.h"
#include "scripting/actions/ActionGridModel.h"
#include "scripting/actions/CActionTemplate.h"
#include "scripting/assist/CodeAssistant.h"
#include "scripting/scripts/CCodeTemplate.h"
#include "scripting/scripts/TemplateInsertion.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives two stages from one input. First each line is parsed against the actions assistant()
// knows, and a call that is found is edited through a grid built from definition() and written
// back; then the whole text and its first and last lines feed the template insertion. definition()
// and assistant() are built on first use and kept for the life of the process, so the references
// they return stay valid across inputs.
const CActionTemplate &definition()
{
    static const CActionTemplate *made = [] {
        auto *t = new CActionTemplate;
        t->m_Name = "Dialog.Message";
        t->m_ReturnValueType = "number";
        // Each row holds an argument's name, its easy-mode data type and its constraints.
        const char *types[][3] = {{"Title", "string", "0,20"},
                                  {"Colour", "color", "none"},
                                  {"Count", "number", "0,10"},
                                  {"Text", "multiline", "1,*"}};
        for (const auto &type : types) {
            auto arg = std::make_unique<CActionArgument>();
            arg->m_Name = type[0];
            arg->m_EasyModeDataType = type[1];
            arg->m_EasyModeConstraints = type[2];
            // Only Count becomes a "number"; the color and multiline arguments are passed as
            // "string".
            arg->m_Type = std::string(type[1]) == "number" ? "number" : "string";
            t->m_Arguments.push_back(std::move(arg));
        }
        return t;
    }();
    return *made;
}

// Both actions are added before the name lists are built. Only Dialog.Message has a template here;
// a call to Name is parsed too, but skips the grid and is applied without a signature.
const pm::CodeAssistant &assistant()
{
    static const pm::CodeAssistant *made = [] {
        auto *a = new pm::CodeAssistant;
        a->AddAction(definition());
        a->AddAction({"Name", "nil Name()", true});
        a->BuildNameLists();
        return a;
    }();
    return *made;
}

// Starts with one empty line, so the result is never empty and front() and back() are valid even
// for empty input. "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> lines = linesOf(text);
    const pm::ActionSignature signature = definition().GetSignature();
    for (const std::string &line : lines) {
        const int length = static_cast<int>(line.size());
        // Start, middle, last character and end: a line of 5 gives 0, 2, 4 and 5, an empty line
        // gives 0 each time.
        for (int caret : {0, length / 2, length > 0 ? length - 1 : 0, length}) {
            const pm::ActionCallAtCaret parsed = pm::ParseActionAtCaret(assistant(), line, caret);
            if (parsed.name.empty())
                continue;
            // end may equal the length, as it does when the call runs to the end of the line.
            if (parsed.start < 0 || parsed.end < parsed.start || parsed.end > length) {
                std::fprintf(stderr, "A call was found outside its line.\n");
                std::abort();
            }
            // The grid edits this copy; parsed.action must stay as read for the comparison below.
            CPMRAction action = parsed.action;
            pm::ActionGridModel grid;
            const CActionTemplate *used = parsed.name == definition().m_Name ? &definition()
                                                                            : nullptr;
            if (used && grid.Create(&action, used)) {
                std::string error;
                (void)grid.ApplyToAction(error, action);
                for (const auto &row : grid.Rows())
                    (void)grid.SetValue(row.caption, row.value + "1");
                (void)grid.ApplyToAction(error, action);
            }
            // Applying the action just as it was parsed must give back the line byte for byte,
            // including its spacing.
            const std::string unchanged =
                pm::ApplyEditedCall(line, parsed, parsed.action, used ? &signature : nullptr);
            if (unchanged != line) {
                std::fprintf(stderr, "An unchanged call rewrote its line.\n");
                std::abort();
            }
            (void)pm::ApplyEditedCall(line, parsed, action, used ? &signature : nullptr);
            std::string value;
            for (const std::string &argument : parsed.action.m_arguments)
                (void)pm::LuaStringLiteralValue(argument, value);
        }
    }

    CCodeTemplate wrap;
    wrap.m_wrap = true;
    wrap.m_top = lines.front();
    wrap.m_bottom = lines.back();
    const int count = static_cast<int>(lines.size());
    // Maps an input byte to 0 up to and including range; a missing byte counts as 0. With range
    // 40, byte 200 gives 200 % 41 = 36.
    const auto pick = [&](std::size_t at, int range) {
        return range <= 0 ? 0 : static_cast<int>(at < size ? data[at] : 0) % (range + 1);
    };
    // The four values are picked independently, so the selection may run backwards, start past the
    // end of a line or name a line equal to the line count.
    pm::ScriptSelection selection;
    selection.startLine = pick(0, count);
    selection.endLine = pick(1, count);
    selection.startColumn = pick(2, 40);
    selection.endColumn = pick(3, 40);
    const pm::TemplateInsertionPlan plan = pm::PlanTemplateInsertion(wrap, selection, text);
    (void)pm::ApplyInsertions(text, plan.insertions);
    return 0;
}
