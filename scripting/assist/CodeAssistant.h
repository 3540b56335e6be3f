#pragma once

#include "scripting/assist/CBWCodeEditOb.h"

#include <string>
#include <string_view>
#include <vector>

class CActionTemplate;

namespace pm {

// What the script editor knows for its code list, completion, call tips and
// quick help: the action definitions (a copy of each name, signature and
// shown flag), the constants and the global variables its host gave it, and
// the name lists built from them.
class CodeAssistant
{
public:
    struct Action
    {
        std::string name;
        // "nil Dialog.Message(string Title, string Text)".
        std::string signature;
        bool shown = true;
    };

    // The kind of an entry of the code list, which is also its icon.
    enum class ItemKind { Action = 0, Constant = 1, GlobalVariable = 2 };
    struct ListItem
    {
        std::string text;
        ItemKind kind = ItemKind::Action;
    };

    void AddAction(Action action) { m_actions.push_back(std::move(action)); }
    void AddAction(const CActionTemplate &definition);
    void AddConstant(std::string name, std::string entry);
    void AddGlobalVariable(std::string name, std::string entry);
    // The completion words (globals, constants, shown actions) and the object
    // names (the part before the first dot of shown actions, each once).
    void BuildNameLists();

    const std::vector<Action> &Actions() const { return m_actions; }
    const std::vector<CBWCodeEditOb> &Constants() const { return m_constants; }
    const std::vector<CBWCodeEditOb> &GlobalVariables() const { return m_globals; }
    const std::vector<std::string> &CompletionWords() const { return m_completionWords; }
    const std::vector<std::string> &ObjectNames() const { return m_objectNames; }

    // The first definition of exactly that name, shown or not; null when none.
    const Action *FindActionTemplate(std::string_view name) const;
    bool IsShownAction(std::string_view name) const;
    // The name of a shown action that ends `text` (leading blanks ignored), or "".
    std::string ShownActionNameOf(std::string_view text) const;

    // The action call the caret is in or on, with its start and end columns
    // (the end is the closing ")"); "" when there is none.
    std::string GetActionAtCaret(std::string_view line, int caret, int *start = nullptr,
                                 int *end = nullptr) const;

    // The unique name that begins with `word` (case ignored): among the
    // completion words first, then among the object names; "" when none or
    // several.
    std::string CompletionFor(std::string_view word) const;
    // The names after "<object>." of every definition (shown or not), in
    // byte order; a trailing dot of `object` is dropped.
    std::vector<std::string> MemberNamesFor(std::string_view object) const;

    // The whole code list: every action (hidden ones too), constant and
    // global variable, in list order.
    std::vector<ListItem> CodeListItems() const;
    // The tooltip of a code-list entry: an action's signature, a global
    // variable's hint; cut to 128 characters.
    std::string ItemTooltip(const ListItem &item) const;

    // The quick-help line for the caret: the signature of the action at the
    // caret, else the hint about Ctrl+Space.
    std::string QuickHelp(std::string_view line, int caret) const;

private:
    std::vector<Action> m_actions;
    std::vector<CBWCodeEditOb> m_constants;
    std::vector<CBWCodeEditOb> m_globals;
    std::vector<std::string> m_completionWords;
    std::vector<std::string> m_objectNames;
};

// The quick-help line when the caret is on no action call.
inline constexpr std::string_view kQuickHelpHint =
    "Tip: Press Ctrl+Space to view a list of all available actions.";

} // namespace pm
