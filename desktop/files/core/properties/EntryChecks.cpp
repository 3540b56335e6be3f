#include "desktop/files/core/properties/EntryChecks.h"

#include "foundation/files/CFileMask.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/CrtNumbers.h"

#include <climits>
#include <cstdint>

namespace pm {
namespace {

bool holdsConstantName(std::string_view path, const std::vector<std::string> &names)
{
    for (const std::string &name : names) {
        if (!name.empty() && path.find(name) != std::string_view::npos)
            return true;
    }
    return false;
}

struct FolderTexts
{
    const char *endsWithSlash;
    const char *tooShort;
    const char *invalid;
};

EntryCheck checkFolder(std::string_view path, const std::vector<std::string> &names,
                       const FolderTexts &texts)
{
    if (holdsConstantName(path, names))
        return {};
    switch (ValidateFolderPath(path, true, false)) {
    case FOLDER_PATH_VALID:
        return {};
    case FOLDER_PATH_ENDS_WITH_SEPARATOR:
        return {texts.endsWithSlash};
    case FOLDER_PATH_TOO_SHORT:
        return {texts.tooShort};
    default:
        return {texts.invalid};
    }
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// An optional sign and at least one digit, nothing else (blanks around allowed).
bool isWholeNumber(std::string_view text)
{
    text = trimBlanks(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text) {
        if (!isDecimalDigit(c))
            return false;
    }
    return true;
}

// The leading number of the text as a decimal, 0 when there is none; far
// beyond the 32-bit range it stays beyond it.
std::int64_t leadingNumber(std::string_view text)
{
    return crtStrtoi64(text, 10);
}

std::string withNumber(std::string_view text, std::int64_t number)
{
    std::string result(text);
    const std::size_t at = result.find("%d");
    if (at != std::string::npos)
        result.replace(at, 2, formatInt(number));
    return result;
}

} // namespace

EntryCheck CheckDestinationFolder(std::string_view path,
                                  const std::vector<std::string> &builtInConstantNames)
{
    static const FolderTexts texts{"Destination path cannot end in a slash (\"\\\").",
                                   "Destination path must be at least three characters.",
                                   "Destination path is invalid."};
    return checkFolder(path, builtInConstantNames, texts);
}

EntryCheck CheckRunTimeFolder(std::string_view path,
                              const std::vector<std::string> &builtInConstantNames)
{
    static const FolderTexts texts{"Run-time source path cannot end in a slash (\"\\\").",
                                   "Run-time source path must be at least three characters.",
                                   "Invalid path."};
    return checkFolder(path, builtInConstantNames, texts);
}

EntryCheck CheckFileMask(std::string_view maskText)
{
    const std::string caption(kInvalidFileMaskCaption);
    switch (CFileMask::CheckMaskText(maskText)) {
    case CFileMask::MaskValid:
        return {};
    case CFileMask::MaskStartsWithBar:
        return {"File mask cannot begin with a delimiting character (\"|\").", caption};
    case CFileMask::MaskEndsWithBar:
        return {"File mask cannot end with a delimiting character (\"|\").", caption};
    case CFileMask::MaskHasInvalidChars:
        return {"File mask contains invalid characters (\"\\/:\"<>\").", caption};
    case CFileMask::MaskTooLong:
        return {withNumber("File mask too long. (Each file mask cannot be longer than %d "
                           "characters.)",
                           static_cast<std::int64_t>(CFileMask::kMaxMaskLength)),
                caption};
    default:
        return {"Invalid file mask.", caption};
    }
}

EntryCheck CheckInstallOrder(std::string_view text, std::int32_t &value)
{
    static constexpr std::string_view kWhy =
        "\n\nThe install order determines what order this file will be installed in."
        "\n(Files with lower values are installed first.)";
    const std::int64_t number = leadingNumber(text);
    if (number < INT32_MIN)
        return {withNumber("Install order cannot be lower than %d.", INT32_MIN)
                + std::string(kWhy)};
    if (number > INT32_MAX)
        return {withNumber("Install order cannot be higher than %d.", INT32_MAX)
                + std::string(kWhy)};
    if (!isWholeNumber(text))
        return {"Please enter an integer."};
    value = static_cast<std::int32_t>(number);
    return {};
}

EntryCheck CheckIconIndex(std::string_view text, std::uint32_t &value)
{
    const std::int64_t number = leadingNumber(text);
    if (!isWholeNumber(text) || number < 0 || number > kMaxIconIndex) {
        return {"Please enter an integer between 0 and " + formatInt(kMaxIconIndex) + "."};
    }
    value = static_cast<std::uint32_t>(number);
    return {};
}

EntryCheck CheckShortcutDescription(std::string_view description)
{
    if (description.empty())
        return {"Shortcut Description cannot be empty."};
    if (description.find_first_of("\\/:*?\"<>|") != std::string_view::npos) {
        return {"Shortcut Description cannot contain the following characters:\n\t"
                "\\/:*?\"<>|"};
    }
    return {};
}

std::string RemoveTrailingBackslashes(std::string_view folder)
{
    std::string result(folder);
    while (result.size() > 1 && (result.back() == '\\' || result.back() == '/'))
        result.pop_back();
    if (result == "\\")
        result.clear();
    return result;
}

} // namespace pm
