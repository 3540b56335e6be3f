#pragma once

#include "builder/BuildReporter.h"
#include "foundation/process/CBWExecute.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CBuildConfig;

namespace pm {

// What code signing takes from the build configuration.
struct CodeSignSettings
{
    bool codeSignSetups = false;    // CodeSignSetups
    // The files are host paths: the build resolved them with the constants.
    std::string tool;               // CodeSignLocation
    int kind = 0;                   // CodeSigningTool: 0 SignTool, 1 SignCode
    std::string arguments;          // Arguments: extra words, split by the Windows rules
    std::string certificateFile;    // CodeSignCertificateFile
    std::string privateKeyFile;     // CodeSignPVKFile
    std::string description;        // CodeSignDescription
    std::string descriptionUrl;     // CodeSignDescriptionURL
    std::string timeStampUrl;       // CodeSignTimeStampURL

    static CodeSignSettings fromConfig(const CBuildConfig &config);
};

// True when the tool is osslsigncode (its file name, without folder).
bool isOsslsigncode(std::string_view tool);

// The words the signing tool gets for `file` (the tool itself not included).
// For osslsigncode `signedFile` is the new file it writes.
std::vector<std::string> codeSignArguments(const CodeSignSettings &settings,
                                           std::string_view file, std::string_view signedFile);

// Signs `file` with the configured tool, its output going to `receiver`.
// Gives 0 (also when signing is off), or 4300 to 4304. osslsigncode signs into
// a new file beside `file` that replaces it only after a successful run. The
// arguments are never shown: passwords travel in them.
// `beforeReplace` is told the signed file's path just before it takes the
// place of `file` (osslsigncode signs into a new file), so that a build can
// hold it as it held the file. A cancel while the tool runs is 1000.
int codeSign(const CodeSignSettings &settings, std::string_view file,
             pm::BuildReporter &reporter, CBWExecute::CRedirectReceiver &receiver,
             const std::function<void(const std::string &)> &beforeReplace = {});

} // namespace pm
