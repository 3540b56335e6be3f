#include "desktop/settings/core/build/BuildPageRules.h"

namespace pm {

namespace {

constexpr const char *kAllFiles = "All Files (*.*)|*.*|";

} // namespace

CodeSigningEnabling codeSigningEnabling(bool sign, std::int32_t tool)
{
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
        return {std::string("Executable Files (*.exe)|*.exe|") + kAllFiles + "|", "*.exe",
                "Select the Code Signing Tool", "LastCodeSignDir"};
    case CodeSigningFile::Certificate:
        return {std::string(tool == 1 ? "Software Publisher Certificates (*.spc)|*.spc|"
                                      : "Personal Information Exchange Files (*.pfx)|*.pfx|") +
                    kAllFiles + "|",
                "", "Select a Certificate File", "LastCertificateDir"};
    case CodeSigningFile::PrivateKey:
        break;
    }
    return {std::string("Private Key Files (*.pvk)|*.pvk|") + kAllFiles + "|", "*.pvk",
            "Select a Private Key File", "LastPVKDir"};
}

} // namespace pm
