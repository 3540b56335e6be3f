/*
 * Signs a file with an external tool and accepts the result only after looking at it. The
 * folder-based codeSign validates the settings, builds the command line with codeSignArguments,
 * runs the tool, opens what it left and, for osslsigncode, renames that over the input. The
 * path-based overload splits the path, opens the folder and hands over to it. Both return 0 on
 * success or when signing is turned off, and otherwise a code that has already been given to the
 * reporter.
 */
#include "builder/executable/CodeSigning.h"
#include "builder/BuildCodes.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"
#include "project/build/CBuildConfig.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace codes = pm::build_codes;

namespace pm {

namespace {


// `pattern` must hold exactly one %s. The first snprintf only measures and the second writes, so a
// path of any length fits. One byte is added for the terminating zero and taken off at the end; a
// failed measurement gives an empty text.
std::string withPath(const char *pattern, std::string_view path)
{
    const std::string value(path);
    const int length = std::snprintf(nullptr, 0, pattern, value.c_str());
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, value.c_str());
    out.resize(out.size() - 1);
    return out;
}

// Both kinds of slash separate. A path that ends in one gives an empty name.
std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    // The length is tested first, since the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// osslsigncode takes the certificate and key as separate files, unless the
// certificate is a PKCS#12 bundle.
bool isPkcs12(std::string_view certificate)
{
    return endsWithNoCase(certificate, ".pfx") || endsWithNoCase(certificate, ".p12");
}

// An empty value drops the switch as well, because a switch on its own would take the next word as
// its value. A value with spaces stays one word.
void addOption(std::vector<std::string> &words, const char *option, const std::string &value)
{
    if (value.empty())
        return;
    words.emplace_back(option);
    words.push_back(value);
}

// `result` tells how running the tool went and `exitCode` what the tool returned. Both are 0 when
// the tool ended well but its output was refused; `why` then carries the cause.
int failedRun(pm::BuildReporter &reporter, int result, int exitCode,
              const std::string &why = {})
{
    char text[128];
    std::snprintf(text, sizeof text, "Execute program error executing code signing tool - %d (%d)",
                  result, exitCode);
    reporter.Error(std::string(text) + (why.empty() ? "" : " (" + why + ")") + "\r\n",
                   codes::kCodeSignToolFailed);
    return codes::kCodeSignToolFailed;
}

} // namespace

int checkCodeSignSettings(const CodeSignSettings &settings, pm::BuildReporter &reporter)
{
    // The checks run in the order tool, certificate, key, and the first one that fails decides
    // both the message and the code returned.
    if (!pm::pathExists(pm::HostPath::fromNative(settings.tool))) {
        reporter.Error(withPath("Code sign tool executable does not exist: %s\r\n",
                                pm::shownHostPath(settings.tool)),
                       codes::kCodeSignToolNotFound);
        return codes::kCodeSignToolNotFound;
    }
    if (!settings.certificateFile.empty() &&
        !pm::pathExists(pm::HostPath::fromNative(settings.certificateFile))) {
        reporter.Error(withPath("Code signing certificate file does not exist: %s\r\n",
                                pm::shownHostPath(settings.certificateFile)),
                       codes::kCodeSignCertificateMissing);
        return codes::kCodeSignCertificateMissing;
    }
    // The user's own arguments may name the certificate, so an empty setting is an error only when
    // there are none. The same holds for the private key below.
    if (settings.certificateFile.empty() && settings.arguments.empty()) {
        reporter.Error("Code signing certificate not defined.\r\n",
                       codes::kCodeSignCertificateMissing);
        return codes::kCodeSignCertificateMissing;
    }
    // A PKCS#12 bundle can hold the key itself, so osslsigncode is asked for a separate one only
    // with other certificates. Among the other tools just kind 1 is given a key file on its
    // command line.
    const bool needsKey = isOsslsigncode(settings.tool) ? !isPkcs12(settings.certificateFile)
                                                        : settings.kind == 1;
    if (needsKey) {
        if (!settings.privateKeyFile.empty() &&
            !pm::pathExists(pm::HostPath::fromNative(settings.privateKeyFile))) {
            reporter.Error(withPath("Code sign private key file does not exist: %s\r\n",
                                    pm::shownHostPath(settings.privateKeyFile)),
                           codes::kCodeSignPrivateKeyMissing);
            return codes::kCodeSignPrivateKeyMissing;
        }
        if (settings.privateKeyFile.empty() && settings.arguments.empty()) {
            reporter.Error("Code sign private key not defined.\r\n",
                           codes::kCodeSignPrivateKeyMissing);
            return codes::kCodeSignPrivateKeyMissing;
        }
    }
    return 0;
}

