#pragma once

#include <string>
#include <string_view>
#include <vector>

// The three forms a path takes in this program, each its own type so that one
// is never passed where another is meant:
//
// - HostPath: a file or folder on this machine, in the host's form. "/" is the
//   root and the one separator; "\" is an ordinary character of a name. It is
//   what opens, stats and lists files.
// - StoredPath: a path as the project (or a data file) writes it, byte for
//   byte: Windows separators, constants such as "#PROJECTFILEDIR#" and
//   session variables inside. Either "\" or "/" separates its folders.
// - TargetPath: a place on the installing Windows machine ("%AppFolder%\bin"):
//   "\" separates, "X:\" and "\\server\share\" are roots, and it is never
//   looked up here.
//
// A path crosses from one form to another only through the named functions
// (HostPath::fromStoredText, StoredPathResolver, storeHostPath, targetPathOf).
namespace pm {

class HostPath
{
public:
    HostPath() = default;

    // A path the system or the user gave in the host's form: the command
    // line, a file dialog, a folder scan, the program's and the user's
    // folders. Nothing in it is converted.
    static HostPath fromNative(std::string_view native) { return HostPath(std::string(native)); }
    // A host path a data file or an older project wrote, with "\" or "/"
    // between folders: every "\" is taken for a separator. A path of a
    // project is resolved with a StoredPathResolver instead, which keeps the
    // project's folder as it stands.
    static HostPath fromStoredText(std::string_view text);
    // A path written on Windows that names no file on this machine: one on a
    // drive ("C:\files\readme.txt", "c:/x", "C:") or on a network share
    // ("\\server\share\x"). It is never looked for in any folder here, the
    // folder the program was started in included: it is missing wherever the
    // run starts. Its host form is "/" followed by the path as written, each
    // "/" in it turned into "\": one name below the root, which no folder of
    // this machine holds, which only the system's administrator could make
    // and which nothing of this program makes. Whatever opens, lists or runs
    // it finds nothing (as with any missing file, ENOENT), also once it was
    // kept as text and other names were joined to it.
    static HostPath unreachable(std::string_view written);

    const std::string &native() const { return m_path; }
    const char *c_str() const { return m_path.c_str(); }
    bool empty() const { return m_path.empty(); }
    bool isAbsolute() const { return !m_path.empty() && m_path.front() == '/'; }
    // A path `unreachable` made (or one below it).
    bool isUnreachable() const;
    // The path as messages name it: an unreachable one as the project wrote
    // it (in Windows form), any other as it stands.
    std::string shown() const;

    // "x.dll" of "/a/x.dll"; the extension with its dot (".dll"), the name
    // without it ("x"). The parts of an unreachable path are those of the
    // Windows path it stands for ("readme.txt" of "C:\files\readme.txt"); the
    // folder of one is unreachable too, and so is a relative path below it.
    std::string_view fileName() const;
    std::string_view extension() const;
    std::string_view title() const;
    // The folder the path is in: "" for a bare name, "/" for a file in the root.
    HostPath folder() const;
    // `relative` (host form) below this path; an absolute `relative` stands alone.
    HostPath operator/(std::string_view relative) const;
    // "." and ".." folded, one "/" between names, no trailing separator.
    HostPath normalised() const;
    // Whether this path is `folder` or lies below it, by whole names.
    bool isWithin(const HostPath &folder) const;

