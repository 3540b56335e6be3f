/*
 * Collects the distinct texts of several entries and changes texts by the chosen mode. AddValue
 * keeps m_Originals in the order met and uses m_Known, a set of look-up keys, to spot repeats;
 * GetPreviewText runs those originals through ModifyValue, so the preview follows the same rules
 * as the change itself. m_bCaseSensitive governs both the repeat test and search and replace.
 */
#include "desktop/files/core/multiple/CMultiPropString.h"

#include "foundation/text/CBWStringSearchReplace.h"
#include "foundation/text/CaseFold.h"

std::string CMultiPropString::lookupKey(const std::string &value) const
{
    return m_bCaseSensitive ? value : pm::toUpperCase(value);
}

bool CMultiPropString::AddValue(const std::string &value)
{
    // The list is public: one changed behind the look-up's back, or a change
    // of the case rule, has it built again.
    if (m_bKnownCaseSensitive != m_bCaseSensitive || m_nKnown != m_Originals.size()) {
        m_Known.clear();
        m_bKnownCaseSensitive = m_bCaseSensitive;
        for (const std::string &known : m_Originals)
            m_Known.insert(lookupKey(known));
        // This is the list's length, not the set's: after a switch to ignoring case, "abc" and
        // "ABC" may both be in the list yet share one key, and the set's size would then force a
        // rebuild at every call.
        m_nKnown = m_Originals.size();
    }
    // When case is ignored, "Abc" followed by "ABC" keeps only "Abc", the first spelling met.
    if (!m_Known.insert(lookupKey(value)).second)
        return false;
    m_Originals.push_back(value);
    ++m_nKnown;
    return true;
}

void CMultiPropString::ModifyValue(std::string &value) const
{
    switch (m_nMode) {
    case ChangeAll:
        value = m_strText;
        break;
    case Append:
        value += m_strText;
        break;
    case Prepend:
        value.insert(0, m_strText);
        break;
    case SearchReplace:
        CBWStringSearchReplace::ReplaceInPlace(value, m_strText, m_strReplacement,
                                               m_bCaseSensitive);
        break;
    default:
        break;
    }
}

std::string CMultiPropString::GetModifiedValue(const std::string &value) const
{
    // ModifyValue writes in place, so the copy leaves the caller's text as it was.
    std::string copy = value;
    ModifyValue(copy);
    return copy;
}

std::string CMultiPropString::GetDescription() const
{
    switch (m_nMode) {
    case Keep:
        return "Use original values";
    case ChangeAll:
        return "Change all to <" + m_strText + ">";
    case Append:
        return "Append <" + m_strText + "> to all";
    case Prepend:
        return "Prepend <" + m_strText + "> to all";
    case SearchReplace:
        return "Search for <" + m_strText + "> and replace with <" + m_strReplacement + ">"
               + (m_bCaseSensitive ? " (case-sensitive)" : "");
    default:
        return "Unknown modify mode; using original values";
    }
}

std::string CMultiPropString::GetOriginalValuesText() const
{
    std::string text;
    for (const std::string &value : m_Originals)
        text += value + "\r\n";
    return text;
}

std::string CMultiPropString::GetPreviewText() const
{
    std::string text;
    for (const std::string &value : m_Originals)
        text += GetModifiedValue(value) + "\r\n";
    return text;
}
