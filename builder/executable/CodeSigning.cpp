#include "builder/executable/CodeSigning.h"
#include "builder/BuildCodes.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "project/build/CBuildConfig.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace codes = pm::build_codes;

namespace pm {

namespace {


std::string withPath(const char *pattern, std::string_view path)
{
    const std::string value(path);
    const int length = std::snprintf(nullptr, 0, pattern, value.c_str());
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, value.c_str());
    out.resize(out.size() - 1);
    return out;
}

std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// osslsigncode takes the certificate and key as separate files, unless the
// certificate is a PKCS#12 bundle.
bool isPkcs12(std::string_view certificate)
{
    return endsWithNoCase(certificate, ".pfx") || endsWithNoCase(certificate, ".p12");
}

void addOption(std::vector<std::string> &words, const char *option, const std::string &value)
{
    if (value.empty())
        return;
    words.emplace_back(option);
    words.push_back(value);
}

// A name beside `file` that does not exist yet: osslsigncode refuses to
// overwrite a file, its input included.
std::string newSignedName(std::string_view file)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (;;) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".signing-%d-%u-%08x", static_cast<int>(::getpid()),
                      counter++, static_cast<unsigned>(random()));
        std::string name = std::string(file) + suffix;
        if (!pm::pathExists(pm::HostPath::fromNative(name)))
            return name;
    }
}

int failedRun(pm::BuildReporter &reporter, int result, int exitCode)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  "Execute program error executing code signing tool - %d (%d)\r\n", result,
                  exitCode);
    reporter.Error(text, codes::kCodeSignToolFailed);
    return codes::kCodeSignToolFailed;
}

} // namespace

CodeSignSettings CodeSignSettings::fromConfig(const CBuildConfig &config)
{
    CodeSignSettings s;
    s.codeSignSetups = config.m_CodeSignSetups != 0;
    s.tool = config.m_CodeSignLocation;
    s.kind = config.m_CodeSigningTool;
    s.arguments = config.m_Arguments;
    s.certificateFile = config.m_CodeSignCertificateFile;
    s.privateKeyFile = config.m_CodeSignPVKFile;
    s.description = config.m_CodeSignDescription;
    s.descriptionUrl = config.m_CodeSignDescriptionURL;
    s.timeStampUrl = config.m_CodeSignTimeStampURL;
    return s;
}

bool isOsslsigncode(std::string_view tool)
{
    return baseName(tool) == "osslsigncode";
}

std::vector<std::string> codeSignArguments(const CodeSignSettings &settings,
                                           std::string_view file, std::string_view signedFile)
{
    std::vector<std::string> words;
    const std::vector<std::string> extra =
        settings.arguments.empty() ? std::vector<std::string>()
                                   : CBWExecute::SplitArguments(settings.tool, settings.arguments);
    if (isOsslsigncode(settings.tool)) {
        words.emplace_back("sign");
        if (isPkcs12(settings.certificateFile)) {
            addOption(words, "-pkcs12", settings.certificateFile);
        } else {
            addOption(words, "-certs", settings.certificateFile);
            addOption(words, "-key", settings.privateKeyFile);
        }
        words.insert(words.end(), {"-h", "sha256"});
        addOption(words, "-n", settings.description);
        addOption(words, "-i", settings.descriptionUrl);
        addOption(words, "-t", settings.timeStampUrl);
        words.insert(words.end(), extra.begin(), extra.end());
        words.insert(words.end(), {"-in", std::string(file), "-out", std::string(signedFile)});
        return words;
    }
    if (settings.kind == 0) {
        words.emplace_back("sign");
        addOption(words, "/f", settings.certificateFile);
        addOption(words, "/d", settings.description);
        addOption(words, "/du", settings.descriptionUrl);
        addOption(words, "/t", settings.timeStampUrl);
    } else if (settings.kind == 1) {
        addOption(words, "/spc", settings.certificateFile);
        addOption(words, "/v", settings.privateKeyFile);
        addOption(words, "/n", settings.description);
        addOption(words, "/i", settings.descriptionUrl);
        addOption(words, "/t", settings.timeStampUrl);
    } else {
        return words;
    }
    words.insert(words.end(), extra.begin(), extra.end());
    words.emplace_back(file);
    return words;
}

int codeSign(const CodeSignSettings &settings, std::string_view file,
             pm::BuildReporter &reporter, CBWExecute::CRedirectReceiver &receiver,
             const std::function<void(const std::string &)> &beforeReplace)
{
    if (!settings.codeSignSetups)
        return 0;
    if (!pm::pathExists(pm::HostPath::fromNative(settings.tool))) {
        reporter.Error(withPath("Code sign tool executable does not exist: %s\r\n", settings.tool),
                       codes::kCodeSignToolNotFound);
        return codes::kCodeSignToolNotFound;
    }
    if (!settings.certificateFile.empty() && !pm::pathExists(pm::HostPath::fromNative(settings.certificateFile))) {
        reporter.Error(withPath("Code signing certificate file does not exist: %s\r\n",
                                settings.certificateFile),
                       codes::kCodeSignCertificateMissing);
        return codes::kCodeSignCertificateMissing;
    }
    if (settings.certificateFile.empty() && settings.arguments.empty()) {
        reporter.Error("Code signing certificate not defined.\r\n",
                      codes::kCodeSignCertificateMissing);
        return codes::kCodeSignCertificateMissing;
    }
    const bool oss = isOsslsigncode(settings.tool);
    const bool needsKey = oss ? !isPkcs12(settings.certificateFile) : settings.kind == 1;
    if (needsKey) {
        if (!settings.privateKeyFile.empty() && !pm::pathExists(pm::HostPath::fromNative(settings.privateKeyFile))) {
            reporter.Error(withPath("Code sign private key file does not exist: %s\r\n",
                                    settings.privateKeyFile),
                           codes::kCodeSignPrivateKeyMissing);
            return codes::kCodeSignPrivateKeyMissing;
        }
        if (settings.privateKeyFile.empty() && settings.arguments.empty()) {
            reporter.Error("Code sign private key not defined.\r\n",
                          codes::kCodeSignPrivateKeyMissing);
            return codes::kCodeSignPrivateKeyMissing;
        }
    }
    if (!pm::pathExists(pm::HostPath::fromNative(file))) {
        reporter.Error(withPath("Code sign output file does not exist: %s\r\n", file),
                      codes::kCodeSignOutputNotFound);
        return codes::kCodeSignOutputNotFound;
    }

    const std::string signedFile = oss ? newSignedName(file) : std::string();
    std::vector<std::string> command = codeSignArguments(settings, file, signedFile);
    // The tool is a host path since the constants were expanded: the one the
    // check above found.
    command.insert(command.begin(), settings.tool);
    int exitCode = 0;
    int result = CBWExecute::Execute(receiver, command, {}, &exitCode);
    if (oss) {
        if (result == 0 && exitCode == 0) {
            if (beforeReplace)
                beforeReplace(signedFile);
            if (::rename(signedFile.c_str(), std::string(file).c_str()) != 0)
                result = errno;
        }
        if (result != 0 || exitCode != 0)
            ::unlink(signedFile.c_str());
    }
    // The build was stopped while the tool ran: the tool's group was ended.
    if (result == CBWExecute::Cancelled) {
        reporter.Error("Build cancelled by user", codes::kBuildCancelled);
        return codes::kBuildCancelled;
    }
    if (result != 0 || exitCode != 0)
        return failedRun(reporter, result, exitCode);
    return 0;
}

} // namespace pm
