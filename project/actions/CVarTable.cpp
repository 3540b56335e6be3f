#include "project/actions/CVarTable.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"

#include <algorithm>

void CVarTable::SetVar(std::string_view name, std::string_view value)
{
    if (name.empty())
        return;
    for (auto &var : m_vars) {
        if (pm::equalsNoCase(var->m_name, name)) {
            var->m_name = pm::toUpperCase(name);
            var->m_value = value;
            return;
        }
    }
    m_vars.push_back(std::make_unique<CVarData>(pm::toUpperCase(name), std::string(value)));
}

std::string CVarTable::GetVarValue(std::string_view name) const
{
    for (const auto &var : m_vars) {
        if (pm::equalsNoCase(var->m_name, name))
            return var->m_value;
    }
    return "Bad VarName";
}

bool CVarTable::ReplaceOnce(std::string_view name, std::string_view value)
{
    if (pm::equalsNoCase(name, value))
        return false;
    const std::size_t at = pm::findNoCase(m_workText, name);
    if (at == std::string::npos)
        return false;
    m_workText.replace(at, name.size(), value);
    return true;
}

// A value that holds its own name would be found again after every
// replacement, without end. Such a value replaces each occurrence once, left
// to right, and the text put in is not searched again. The text stays within
// `limit` bytes.
void CVarTable::replaceEachOnce(std::string_view name, std::string_view value, std::size_t limit)
{
    // Upper-casing keeps every byte in its place, so offsets hold in both.
    const std::string upperText = pm::toUpperCase(m_workText);
    const std::string upperName = pm::toUpperCase(name);
    std::string out;
    std::size_t size = m_workText.size();
    std::size_t from = 0;
    for (std::size_t at = upperText.find(upperName); at != std::string::npos;
         at = upperText.find(upperName, from)) {
        size = size - name.size() + value.size();
        if (size > limit)
            break;
        out.append(m_workText, from, at - from);
        out += value;
        from = at + name.size();
    }
    out.append(m_workText, from);
    m_workText = std::move(out);
}

// One record's turn: the first occurrence is replaced again and again, each
// search starting from the front, so that a value which forms the name with
// the text beside it is seen too. The number of replacements and the size of
// the text are bounded, so such a value ends as well.
void CVarTable::replaceAll(std::string_view name, std::string_view value, std::size_t limit)
{
    if (name.empty() || pm::equalsNoCase(name, value))
        return;
    if (pm::findNoCase(value, name) != std::string::npos) {
        replaceEachOnce(name, value, limit);
        return;
    }
    std::string upperText = pm::toUpperCase(m_workText);
    const std::string upperName = pm::toUpperCase(name);
    const std::string upperValue = pm::toUpperCase(value);
    const std::size_t maxReplacements = m_workText.size() + 1;
    for (std::size_t done = 0; done < maxReplacements; ++done) {
        const std::size_t at = upperText.find(upperName);
        if (at == std::string::npos)
            return;
        if (m_workText.size() - name.size() + value.size() > limit)
            return;
        m_workText.replace(at, name.size(), value);
        upperText.replace(at, name.size(), upperValue);
    }
}

std::string CVarTable::expand(std::string_view text, bool escaped)
{
    m_workText = text;
    const std::size_t limit = std::max(kMaxExpandedSize, 2 * text.size());
    for (const auto &var : m_vars) {
        if (!escaped) {
            replaceAll(var->m_name, var->m_value, limit);
            continue;
        }
        std::string value;
        for (char c : var->m_value) {
            value += c;
            if (c == '\\')
                value += '\\';
        }
        value.resize(pm::utf8PrefixLength(value, kMaxEscapedValue));
        replaceAll(var->m_name, value, limit);
    }
    return m_workText;
}

std::string CVarTable::ExpandVars(std::string_view text)
{
    return expand(text, false);
}

std::string CVarTable::ExpandVarsEscaped(std::string_view text)
{
    return expand(text, true);
}
