#pragma once

#include "foundation/text/CBWDelimitedString.h"

#include <string>
#include <string_view>

// A list of file masks typed by the author, separated by "|" ("*.dll|*.ocx").
// A name fits the list when MatchWildcard accepts it for any of the masks.
class CFileMask : public CBWDelimitedString
{
public:
    // Codes of CheckMaskText, for the caller's messages.
    enum MaskTextCode {
        MaskValid = 0,
        MaskStartsWithBar = 1,
        MaskEndsWithBar = 2,
        MaskHasInvalidChars = 3,
        MaskTooLong = 4,
    };
    // Longest single mask, in characters.
    static constexpr std::size_t kMaxMaskLength = 260;

    CFileMask() = default;
    explicit CFileMask(std::string_view maskText) { SetMasks(maskText); }
    CFileMask(const CFileMask &other) : CBWDelimitedString() { SetMasks(other.m_source); }
    CFileMask &operator=(const CFileMask &other)
    {
        if (this != &other)
            SetMasks(std::string(other.m_source));
        return *this;
    }
    CFileMask &operator=(std::string_view maskText)
    {
        SetMasks(std::string(maskText));
        return *this;
    }
    ~CFileMask() override = default;

    // Replaces the masks: bars at both ends are dropped, empty masks too, and of
    // masks equal without regard to case only the first stays. Nothing left means "*.*".
    void SetMasks(std::string_view maskText);

    [[nodiscard]] static int CheckMaskText(std::string_view maskText);
    [[nodiscard]] static bool HasInvalidChars(std::string_view maskText);

    // Removes later masks equal to an earlier one without regard to case;
    // returns how many were removed.
    int RemoveDuplicates();
    int ReplaceEmptyItems(std::string_view text);
    int ReplaceItem(std::string_view oldText, std::string_view newText);
    std::string GetMaskText() const;

    // True when the file name fits any of the masks.
    bool Matches(std::string_view fileName) const;
};
