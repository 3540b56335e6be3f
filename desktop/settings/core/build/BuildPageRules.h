#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// What the Code Signing, Resources and Pre/Post Build pages decide without a
// window: which fields are open, the one check, and their file pickers.

// Code Signing: every field follows the sign box; the private key is asked
// only by "SignCode.exe" (tool 1), "SignTool.exe" (tool 0) takes the key from
// the certificate file.
struct CodeSigningEnabling {
    bool fields = false;
    bool privateKey = false;
};
CodeSigningEnabling codeSigningEnabling(bool sign, std::int32_t tool);

// The entries of the signing tool list, by index.
inline constexpr const char *kSigningTools[] = {"SignTool.exe", "SignCode.exe"};

// Resources: the custom icon needs its file.
inline constexpr const char *kCustomIconNeedsFile =
    "To use the custom icon option, you must enter an icon file.";
// `kCustomIconNeedsFile` when the custom icon is on without a file, else "".
std::string customIconProblem(bool useCustomIcon, std::string_view iconFile);

// The file pickers of the Code Signing page.
enum class CodeSigningFile { Tool, Certificate, PrivateKey };

struct FilePickerSettings {
    // The product's filter: "Description (masks)|masks|" pairs ended by "|".
    std::string filter;
    // The name the picker proposes ("*.exe"), "" for none.
    std::string initialName;
    std::string title;
    // Where the folder of the last choice is kept: section "Directories" of
    // the profile, under this key.
    std::string profileKey;
};
inline constexpr const char *kPickerProfileSection = "Directories";
// The picker of `file`; the certificate's filter follows the tool chosen.
FilePickerSettings codeSigningPicker(CodeSigningFile file, std::int32_t tool);

inline constexpr const char *kIconFilter = "Icon Files (*.ico)|*.ico|All Files (*.*)|*.*||";
inline constexpr const char *kProgramFilter =
    "Executable Files (*.exe;*.com;*.bat)|*.exe;*.com;*.bat|All Files (*.*)|*.*||";

} // namespace pm
