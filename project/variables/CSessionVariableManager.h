#pragma once

#include "project/variables/CSessionVar.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include "platform/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
}

// An ordered list of session variables with lookup, setting, removal and
// expansion. The document keeps two (the project's session variables and the
// design-time constants) and every build a second pair. Lookups take the first
// variable in list order whose name equals the text byte for byte; names are
// kept unique by the settings page and the loaders, not here. The screens
// reach the project's design-time variables through pm::SessionVariables.
class CSessionVariableManager : public pm::SessionVariables
{
public:
    using VariableList = std::vector<std::unique_ptr<CSessionVar>>;

    // The longest text expansion builds while the text it is given is shorter
    // than half of it: a value that holds its own name together with other
    // text would otherwise grow the text without end.
    static constexpr std::size_t kMaxExpandedSize = 1024 * 1024;

    CSessionVariableManager() = default;
    CSessionVariableManager(const CSessionVariableManager &) = delete;
    CSessionVariableManager &operator=(const CSessionVariableManager &) = delete;
    ~CSessionVariableManager() override;

    // Puts the values the program knows into the list; nothing here.
    virtual void InitBuiltInValues();
    // Reads the "PMR7SessionVars" element: a child of the current element, or
    // the current element itself. With clearFirst every variable is deleted
    // before anything is read; without it the variables read are appended, so
    // names already present come twice. False when there is no such element.
    virtual bool ReadXml(CXmlDocument &doc, bool clearFirst);

    CSessionVar *FindVariable(std::string_view name) const;
    // "" when no variable has the name.
    std::string GetValue(std::string_view name) const;
    // Replaces the value of an existing variable, keeping its type and place;
    // otherwise appends a new one.
    void SetVariable(std::string_view name, std::string_view value, int type) override;
    void RemoveVariable(std::string_view name);
    void DeleteAll();

    // Replaces every variable name in the text by its value, variable by
    // variable in list order, pass after pass until a pass changes nothing.
    // Names are matched exactly. Values that lead back to their own name end
    // too: when a pass gives the text of an earlier pass, that text is
    // returned; after as many passes that lengthen the text as there are
    // variables plus one, the text of that pass is returned; before the text
    // would grow past its size limit, the text of the last complete pass is
    // returned.
    std::string ExpandVariables(std::string_view text) const override;
    // Expands every value of this list with the other manager's variables.
    void ExpandValues(const CSessionVariableManager &other);

    // Archive form: the object list of the variables. Loading deletes every
    // variable first.
    void Serialize(pm::Archive &ar);
    // Adds a "PMR7SessionVars" element under the current element with one
    // "SessionVar" per variable; built-in values are left out.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads a session variables file whose root is "PMR7SessionVars". False when
    // the path is empty, the file is missing or not XML, or has no such element.
    // `why`, when given, receives the reason: the file, the XML result text and
    // its byte offset (pm::xmlLoadStatus), or success.
    bool LoadFile(std::string_view hostPath, bool clearFirst, pm::Status *why = nullptr);

    const VariableList &GetVariables() const { return m_variables; }
    std::size_t GetCount() const { return m_variables.size(); }

protected:
    // Reads the "SessionVar" children of the current element.
    void readVariables(CXmlDocument &doc);

    VariableList m_variables;
};
