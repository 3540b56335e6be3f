/*
 * Finds a free name by counting upwards until a test says the name is not taken. MakeUniqueName
 * tests against a list given by the caller, MakeUniqueTargetName against the file system. Both
 * give back their input when it is already free. Neither reserves the result: the same call gives
 * the same name until the caller adds it to the list or creates the file.
 */
#include "foundation/text/CBWUniqueNameGenerator.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <sys/stat.h>

// Pads with zeros on the left: 7 with width 3 gives "007", while a longer number keeps all its
// digits.
static std::string withCounter(long long counter, int width)
{
    std::string digits = pm::formatInt(counter);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

CBWUniqueNameGenerator::CBWUniqueNameGenerator(std::string_view prefix, std::string_view suffix,
                                               int width)
    : m_prefix(prefix), m_suffix(suffix), m_width(width)
{
}

std::string CBWUniqueNameGenerator::MakeUniqueName(std::string_view base,
                                                   const std::vector<std::string> &names) const
{
    std::string result(base);
    std::string_view stem = base;
    long long counter = 0;

    // The number the base already carries: the digits just before the suffix.
    std::string_view number;
    if (base.size() > m_suffix.size()) {
        const std::size_t end = base.size() - m_suffix.size();
        std::size_t begin = end;
        while (begin > 0 && pm::isDecimalDigit(base[begin - 1]))
            --begin;
        if (begin < end && begin > 0)
            number = base.substr(begin, end - begin);
    }
    // For "Setup [3]" the digits run from offset 7 to 8, so the tail is " [3]", the stem "Setup",
    // and counting goes on from 3.
    const std::string tail = m_prefix + std::string(number) + m_suffix;
    // The base must be longer than the tail, so the stem is never cut down to nothing.
    if (base.size() > tail.size() && base.substr(base.size() - tail.size()) == tail) {
        stem = base.substr(0, base.size() - tail.size());
        counter = pm::crtAtoi(number);
    }

    // Counting starts above the base's own number, so lower free numbers are not filled.
    while (IsNameTaken(result, names)) {
        ++counter;
        result = std::string(stem) + m_prefix + withCounter(counter, m_width) + m_suffix;
    }
    return result;
}

bool CBWUniqueNameGenerator::IsNameTaken(std::string_view name,
                                         const std::vector<std::string> &names) const
{
    for (const std::string &taken : names) {
        if (pm::equalsNoCase(taken, name))
            return true;
    }
    return false;
}

bool CBWUniqueNameGenerator::IsNameTakenExact(std::string_view name,
                                              const std::vector<std::string> &names) const
{
    for (const std::string &taken : names) {
        if (taken == name)
            return true;
    }
    return false;
}

// True when anything, a dangling link included, has this name.
static bool nameExists(const std::string &path, bool *isFolder = nullptr)
{
    struct stat info {};
    // Any failed look counts as a free name and leaves `isFolder` as the caller set it.
    if (!pm::lookAtName(pm::HostPath::fromNative(path), info).ok())
        return false;
    if (isFolder)
        *isFolder = pm::isFolder(path);
    return true;
}

pm::HostPath MakeUniqueTargetName(const pm::HostPath &path)
{
    bool isFolder = false;
    if (!nameExists(path.native(), &isFolder))
        return path;
    if (isFolder)
        return {};

    const std::string_view name = path.fileName();
    const std::string_view folder =
        std::string_view(path.native()).substr(0, path.native().size() - name.size());
    // A leading dot starts a name, not an extension.
    const std::size_t dot = name.rfind('.');
    // So ".profile" gives ".profile_1", and "a.tar.gz" gives "a.tar_1.gz".
    const bool hasDot = dot != std::string_view::npos && dot > 0;
    std::string_view stem = hasDot ? name.substr(0, dot) : name;
    const std::string extension =
        hasDot && dot + 1 < name.size() ? std::string(name.substr(dot)) : std::string();

    long long counter = 1;
    if (MatchWildcard(stem, "*_[0-9]")) {
        // The old digit is dropped without being read: a taken report_5.txt tries report_2.txt
        // first.
        stem = stem.substr(0, stem.rfind('_'));
        counter = 2;
    }
    for (;; ++counter) {
        std::string candidate = std::string(folder) + std::string(stem) + "_" +
                                pm::formatInt(counter) + extension;
        if (!nameExists(candidate))
            return pm::HostPath::fromNative(candidate);
    }
}
