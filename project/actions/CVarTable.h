#pragma once

#include "project/actions/CVarData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A simple list of named values whose names replace, one occurrence at a time,
// in a text; names are matched without regard to case.
class CVarTable
{
public:
    // The longest text expansion builds while the text it is given is shorter
    // than half of it.
    static constexpr std::size_t kMaxExpandedSize = 1024 * 1024;
    // Longest value, in characters, that ExpandVarsEscaped puts into a text.
    static constexpr std::size_t kMaxEscapedValue = 259;

    // Nothing for an empty name; otherwise the first record of that name (in
    // any case) or a new one takes the name in upper case and the value.
    void SetVar(std::string_view name, std::string_view value);
    // "Bad VarName" when no record has the name.
    std::string GetVarValue(std::string_view name) const;
    // Replaces the first occurrence of the name in the work text, in any case,
    // by the value. False when the name is not there or equals the value.
    bool ReplaceOnce(std::string_view name, std::string_view value);
    // Replaces the records' names in the text, record by record in list order.
    // A value that brings in another record's name is expanded when that
    // record's turn comes.
    std::string ExpandVars(std::string_view text);
    // As ExpandVars, with every backslash of a value doubled and the value cut
    // at 259 characters.
    std::string ExpandVarsEscaped(std::string_view text);
    void RemoveAll() { m_vars.clear(); }

    const std::vector<std::unique_ptr<CVarData>> &GetVars() const { return m_vars; }
    const std::string &GetWorkText() const { return m_workText; }

private:
    void replaceEachOnce(std::string_view name, std::string_view value, std::size_t limit);
    void replaceAll(std::string_view name, std::string_view value, std::size_t limit);
    std::string expand(std::string_view text, bool escaped);

    std::vector<std::unique_ptr<CVarData>> m_vars;
    std::string m_workText;
};
