/*
 * Turns the text of a mask list into single masks, checks such text before use and tests file
 * names against the stored list. Setting the list trims the text, lets the base class split it and
 * then drops repeats. The check looks only at the text it is given and leaves the stored masks
 * alone. Replacing items does not remove repeats again, so a caller who needs a unique list does
 * that afterwards.
 */
#include "foundation/files/CFileMask.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/text/TextCodec.h"

// Characters that would make a mask a path, a drive or a quoted argument.
static constexpr std::string_view kInvalidMaskChars = "\\/:\"<>";

void CFileMask::SetMasks(std::string_view maskText)
{
    while (!maskText.empty() && maskText.front() == '|')
        maskText.remove_prefix(1);
    while (!maskText.empty() && maskText.back() == '|')
        maskText.remove_suffix(1);
    // Text made only of bars, such as "||", is empty by now and becomes "*.*" like empty text.
    Set(maskText.empty() ? std::string_view("*.*") : maskText, "|", false, false, {});
    RemoveDuplicates();
}

// The first rule broken decides the code, so "|a:b" reports the leading bar and not the colon.
// Empty text passes, and so does an empty mask between two bars.
int CFileMask::CheckMaskText(std::string_view maskText)
{
    if (!maskText.empty() && maskText.front() == '|')
        return MaskStartsWithBar;
    if (!maskText.empty() && maskText.back() == '|')
        return MaskEndsWithBar;
    if (HasInvalidChars(maskText))
        return MaskHasInvalidChars;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = maskText.find('|', start);
        const std::string_view mask = maskText.substr(start, bar == std::string_view::npos
                                                                 ? std::string_view::npos
                                                                 : bar - start);
        // Each mask is measured alone: 260 characters pass and 261 do not, however long the whole
        // text is.
        if (pm::utf8Length(mask) > kMaxMaskLength)
            return MaskTooLong;
        if (bar == std::string_view::npos)
            return MaskValid;
        start = bar + 1;
    }
}

bool CFileMask::HasInvalidChars(std::string_view maskText)
{
    return maskText.find_first_of(kInvalidMaskChars) != std::string_view::npos;
}

int CFileMask::RemoveDuplicates()
{
    int removed = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Erasing moves the next mask into place j, so j advances only when nothing was removed;
        // otherwise the second of two repeats in a row would be missed.
        for (std::size_t j = i + 1; j < m_items.size();) {
            if (pm::equalsNoCase(m_items[i], m_items[j])) {
                m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(j));
                ++removed;
            } else {
                ++j;
            }
        }
    }
    return removed;
}

int CFileMask::ReplaceEmptyItems(std::string_view text)
{
    int replaced = 0;
    for (std::string &item : m_items) {
        if (item.empty()) {
            item = text;
            ++replaced;
        }
    }
    return replaced;
}

int CFileMask::ReplaceItem(std::string_view oldText, std::string_view newText)
{
    int replaced = 0;
    for (std::string &item : m_items) {
        if (pm::equalsNoCase(item, oldText)) {
            item = newText;
            ++replaced;
        }
    }
    return replaced;
}

std::string CFileMask::GetMaskText() const
{
    std::string text;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i)
            text += '|';
        text += m_items[i];
    }
    return text;
}

bool CFileMask::Matches(std::string_view fileName) const
{
    // The first mask that fits ends the search; an empty list fits no name.
    for (const std::string &mask : m_items) {
        if (MatchWildcard(fileName, mask))
            return true;
    }
    return false;
}
