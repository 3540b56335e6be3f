#pragma once

#include <string>
#include <vector>

// One text field of several entries edited at once: the distinct values the
// entries have, and how the author wants every value changed (kept, replaced,
// appended to, prepended to, or searched and replaced in).
class CMultiPropString
{
public:
    enum Mode : int { Keep = 0, ChangeAll = 1, Append = 2, Prepend = 3, SearchReplace = 4 };

    CMultiPropString() = default;
    virtual ~CMultiPropString() = default;
    CMultiPropString(const CMultiPropString &) = default;
    CMultiPropString &operator=(const CMultiPropString &) = default;

    // Collects one entry's value; true when it was not met before (ignoring
    // case unless the search matches case).
    bool AddValue(const std::string &value);
    void ModifyValue(std::string &value) const;
    std::string GetModifiedValue(const std::string &value) const;
    // The one line the pages show for the field.
    std::string GetDescription() const;
    // Each distinct value, and each as it would become, one per line ("\r\n").
    std::string GetOriginalValuesText() const;
    std::string GetPreviewText() const;

    int m_nMode = Keep;
    std::string m_strText;
    std::string m_strReplacement;
    bool m_bCaseSensitive = false;
    // The distinct values in the order first met.
    std::vector<std::string> m_Originals;
};
