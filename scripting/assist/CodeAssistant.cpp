/*
 * Answers the script editor's questions about names: completion, member lists, tooltips and the
 * action at the caret. The Add methods fill separate lists of actions, constants and global
 * variables. BuildNameLists derives the completion words and object names from them, so it must
 * run again after additions before CompletionFor can see them; the other lookups read the source
 * lists directly. Caret positions are offsets into the line's text.
 */
#include "scripting/assist/CodeAssistant.h"

#include "foundation/text/CaseFold.h"
#include "scripting/actions/CActionTemplate.h"
#include "scripting/assist/CodeScan.h"

#include <algorithm>

namespace pm {

namespace {

std::string withoutTrailingBlanks(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(0, end));
}

// The one candidate that begins with `upperWord` (both upper-cased); "" when
// none or more than one does.
std::string uniqueMatch(const std::vector<std::string> &candidates, const std::string &upperWord)
{
    std::string found;
    int matches = 0;
    for (const std::string &candidate : candidates) {
        // Any second hit makes the word ambiguous, even if one candidate equals it exactly or the
        // same name is listed twice: "APP" with "App" and "Apple" gives "".
        if (toUpperCase(candidate).starts_with(upperWord)) {
            if (++matches == 2)
                return {};
            found = candidate;
        }
    }
    return found;
}

} // namespace

void CodeAssistant::AddAction(const CActionTemplate &definition)
{
    // The prototype is built once and kept as text, so later changes to the definition do not show
    // until it is added again.
    m_actions.push_back({definition.m_Name, definition.GetPrototype(), definition.m_shown});
}

void CodeAssistant::AddConstant(std::string name, std::string entry)
{
    m_constants.push_back({std::move(name), std::move(entry)});
}

void CodeAssistant::AddGlobalVariable(std::string name, std::string entry)
{
    m_globals.push_back({std::move(name), std::move(entry)});
}

void CodeAssistant::BuildNameLists()
{
    // Both derived lists are rebuilt from empty, so repeated calls do not pile up names.
    m_completionWords.clear();
    for (const CBWCodeEditOb &global : m_globals)
        m_completionWords.push_back(global.m_Name);
    for (const CBWCodeEditOb &constant : m_constants)
        m_completionWords.push_back(constant.m_Name);
    for (const Action &action : m_actions) {
        if (action.shown)
            m_completionWords.push_back(action.name);
    }
    m_objectNames.clear();
    for (const Action &action : m_actions) {
        const std::size_t dot = action.name.find('.');
        if (!action.shown || dot == std::string::npos)
            continue;
        // The object is the part before the first dot, entered once: "Dialog.Message" and
        // "Dialog.Input" together give one "Dialog". Actions that are hidden or have no dot add
        // nothing.
        std::string object = action.name.substr(0, dot);
        if (std::find(m_objectNames.begin(), m_objectNames.end(), object) == m_objectNames.end())
            m_objectNames.push_back(std::move(object));
    }
}

const CodeAssistant::Action *CodeAssistant::FindActionTemplate(std::string_view name) const
{
    for (const Action &action : m_actions) {
        if (action.name == name)
            return &action;
    }
    return nullptr;
}

bool CodeAssistant::IsShownAction(std::string_view name) const
{
    if (name.empty())
        return false;
    // FindActionTemplate would stop at the first action of that name, shown or not. This loop goes
    // on, so a hidden entry does not mask a shown one with the same name.
    for (const Action &action : m_actions) {
        if (action.shown && action.name == name)
            return true;
    }
    return false;
}

std::string CodeAssistant::ShownActionNameOf(std::string_view text) const
{
    std::size_t first = 0;
    while (first < text.size() && text[first] == ' ')
        ++first;
    const std::string_view rest = text.substr(first);
    const int start = code::wordStart(rest, static_cast<int>(rest.size()));
    if (start < 0)
        return {};
    // The word runs from its start to the very end of the text, so the text has to end right after
    // the name for a match.
    const std::string word(rest.substr(static_cast<std::size_t>(start)));
    return IsShownAction(word) ? word : std::string();
}