    friend bool operator==(const HostPath &, const HostPath &) = default;
    friend bool operator<(const HostPath &a, const HostPath &b) { return a.m_path < b.m_path; }

private:
    explicit HostPath(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

class StoredPath
{
public:
    StoredPath() = default;
    explicit StoredPath(std::string text) : m_text(std::move(text)) {}

    const std::string &text() const { return m_text; }
    bool empty() const { return m_text.empty(); }

    // The name after the last "\" or "/".
    std::string_view fileName() const;
    // The text before the last separator; "" without one.
    StoredPath folder() const;
    // `name` below this path with one "\" between.
    StoredPath operator/(std::string_view name) const;

    friend bool operator==(const StoredPath &, const StoredPath &) = default;
    friend bool operator<(const StoredPath &a, const StoredPath &b) { return a.m_text < b.m_text; }

private:
    std::string m_text;
};

class TargetPath
{
public:
    TargetPath() = default;
    explicit TargetPath(std::string text) : m_text(std::move(text)) {}

    const std::string &text() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    // A drive path "X:\..." or a network path "\\...".
    bool isAbsolute() const;
    // "X:\", "\\server\share\", or "" for a relative path.
    std::string_view root() const;
    std::string_view fileName() const;
    TargetPath folder() const;
    // `name` below this path with one "\" between.
    TargetPath operator/(std::string_view name) const;

    friend bool operator==(const TargetPath &, const TargetPath &) = default;
    friend bool operator<(const TargetPath &a, const TargetPath &b) { return a.m_text < b.m_text; }

private:
    std::string m_text;
};

// Resolves the paths of one project (or one data file) to host paths: its
// folder is where a relative path starts, and a path that begins with the
// name of one of the host folders it knows ("#PROJECTFILEDIR#") or with that
// folder's own text (a path whose constants were already expanded) keeps that
// folder as it stands, whatever characters its name holds. Every other "\"
// separates.
class StoredPathResolver
{
public:
    StoredPathResolver() = default;
    explicit StoredPathResolver(HostPath baseFolder) : m_base(std::move(baseFolder)) {}

    // A host folder that stored paths may begin with, by its constant's name
    // (matched ignoring case) and by its own text; by its text only when
    // `constant` is empty.
    void addFolder(std::string_view constant, HostPath folder);

    const HostPath &baseFolder() const { return m_base; }
    // The host path `path` names; "" for an empty path. Relative paths are
    // taken from the base folder (when there is one). A path on a Windows
    // drive ("C:\Data") or a network share ("\\server\share") names no file
    // here: it is HostPath::unreachable, wherever the program was started.
    // The result is normalised.
    HostPath resolve(const StoredPath &path) const;
    // The host path a path of the project names once its constants are
    // expanded. One without "\" (nor a known folder's constant) is in the
    // host's form already and keeps its names exactly as written: absolute,
    // it stands as it is; relative, it lies below the base folder; on a
    // Windows drive ("C:/x"), it is unreachable. Any other is resolved as
    // `resolve` does. Never the folder the program was started in, unless
    // there is no base folder.
    HostPath locate(const StoredPath &path) const;

private:
    struct Known
    {
        std::string constant;
        HostPath folder;
    };
    HostPath m_base;
    std::vector<Known> m_folders;
};

// Whether the text of a path written on Windows names a place on a drive
// ("C:\x", "c:/x", "C:") or a network share (two separators first, one of
// them "\": "\\server\share"), which no file of this machine is. "//x" is a
// host path.
bool isWindowsOnlyPath(std::string_view text);

// Whether a host path in text form lies below an unreachable path
// (HostPath::unreachable): its first name is a Windows drive or network path.
bool isUnreachableHostPath(std::string_view native);
// A host path in text form as messages name it: one below an unreachable
// path as the project wrote it (in Windows form), any other as it stands.
std::string shownHostPath(std::string_view native);

// The stored form of a host path the author picked: the host path as it
// stands, or, with `relativeTo` given and the path within it,
// `constant` + "\" + the rest with "\" between names. A "\" inside a name
// below the folder cannot be stored relative (it would read back as a
// separator): that path is stored as it stands. An unreachable path is
// stored as the project wrote it.
StoredPath storeHostPath(const HostPath &picked, const HostPath &relativeTo = {},
                         std::string_view constant = "#PROJECTFILEDIR#");

// Where a file lands on the installing machine: its destination folder and
// its name, one "\" between.
TargetPath targetPathOf(const TargetPath &destination, std::string_view name);

} // namespace pm
