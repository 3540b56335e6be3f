/*
 * Decides whether a library can register itself, first by its name and then by its export table.
 * The current SelfRegistrationSettings expand the path and supply the ignored names; the default
 * defined here does neither. A forwarded export is followed one step, by asking
 * CPEDependencyWalker for the library it names. A rejection by name leaves errorCode untouched,
 * while each later rejection sets it, so a caller who wants to tell them apart must give it a
 * known value first.
 */
#include "foundation/executables/SelfRegisteringFile.h"

#include "foundation/executables/CPEDependencyWalker.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/pe/CMappedFile.h"
#include "platform/pe/PeFile.h"

#include <cerrno>

namespace pm {

namespace {

class NoSelfRegistrationSettings final : public SelfRegistrationSettings
{
public:
    HostPath expandDesignTimeConstants(std::string_view path) override
    {
        return HostPath::fromStoredText(path);
    }
    std::vector<std::string> ignoredLibraries() override { return {}; }
};

} // namespace

template <>
SelfRegistrationSettings &defaultService<SelfRegistrationSettings>()
{
    // Created on first use and kept until the program ends, so the returned reference stays valid.
    static NoSelfRegistrationSettings none;
    return none;
}

} // namespace pm

bool IsSelfRegisteringFile(std::string_view path, unsigned &errorCode)
{
    using Settings = pm::Replaceable<pm::SelfRegistrationSettings>;
    pm::SelfRegistrationSettings &settings = Settings::current();
    const pm::HostPath expanded = settings.expandDesignTimeConstants(path);
    const std::string_view name = expanded.fileName();
    // The extension keeps its dot, so "a.b.ocx" gives ".ocx"; a name without a dot gives "", which
    // fails the test below.
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);

    for (const std::string &ignored : settings.ignoredLibraries()) {
        if (pm::equalsNoCase(name, ignored))
            return false;
    }
    if (!pm::equalsNoCase(extension, ".dll") && !pm::equalsNoCase(extension, ".ocx"))
        return false;

    CMappedFile file(expanded.native());
    if (!file.IsMapped()) {
        // The error number is consulted only when the file could not be opened; a file that failed
        // at a later stage counts as not executable.
        if (file.GetState() != CMappedFile::NotOpened)
            errorCode = pm::SelfRegistrationNotExecutable;
        else if (file.GetErrorNumber() == EACCES || file.GetErrorNumber() == EPERM)
            errorCode = pm::SelfRegistrationAccessDenied;
        else
            errorCode = pm::SelfRegistrationFileNotFound;
        return false;
    }
    pm::PeFile pe;
    pm::PeExportTable exports;
    // A library whose export table is damaged would not load either.
    if (!pe.read(file.GetBytes()).ok() || !pe.readExports(exports).ok()) {
        errorCode = pm::SelfRegistrationNotExecutable;
        return false;
    }
    // The export name must match exactly, including case, and the first match decides the answer.
    for (const pm::PeExport &entry : exports.entries) {
        if (entry.name != "DllRegisterServer")
            continue;
        if (entry.forwarder.empty())
            return true;
        // A forwarded entry is only found when the library it names loads.
        const std::string library = entry.forwarder.substr(0, entry.forwarder.rfind('.'));
        // The part before the last dot names the library: "other.DllRegisterServer" gives
        // "other.dll", while "other.ocx.DllRegisterServer" keeps "other.ocx".
        const std::string file = library.find('.') == std::string::npos ? library + ".dll" : library;
        CPEDependencyWalker walker;
        // The search starts beside this library and uses its width to pick the system folder.
        // Finding the file is enough; its own exports are not read.
        if (!walker.LocateLibrary(expanded, file, pe.is64Bit()).empty())
            return true;
        errorCode = pm::SelfRegistrationNoExport;
        return false;
    }
    errorCode = pm::SelfRegistrationNoExport;
    return false;
}