std::string CodeAssistant::GetActionAtCaret(std::string_view line, int caret, int *start,
                                            int *end) const
{
    const std::string padded = std::string(line) + ' ';
    // The caret on the action's name.
    const int wordEnd = code::wordEnd(line, caret);
    // The cut is limited to the line's length, since substr takes what the scan reports as the
    // word's end. Trailing blanks go so that the name ends the text.
    const std::string cut = withoutTrailingBlanks(line.substr(0, std::min<std::size_t>(wordEnd, line.size())));
    const int nameStart = code::wordStart(cut, static_cast<int>(cut.size()));
    if (nameStart >= 0 && nameStart <= caret) {
        const std::string name = cut.substr(static_cast<std::size_t>(nameStart));
        if (IsShownAction(name)) {
            if (start)
                *start = nameStart;
            if (end)
                *end = code::closingParenthesis(padded, nameStart);
            return name;
        }
    }
    // The caret inside a call's parentheses, the innermost call first.
    for (std::size_t open = line.rfind('('); open != std::string_view::npos;
         open = open == 0 ? std::string_view::npos : line.rfind('(', open - 1)) {
        const std::string before(line.substr(0, open));
        const int callStart = code::wordStart(before, static_cast<int>(before.size()));
        if (callStart < 0)
            continue;
        const std::string name = before.substr(static_cast<std::size_t>(callStart));
        if (!IsShownAction(name))
            continue;
        const int close = code::closingParenthesis(padded, static_cast<int>(open) - 1);
        if (caret >= static_cast<int>(open) && caret <= close) {
            if (start)
                *start = callStart;
            if (end)
                *end = close;
            return name;
        }
    }
    return {};
}

std::string CodeAssistant::CompletionFor(std::string_view word) const
{
    if (word.empty())
        return {};
    const std::string upper = toUpperCase(word);
    // Full names come first, object names only when they give no single match. With
    // "Dialog.Message" and "Dialog.Input" shown, "dia" is ambiguous among the full names but
    // completes to the object "Dialog".
    std::string found = uniqueMatch(m_completionWords, upper);
    if (found.empty())
        found = uniqueMatch(m_objectNames, upper);
    return found;
}

std::vector<std::string> CodeAssistant::MemberNamesFor(std::string_view object) const
{
    std::vector<std::string> members;
    if (!object.empty() && object.back() == '.')
        object.remove_suffix(1);
    if (object.empty())
        return members;
    // The dot belongs to the prefix, so "Dialog" does not pick up the members of an object called
    // "DialogEx".
    const std::string prefix = std::string(object) + '.';
    for (const Action &action : m_actions) {
        if (!action.name.starts_with(prefix))
            continue;
        std::string member = action.name.substr(prefix.size());
        // Inserting at the upper bound keeps the list sorted at each step. The order compares
        // characters by code, so upper-case letters come before lower-case ones. Hidden actions
        // are included here.
        members.insert(std::upper_bound(members.begin(), members.end(), member), std::move(member));
    }
    return members;
}

std::vector<CodeAssistant::ListItem> CodeAssistant::CodeListItems() const
{
    std::vector<ListItem> items;
    // Hidden actions are listed too, unlike in the completion words.
    for (const Action &action : m_actions)
        items.push_back({action.name, ItemKind::Action});
    for (const CBWCodeEditOb &constant : m_constants)
        items.push_back({constant.m_Name, ItemKind::Constant});
    for (const CBWCodeEditOb &global : m_globals)
        items.push_back({global.m_Name, ItemKind::GlobalVariable});
    return items;
}

std::string CodeAssistant::ItemTooltip(const ListItem &item) const
{
    switch (item.kind) {
    case ItemKind::Action:
        if (const Action *action = FindActionTemplate(item.text))
            return code::cutTooltip(action->signature);
        return {};
    case ItemKind::GlobalVariable:
        for (const CBWCodeEditOb &global : m_globals) {
            if (global.m_Entry.starts_with(item.text)) {
                // The extra 1 skips the "=" after the name: for "Count=5" and the item "Count" the
                // skip is 6, leaving "5". An entry that is the name alone is shorter than the skip
                // and gives an empty tooltip.
                const std::size_t skip = item.text.size() + 1;
                return code::cutTooltip(skip <= global.m_Entry.size() ? global.m_Entry.substr(skip)
                                                                      : std::string());
            }
        }
        // A global variable without a matching entry shows its own name; constants get no tooltip
        // at all.
        return code::cutTooltip(item.text);
    case ItemKind::Constant:
        break;
    }
    return {};
}

std::string CodeAssistant::QuickHelp(std::string_view line, int caret) const
{
    const std::string name = GetActionAtCaret(line, caret);
    // An empty name means the caret is neither on a shown action nor inside the parentheses of
    // one, so the general hint takes the place of a prototype.
    if (name.empty())
        return std::string(kQuickHelpHint);
    const Action *action = FindActionTemplate(name);
    return action ? action->signature : std::string();
}

} // namespace pm
