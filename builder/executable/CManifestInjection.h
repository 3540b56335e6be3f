#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes a manifest into an executable as its manifest resource (RT_MANIFEST,
// name 1, language 1033); an existing manifest of that language is replaced,
// those of other languages are kept.
class CManifestInjection
{
public:
    virtual ~CManifestInjection();

    // False when the executable or the manifest does not exist, or when either
    // cannot be read or written; the error number and the reason are kept then.
    bool InjectManifest(std::string_view executablePath, std::string_view manifestPath);

    // The system error number of the last failure (0 when none); 193 for an
    // executable that is not a PE file or is damaged.
    std::uint32_t m_dwLastError = 0;
    // Why the last call wrote no manifest, naming the file that failed and
    // the reason ("Could not read manifest file: <path> (<reason>)"); "" after
    // a success.
    std::string m_FailureText;
};
