/*
 * Decides the field states, the icon check and the file picker settings for the build pages. The
 * results depend on the arguments alone, and nothing is stored between calls.
 */
#include "desktop/settings/core/build/BuildPageRules.h"

namespace pm {

namespace {

// `kind` must itself end with "|". "Private Key Files (*.pvk)|*.pvk|" becomes "Private Key Files
// (*.pvk)|*.pvk|All Files (*.*)|*.*||", where the last "|" closes the list.
constexpr std::string_view kAllFiles = "All Files (*.*)|*.*|";

// A file dialog's filter: the kind of file asked for, then every file.
std::string withAllFiles(std::string_view kind)
{
    std::string filter;
    filter.reserve(kind.size() + kAllFiles.size() + 1);
    filter.append(kind).append(kAllFiles).append(1, '|');
    return filter;
}

} // namespace

CodeSigningEnabling codeSigningEnabling(bool sign, std::int32_t tool)
{
    // With signing off both flags are false, even for tool 1.
    return {sign, sign && tool == 1};
}

std::string customIconProblem(bool useCustomIcon, std::string_view iconFile)
{
    return useCustomIcon && iconFile.empty() ? kCustomIconNeedsFile : std::string();
}

FilePickerSettings codeSigningPicker(CodeSigningFile file, std::int32_t tool)
{
    switch (file) {
    case CodeSigningFile::Tool:
        return {withAllFiles("Executable Files (*.exe)|*.exe|"), "*.exe",
                "Select the Code Signing Tool", "LastCodeSignDir"};
    case CodeSigningFile::Certificate:
        // Tool 1 asks for .spc files; any other number falls to .pfx.
        return {withAllFiles(tool == 1 ? "Software Publisher Certificates (*.spc)|*.spc|"
                                       : "Personal Information Exchange Files (*.pfx)|*.pfx|"),
                "", "Select a Certificate File", "LastCertificateDir"};
    // Leaves the switch for the return below, which also gives a value outside the enumeration a
    // result.
    case CodeSigningFile::PrivateKey:
        break;
    }
    return {withAllFiles("Private Key Files (*.pvk)|*.pvk|"), "*.pvk",
            "Select a Private Key File", "LastPVKDir"};
}

} // namespace pm
