#pragma once

#include "builder/BuildReporter.h"
#include "foundation/process/CBWExecute.h"
#include "platform/HeldFolder.h"

#include <cstdint>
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

// The checks of the tool, the certificate and the key, in their order: 0, or
// the code of the first that fails (4300 to 4302), told.
int checkCodeSignSettings(const CodeSignSettings &settings, pm::BuildReporter &reporter);

// Signs the file `name` of `folder` with the configured tool, its output
// going to `receiver`. Gives 0 (also when signing is off), or 4300 to 4304;
// a cancel while the tool runs is 1000. The arguments are never shown:
// passwords travel in them.
//
// The tool is given names of `folder` only, which is to be a folder no other
// user can write in (the build's own temporary folder): what it reads and
// writes there cannot be swapped or redirected by anyone else. osslsigncode
// signs into the new file "<name>.signed" of the folder, which takes the
// place of `name` through the folder held; a tool that signs in place leaves
// its work at `name`. Either way the signed file must be a regular file of
// at least `leastSize` bytes (what it signed holds that many that signing
// never takes away), or the run is 4304 with the reason: a tool that ends
// well leaving an empty or short file has not signed. With `signedFd`, the
// signed file is handed over open for reading, the very file checked; -1
// unless the result is 0 and signing is on.
int codeSign(const CodeSignSettings &settings, const HeldFolder &folder, std::string_view name,
             std::uint64_t leastSize, pm::BuildReporter &reporter,
             CBWExecute::CRedirectReceiver &receiver, int *signedFd = nullptr);
// The same for the file at `file`, its folder walked and held; the signed
// file must not be empty.
int codeSign(const CodeSignSettings &settings, std::string_view file,
             pm::BuildReporter &reporter, CBWExecute::CRedirectReceiver &receiver);

} // namespace pm
