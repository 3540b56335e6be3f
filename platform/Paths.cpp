/*
 * Carries paths between the project's written form, this machine's form and the installing
 * machine's form, leaving most splitting, joining and folding to the functions of PathNames. A
 * Windows drive or network path becomes a host path marked by its text alone, so the mark outlives
 * a trip through a plain string, and the HostPath methods test for it before they choose the rules
 * to split by. The resolver is filled through addFolder first; resolve and locate then pick a
 * known folder by the start of the text and convert just what follows it.
 */
#include "platform/Paths.h"

#include "platform/HostFile.h"
#include "platform/PathNames.h"

#include <algorithm>

namespace pm {

namespace {

bool isStoredSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Constant names are ASCII ("#PROJECTFILEDIR#"); the letters of the text
// around them do not matter.
bool startsWithAsciiNoCase(std::string_view text, std::string_view prefix)
{
    // Keeps the loop inside `text`, which it indexes by the prefix's length.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        // Folds a to z by hand, free of any locale; bytes outside ASCII must match exactly.
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

// Whether `text` begins with `prefix` and the prefix ends a whole name there.
bool beginsWithWhole(std::string_view text, std::string_view prefix, bool ignoreCase)
{
    // An empty prefix would fit every text. Folders added without a constant, and an empty base
    // folder, depend on this to match nothing.
    if (prefix.empty())
        return false;
    const bool begins = ignoreCase ? startsWithAsciiNoCase(text, prefix) : text.starts_with(prefix);
    // "#DIR#\x" begins with "#DIR#" as a whole name, "#DIR#x" does not. A prefix that ends in a
    // separator, such as "/", is whole by itself. The size is compared first, so the index stays
    // in range.
    return begins
           && (text.size() == prefix.size() || isStoredSeparator(text[prefix.size()])
               || isStoredSeparator(prefix.back()));
}

std::string joinWithBackslash(std::string_view folder, std::string_view name)
{
    // Every separator at the joint goes, of either kind: "a\" and "/b" give "a\b". A folder made
    // of separators alone becomes empty, and the name then stands by itself.
    while (!folder.empty() && isStoredSeparator(folder.back()))
        folder.remove_suffix(1);
    while (!name.empty() && isStoredSeparator(name.front()))
        name.remove_prefix(1);
    if (folder.empty())
        return std::string(name);
    if (name.empty())
        return std::string(folder);
    std::string joined(folder);
    joined += '\\';
    joined += name;
    return joined;
}

// "C:\Data", "c:/x", "C:": a path on a Windows drive, which lies on no
// folder of this machine.
bool onWindowsDrive(std::string_view text)
{
    // Whatever follows the colon is accepted, so "C:x" counts as well; "1:x" does not.
    if (text.size() < 2 || text[1] != ':')
        return false;
    const char letter = text[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// "\\server\share", "\\?\C:\x", and "\/" or "/\" alike.
bool onNetworkShare(std::string_view text)
{
    return text.size() >= 2 && isStoredSeparator(text[0]) && isStoredSeparator(text[1])
           && (text[0] == '\\' || text[1] == '\\');
}

// The first name of an absolute host path ("" for any other).
std::string_view firstName(std::string_view native)
{
    if (native.empty() || native.front() != '/')
        return {};
    native.remove_prefix(1);
    return native.substr(0, native.find('/'));
}

// The written part of an unreachable host path ("C:\files\readme.txt").
std::string_view writtenPart(std::string_view native)
{
    // Needs a path that isUnreachableHostPath accepted: it is then not empty, and its first
    // character is the "/" put before the Windows text.
    return native.substr(1);
}

} // namespace

bool isWindowsOnlyPath(std::string_view text)
{
    return onWindowsDrive(text) || onNetworkShare(text);
}

bool isUnreachableHostPath(std::string_view native)
{
    // Looks at the first name alone, so "/C:\a/b" still counts and "/a/C:" does not. Two
    // backslashes are enough for a share, as `unreachable` has turned the spellings "\/" and "/\"
    // into them.
    const std::string_view first = firstName(native);
    return onWindowsDrive(first) || first.starts_with("\\\\");
}

std::string shownHostPath(std::string_view native)
{
    if (!isUnreachableHostPath(native))
        return std::string(native);
    // A Windows path, in Windows form also where host names were joined to it.
    std::string shown(writtenPart(native));
    // "/C:\a/b", with a host name joined to it, is shown as "C:\a\b".
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

// ---- HostPath

HostPath HostPath::fromStoredText(std::string_view text)
{
    // Must come before the replacement, which would turn "\\srv\x" into "//srv/x", an ordinary
    // host path.
    if (isWindowsOnlyPath(text))
        return unreachable(text);
    std::string native(text);
    std::replace(native.begin(), native.end(), '\\', '/');
    return HostPath(std::move(native));
}

HostPath HostPath::unreachable(std::string_view written)
{
    // Without separators at its end, as other paths are, but for a drive's
    // root ("C:\\").
    while (written.size() > 3 && isStoredSeparator(written.back()))
        written.remove_suffix(1);
    std::string path = "/";
    path += written;
    // Starts after the leading "/", which has to stay a separator. With the others turned, the
    // written path is one single host name: "c:/x" becomes "/c:\x".
    std::replace(path.begin() + 1, path.end(), '/', '\\');
    return HostPath(std::move(path));
}

bool HostPath::isUnreachable() const
{
    return isUnreachableHostPath(m_path);
}

std::string HostPath::shown() const
{
    return shownHostPath(m_path);
}

// The parts of an unreachable path are those of the Windows path it stands
// for, "\" its one separator: it names no file here either way.
std::string_view HostPath::fileName() const
{
    // Without a second "/" the text is still one written Windows path, and "/C:\files\readme.txt"
    // gives "readme.txt". Once a host name was joined to it as text, as in "/C:\files/readme.txt",
    // the host rules find the last name. The view points into m_path and lasts no longer than this
    // object's text.
    if (isUnreachable() && m_path.find('/', 1) == std::string::npos)
        return fileNamePart(writtenPart(m_path), PathStyle::Target);
    return fileNamePart(m_path, PathStyle::Host);
}

std::string_view HostPath::extension() const
{
    // By host rules "/C:\a.b\c" would have the extension ".b\c"; by target rules it has none.
    if (isUnreachable() && m_path.find('/', 1) == std::string::npos)
        return fileExtensionPart(writtenPart(m_path), PathStyle::Target);
    return fileExtensionPart(m_path, PathStyle::Host);
}

std::string_view HostPath::title() const
{
    // Host rules would leave the folders in the title: "C:\x\setup" for "/C:\x\setup.exe".
    if (isUnreachable() && m_path.find('/', 1) == std::string::npos)
        return fileTitlePart(writtenPart(m_path), PathStyle::Target);
    return fileTitlePart(m_path, PathStyle::Host);
}

HostPath HostPath::folder() const
{
    if (isUnreachable() && m_path.find('/', 1) == std::string::npos) {
        // "C:\x" lies in "C:"; what is left stays unreachable, else the
        // path is its own folder ("\\server").
        const std::size_t last = m_path.find_last_of('\\');
        // "/C:\x" is cut to "/C:", which is still unreachable. "/\\server" is cut to "/\", which
        // is not, so the path itself is returned. A loop that climbs folder by folder must
        // therefore stop when the folder equals the path.
        HostPath folder(m_path.substr(0, last == std::string::npos ? 0 : last));
        return folder.isUnreachable() ? folder : *this;
    }
    // The folder of "/" is "/" again, while a bare name ends at "".
    return HostPath(std::string(folderPart(m_path, PathStyle::Host)));
}

HostPath HostPath::operator/(std::string_view relative) const
{
    // Has to precede the join: joinPath would drop the separator and make "/a/b" of "/a" and "/b".
    if (!relative.empty() && relative.front() == '/')
        return HostPath(std::string(relative));
    // Going through `unreachable` keeps the result one single name: "/C:\a" with "b/c" gives
    // "/C:\a\b\c".
    if (isUnreachable() && m_path.find('/', 1) == std::string::npos)
        return unreachable(joinWithBackslash(writtenPart(m_path), relative));
    return HostPath(joinPath(m_path, relative, PathStyle::Host));
}

HostPath HostPath::normalised() const
{
    // Folding splits at "/" alone, so a ".." between backslashes in an unreachable path stays as
    // written.
    return HostPath(normaliseHostPath(m_path));
}

bool HostPath::isWithin(const HostPath &folder) const
{
    // A path that is normal already is compared as it stands.
    std::string pathNormalised, baseNormalised;
    // Returns a view of either the original text or the buffer passed in. The two buffers are
    // separate and declared outside because both views are in use at once in the comparison.
    const auto normal = [](const std::string &text, std::string &normalised) {
        if (isNormalHostPath(text))
            return std::string_view(text);
        normalised = normaliseHostPath(text);
        return std::string_view(normalised);
    };
    const std::string_view path = normal(m_path, pathNormalised);
    const std::string_view base = normal(folder.m_path, baseNormalised);
    // Nothing lies within an empty folder, not even an empty path.
    return isWithinNormalHostPath(path, base);
}

// ---- StoredPath

std::string_view StoredPath::fileName() const
{
    const std::size_t last = m_text.find_last_of("\\/");
    return last == std::string::npos ? std::string_view(m_text)
                                     : std::string_view(m_text).substr(last + 1);
}

StoredPath StoredPath::folder() const
{
    // Roots get no special care here: "C:\x" gives "C:", and "\x" gives "" just as a bare name
    // does.
    const std::size_t last = m_text.find_last_of("\\/");
    return last == std::string::npos ? StoredPath() : StoredPath(m_text.substr(0, last));
}

StoredPath StoredPath::operator/(std::string_view name) const
{
    // Separators at the start of `name` are dropped, so "/b" lands below this path, unlike in
    // HostPath, where it would stand alone.
    return StoredPath(joinWithBackslash(m_text, name));
}

// ---- TargetPath

bool TargetPath::isAbsolute() const
{
    // "C:x" and "%AppFolder%\x" both count as relative.
    return isAbsolutePath(m_text, PathStyle::Target);
}

std::string_view TargetPath::root() const
{
    return pathRoot(m_text, PathStyle::Target);
}

std::string_view TargetPath::fileName() const
{
    return fileNamePart(m_text, PathStyle::Target);
}

TargetPath TargetPath::folder() const
{
    // The folder of a file in a root is the root, separator and all ("C:\").
    const std::string_view folder = folderPart(m_text, PathStyle::Target);
    // Both are beginnings of the same text, so comparing lengths is enough. For "C:\x" the folder
    // "C:" is shorter than the root "C:\" and the root wins; for "C:\a\x" the folder "C:\a"
    // stands. A relative path has an empty root and keeps its folder.
    const std::string_view rootPart = root();
    return TargetPath(std::string(folder.size() < rootPart.size() ? rootPart : folder));
}

TargetPath TargetPath::operator/(std::string_view name) const
{
    return TargetPath(joinPath(m_text, name, PathStyle::Target));
}

// ---- Crossings

void StoredPathResolver::addFolder(std::string_view constant, HostPath folder)
{
    // Duplicates are not looked for. Of two entries that fit a path equally well, the one added
    // first is used.
    m_folders.push_back({std::string(constant), std::move(folder)});
}

HostPath StoredPathResolver::resolve(const StoredPath &path) const
{
    const std::string_view text = path.text();
    if (text.empty())
        return {};
    // Settled before any folder is tried, or "C:\Data" would end up below the base folder as
    // "C:/Data".
    if (isWindowsOnlyPath(text))
        return HostPath::unreachable(text);

    // The host folder the path begins with, kept as it stands: by its
    // constant first, then by its own text (the longest that fits).
    const HostPath *kept = nullptr;
    // Counts characters of the stored text, not of the folder that replaces them; the rest is cut
    // off at this length.
    std::size_t keptLength = 0;
    for (const Known &known : m_folders) {
        if (beginsWithWhole(text, known.constant, true) && known.constant.size() > keptLength) {
            kept = &known.folder;
            keptLength = known.constant.size();
        }
    }
    // A folder's own text is tried only when no constant fits. The base folder goes first and so
    // wins a tie.
    if (kept == nullptr) {
        auto byText = [&](const HostPath &folder) {
            std::string_view own = folder.native();
            // "/p/" must also fit "/p" and "/p\x", so the separators at its end do not count; a
            // root is left as "/".
            while (own.size() > 1 && own.back() == '/')
                own.remove_suffix(1);
            if (beginsWithWhole(text, own, false) && own.size() > keptLength) {
                kept = &folder;
                keptLength = own.size();
            }
        };
        byText(m_base);
        for (const Known &known : m_folders)
            byText(known.folder);
    }

    std::string rest(text.substr(keptLength));
    // Converts what follows the folder and not the folder itself. With "#DIR#" standing for
    // "/home/a\b", the text "#DIR#\x\y" gives "/home/a\b/x/y", the backslash in the folder's name
    // intact.
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (kept != nullptr) {
        std::string whole = kept->native();
        // The rest lacks its separator when the matched prefix ended in one. For the folder "/"
        // none is added, since it brings its own.
        if (!rest.empty() && rest.front() != '/' && !whole.ends_with('/'))
            whole += '/';
        whole += rest;
        return HostPath::fromNative(normaliseHostPath(whole));
    }
    // No folder fitted, so `rest` is the whole text. With the base "/p/q", "..\x" is joined to
    // "/p/q/../x" and folded to "/p/x".
    if ((!rest.empty() && rest.front() == '/') || m_base.empty())
        return HostPath::fromNative(normaliseHostPath(rest));
    return HostPath::fromNative(normaliseHostPath(m_base.native() + "/" + rest));
}

HostPath StoredPathResolver::locate(const StoredPath &path) const
{
    const std::string &text = path.text();
    const bool namesConstant = std::any_of(m_folders.begin(), m_folders.end(),
                                           [&](const Known &known) {
                                               return beginsWithWhole(text, known.constant, true);
                                           });
    // What goes on from here holds no backslash and is not folded: "/a/../b" comes back unchanged,
    // where resolve would give "/b".
    if (text.find('\\') != std::string::npos || namesConstant)
        return resolve(path);
    // Testing for a drive is enough, as a network path has a backslash among its first two
    // characters and has gone to resolve already.
    if (onWindowsDrive(text))
        return HostPath::unreachable(text);
    if (text.empty() || text.front() == '/' || m_base.empty())
        return HostPath::fromNative(text);
    return m_base / text;
}

StoredPath storeHostPath(const HostPath &picked, const HostPath &relativeTo,
                         std::string_view constant)
{
    // The shown form reads back as the same unreachable path: "/C:\x" is stored as "C:\x", which
    // resolve turns into "/C:\x" again.
    if (picked.isUnreachable())
        return StoredPath(picked.shown());
    if (relativeTo.empty() || constant.empty() || !picked.isWithin(relativeTo))
        return StoredPath(picked.native());
    const std::string path = normaliseHostPath(picked.native());
    const std::string base = normaliseHostPath(relativeTo.native());
    // isWithin has confirmed the folder as a whole-name beginning, so the cut is in range.
    // "/p/a/b" in "/p" leaves "/a/b", stored as the constant followed by "\a\b"; the folder itself
    // leaves "" and is stored as the constant alone.
    std::string rest = path.substr(base == "/" ? 1 : base.size());
    // Has to run before the replacement, after which a backslash of a name could not be told from
    // a separator. One in the folder's own name does no harm, as the constant stands for that
    // part.
    if (rest.find('\\') != std::string::npos)
        return StoredPath(picked.native());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return StoredPath(joinWithBackslash(constant, rest));
}

TargetPath targetPathOf(const TargetPath &destination, std::string_view name)
{
    return destination / name;
}

} // namespace pm
