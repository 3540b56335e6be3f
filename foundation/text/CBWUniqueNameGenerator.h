#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>
#include <vector>

// Turns a proposed name into one not yet in a list by appending a counter:
// with the defaults Setup becomes "Setup [1]" and "Setup [3]" becomes "Setup [4]".
class CBWUniqueNameGenerator
{
public:
    CBWUniqueNameGenerator() = default;
    CBWUniqueNameGenerator(std::string_view prefix, std::string_view suffix, int width);
    virtual ~CBWUniqueNameGenerator() = default;

    // The base itself when it is free; otherwise the base (without a counter of
    // its own) with the first free counter.
    std::string MakeUniqueName(std::string_view base, const std::vector<std::string> &names) const;
    // Taken when a name of the list equals it without regard to case.
    bool IsNameTaken(std::string_view name, const std::vector<std::string> &names) const;
    bool IsNameTakenExact(std::string_view name, const std::vector<std::string> &names) const;

private:
    std::string m_prefix = " [";
    std::string m_suffix = "]";
    int m_width = 1;
};

// A host path for a file that is not there yet, beside `path`: report.txt gives
// report_1.txt, report_1.txt gives report_2.txt (or the next free number), and a
// name without extension gets no trailing dot. "" when `path` is a folder.
pm::HostPath MakeUniqueTargetName(const pm::HostPath &path);