namespace {

int notThere(pm::BuildReporter &reporter, std::string_view file)
{
    reporter.Error(withPath("Code sign output file does not exist: %s\r\n", file),
                   codes::kCodeSignOutputNotFound);
    return codes::kCodeSignOutputNotFound;
}

// Opens what the tool left at `name` and checks it: a regular file (no link
// is followed) of at least `leastSize` bytes. False with why not.
bool openSigned(const HeldFolder &folder, const std::string &name, std::uint64_t leastSize,
                int &fd, std::string &why)
{
    const std::string path = folder.pathOf(name);
    // O_NONBLOCK keeps the open from waiting if a pipe stands at the name. ELOOP is singled out
    // because it is the error of a link that was not followed.
    if (const Status opened = folder.openFile(name, O_RDONLY | O_NONBLOCK, 0, fd); !opened.ok()) {
        why = opened.code() == ELOOP ? "a link is at the signed file's name: " + path
                                     : "the signed file cannot be read: " + opened.message();
        return false;
    }
    struct stat info{};
    // Type and size are taken from the open descriptor, so they describe the very file handed to
    // the caller, even if the name has come to mean another one since.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "the signed file is no regular file: " + path;
    } else if (static_cast<std::uint64_t>(info.st_size) < leastSize) {
        why = info.st_size == 0 ? "the signed file is empty: " + path
                                : "the signed file holds " + std::to_string(info.st_size) +
                                      " bytes, fewer than the " + std::to_string(leastSize) +
                                      " it keeps of the file it signs: " + path;
    } else {
        return true;
    }
    ::close(fd);
    // A refused file is closed here and `fd` reset, so the caller has a descriptor to close only
    // after true.
    fd = -1;
    return false;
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
    // The file name alone decides, wherever the tool is installed, and `kind` then has no say. The
    // comparison is exact, case included.
    return baseName(tool) == "osslsigncode";
}

// Gives the words that follow the tool's own path. osslsigncode reads `file` and writes
// `signedFile`; the other tools are given `file` alone and sign it in place, so `signedFile` may
// be empty for them. With a bundle and no further settings the words are: sign -pkcs12 my.pfx -h
// sha256 -in setup.exe -out setup.exe.signed.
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
        // The user's arguments come after the options made from the settings and before the file
        // names, here as for the other tools.
        words.insert(words.end(), extra.begin(), extra.end());
        words.insert(words.end(), {"-in", std::string(file), "-out", std::string(signedFile)});
        return words;
    }
    // The two kinds take the same settings under different switches: the description is /d for
    // kind 0 and /n for kind 1. Only kind 1 is passed the private key file.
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

