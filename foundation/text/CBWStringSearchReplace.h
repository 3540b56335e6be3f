#pragma once

#include <string>
#include <string_view>

// Finding one occurrence and replacing all of them. Every occurrence is found
// before anything is replaced, so inserted text is never searched again.
class CBWStringSearchReplace
{
public:
    virtual ~CBWStringSearchReplace() = default;

    // An empty search text leaves the text unchanged. Without case sensitivity
    // the parts that did not match keep their own case.
    static std::string ReplaceAll(std::string_view text, std::string_view search,
                                  std::string_view replacement, bool caseSensitive);
    static void ReplaceInPlace(std::string &text, std::string_view search,
                               std::string_view replacement, bool caseSensitive);

    // Byte offset of the first occurrence at or after `start` (or, backward, the
    // last one at or before it), or -1. A start outside the text means its last byte.
    static int Find(std::string_view text, std::string_view pattern, int start, bool backward,
                    bool caseSensitive);

    // Replaces every span described by a pattern with one "*": "<*>" replaces
    // from each "<" to the next ">", "<*" from the first "<" to the end.
    static std::string ReplaceWildcard(std::string_view text, std::string_view pattern,
                                       std::string_view replacement);
};
