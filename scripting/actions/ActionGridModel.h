#pragma once

#include "project/screens/screens/CPMRScreenBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CActionArgument;
class CActionTemplate;
class CPMRAction;

namespace pm {

// What the action settings grid shows and writes back, without a window: one
// row per argument of the action's definition (an editor chosen by the
// argument's data type) and the "ResultVariable" row when the action returns
// something. Row values are Lua text: exactly what stands between the commas
// of the call. The grid window (the property grid) shows these rows and hands
// the typed values back through SetValue.
class ActionGridModel
{
public:
    // How a row is edited.
    enum class Editor {
        Text,          // typed in place
        ChoiceList,    // typed, or taken from the drop-down list `items`
        FileButton,    // the file-reference button only; not typed
        FileEditButton, // typed, or made with the file-reference button
        MultilineButton, // typed, or made with the multi-line text editor
    };

    struct Row
    {
        std::string caption;
        std::string description;
        std::string value;
        Editor editor = Editor::Text;
        // The drop-down list, in the order it is shown.
        std::vector<std::string> items;
        // Text inserted by the in-place editor's commands is escaped for a
        // Lua string (argument rows, not the result row).
        bool luaText = true;
        // The definition's argument the row stands for; -1 for the result row.
        int argument = -1;
    };

    static constexpr const char *kResultCaption = "ResultVariable";
    static constexpr const char *kResultDescription =
        "The name of the variable to store the result in.";
    // What the hosts show when the grid cannot be made, and when a check fails.
    static constexpr const char *kCreationError = "Action grid could not be created.";
    static constexpr const char *kCreationErrorCaption = "Creation Error";
    static constexpr const char *kValidationErrorCaption = "Data Validation Error";

    // Stores the action and the definition (neither owned) and fills the rows.
    // False, with nothing stored, when either is null. The editor objects of
    // the screen whose script is edited replace the earlier list only when
    // given; scripts of no screen have none.
    bool Create(CPMRAction *action, const CActionTemplate *definition,
                const CBWActionEditorObjectList *objects = nullptr);
    void SetAction(CPMRAction *action) { m_action = action; }
    void SetTemplate(const CActionTemplate *definition) { m_definition = definition; }
    const CPMRAction *Action() const { return m_action; }
    const CActionTemplate *Template() const { return m_definition; }

    // Removes every row.
    void ResetContent();
    // Adds the rows of the action and its definition to what the grid holds;
    // nothing without both.
    void FillGrid();

    // The category row's caption: the action's name ("" before filling).
    const std::string &Category() const { return m_category; }
    const std::vector<Row> &Rows() const { return m_rows; }
    // The first row with that caption, or null.
    const Row *FindItem(std::string_view caption) const;
    // Puts a typed or chosen value into the first row of that caption; false
    // when there is none.
    bool SetValue(std::string_view caption, std::string value);

    // Checks every row and, only when all pass, writes them into the target:
    // its arguments (an argument without a row keeps its text at its place;
    // arguments beyond the definition's stay) and its return variable. A
    // failure leaves the target as it was and gives the check's message.
    // True, changing nothing, without an action or a definition.
    bool ApplyToAction(std::string &error, CPMRAction &target) const;

    // Appends, in the objects' order, the names of the objects of that kind
    // (of every object for "AllCtrls"); nothing without a list.
    void GetObjectNamesOfKind(std::string_view kind, std::vector<std::string> &names) const;

private:
    CPMRAction *m_action = nullptr;
    const CActionTemplate *m_definition = nullptr;
    const CBWActionEditorObjectList *m_objects = nullptr;
    std::string m_category;
    std::vector<Row> m_rows;
};

// The check of one argument's value as the grid makes it. "string" and
// "multiline" values count the characters of the string the text stands for
// (a literal's quotes and escapes do not count; an empty text is the empty
// string; a variable or an expression is not counted); "number" values are
// checked in range; others pass. The messages are the definition's.
bool ValidateArgumentText(const CActionArgument &argument, std::string_view value,
                          std::string &message);

// The value of a Lua string literal that is the whole text ('…', "…" with
// their escapes, or a long bracket [[…]], [==[…]==]); false when the text
// is anything else (a variable, an expression, an unclosed string).
bool LuaStringLiteralValue(std::string_view text, std::string &value);

} // namespace pm
