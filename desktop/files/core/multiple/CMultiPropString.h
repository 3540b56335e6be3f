#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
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
    // case unless the search matches case). A look-up beside the list finds
    // a value met before, so collecting many entries takes time in step
    // with their number.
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

private:
    // The form a value is looked up by: itself, or upper-cased when case is
    // ignored.
    std::string lookupKey(const std::string &value) const;

    // m_Originals as looked up, for the first m_nKnown of them, keyed as
    // m_bKnownCaseSensitive says; built again when either no longer fits.
    std::unordered_set<std::string> m_Known;
    std::size_t m_nKnown = 0;
    bool m_bKnownCaseSensitive = false;
};