// `leastSize` is the number of bytes the signed file must have at least. A result shorter than
// what it should keep of the original is refused, even when the tool reported success.
int codeSign(const CodeSignSettings &settings, const HeldFolder &folder, std::string_view name,
             std::uint64_t leastSize, pm::BuildReporter &reporter,
             CBWExecute::CRedirectReceiver &receiver, int *signedFd)
{
    // Set before the first return, so it is -1 after every failure and when signing is off. On
    // success it receives a descriptor open for reading, which the caller then owns and has to
    // close; null means that none is wanted.
    if (signedFd != nullptr)
        *signedFd = -1;
    if (!settings.codeSignSetups)
        return 0;
    if (const int checked = checkCodeSignSettings(settings, reporter); checked != 0)
        return checked;
    const std::string file = folder.pathOf(name);
    struct stat there{};
    if (!folder.isOpen() || !folder.stat(name, there).ok() || !S_ISREG(there.st_mode))
        return notThere(reporter, file);

    // osslsigncode refuses to overwrite a file, its input included: it
    // writes a new one, at a name of this folder as well.
    const bool oss = isOsslsigncode(settings.tool);
    // setup.exe is signed into setup.exe.signed. A leftover of that name from an earlier run is
    // removed first, or osslsigncode would refuse to write. For other tools `result` is the
    // input's own name.
    const std::string result = oss ? std::string(name) + ".signed" : std::string(name);
    if (oss)
        (void)folder.remove(result);
    std::vector<std::string> command =
        codeSignArguments(settings, file, oss ? folder.pathOf(result) : std::string());
    // The tool is a host path since the constants were expanded: the one the
    // check above found.
    command.insert(command.begin(), settings.tool);
    int exitCode = 0;
    const int ran = CBWExecute::Execute(receiver, command, {}, &exitCode);
    // Removes only the separate file of osslsigncode. With another tool `result` is the file
    // itself, which must not be deleted when signing fails.
    const auto dropResult = [&] {
        if (oss)
            (void)folder.remove(result);
    };
    // The build was stopped while the tool ran: the tool's group was ended.
    if (ran == CBWExecute::Cancelled) {
        dropResult();
        reporter.Error("Build cancelled by user", codes::kBuildCancelled);
        return codes::kBuildCancelled;
    }
    if (ran != 0 || exitCode != 0) {
        dropResult();
        return failedRun(reporter, ran, exitCode);
    }
    // What the tool gave back is looked at before it takes the file's place:
    // a tool that ends well without signing leaves nothing usable.
    int fd = -1;
    std::string why;
    // From here on `fd` is open, so every way out has to close it or hand it over.
    if (!openSigned(folder, result, leastSize, fd, why)) {
        dropResult();
        return failedRun(reporter, ran, exitCode, why);
    }
    if (oss) {
        // Renamed only after the check, so the unsigned file keeps its place until a usable one
        // takes it. `fd` stays valid, since it belongs to the file and not to its name.
        if (const Status moved = folder.rename(result, name); !moved.ok()) {
            ::close(fd);
            dropResult();
            return failedRun(reporter, ran, exitCode, moved.message());
        }
    }
    if (signedFd != nullptr)
        *signedFd = fd;
    else
        ::close(fd);
    return 0;
}

int codeSign(const CodeSignSettings &settings, std::string_view file,
             pm::BuildReporter &reporter, CBWExecute::CRedirectReceiver &receiver)
{
    if (!settings.codeSignSetups)
        return 0;
    // The other overload repeats this check. Making it here as well means that bad settings are
    // reported ahead of a missing folder or file, in the same order as there.
    if (const int checked = checkCodeSignSettings(settings, reporter); checked != 0)
        return checked;
    const std::string path(file);
    // "out/setup.exe" splits into "out" and "setup.exe", and a bare "setup.exe" gets the folder
    // ".". For "/setup.exe" the part before the slash is empty, so the root is named explicitly.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent =
        slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : path.substr(0, slash);
    HeldFolder folder;
    struct stat there{};
    if (!HeldFolder::open(HostPath::fromNative(parent), folder).ok() ||
        !folder.stat(name, there).ok() || !S_ISREG(there.st_mode))
        return notThere(reporter, file);
    // A least size of 1 refuses just an empty result, as this overload is given no size to hold
    // the signed file to.
    return codeSign(settings, folder, name, 1, reporter, receiver);
}

} // namespace pm
