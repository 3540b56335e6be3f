#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

// A path the setup's runtime reads: a file or folder of this machine as the
// setup configuration file carries it, in Windows form ("\" between names).
// The runtime takes the part after the last backslash of such a path for the
// name it finds a file by (a primer, a plugin, a converted image) or makes a
// file of (a dependency module's support file), and compares whole paths
// where one record names what another holds (an image and the screens that
// show it). So the path crosses once, from the host path the build read,
// through runtimePathOf; nothing else makes one, and a record field that the
// runtime reads takes nothing else (platform/Archive.h, RuntimePathField).
namespace pm {

class RuntimePath
{
public:
    // No path: an empty field.
    RuntimePath() = default;

    // The Windows form, in the program's UTF-8 (the setup configuration file
    // holds it in Windows-1252).
    const std::string &text() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    // The part after the last "\": the name the runtime finds or makes a
    // file by, and the name of the header file the path leads to.
    std::string_view fileName() const;
    // What keeps Windows from holding the file's name as the runtime takes
    // it ("its name \"aux.txt\" is the name of a Windows device (AUX)", or a
    // "\" of a host name, which the runtime would read as two names); empty
    // when nothing does. Only a field whose name the runtime finds or makes
    // a file by must be free of it (RuntimeUse::FileName); the folders before
    // the name are this machine's, which the runtime only reads.
    const std::string &nameFault() const { return m_nameFault; }

    friend bool operator==(const RuntimePath &a, const RuntimePath &b) { return a.m_text == b.m_text; }

private:
    friend RuntimePath runtimePathOf(const HostPath &file);
    RuntimePath(std::string text, std::string nameFault)
        : m_text(std::move(text)), m_nameFault(std::move(nameFault))
    {
    }

    std::string m_text;
    std::string m_nameFault;
};

// The one crossing from a host path to the path the runtime reads: every "/"
// becomes "\", and a path written on Windows that names no file here
// (HostPath::unreachable) is carried as it was written ("C:\files\a.txt").
// What Windows cannot hold of the file's name is kept as the path's
// nameFault. An empty host path gives an empty runtime path; a relative one
// (a bare name, such as a script the build made itself) stays relative.
RuntimePath runtimePathOf(const HostPath &file);

// What the runtime does with a path a record carries.
enum class RuntimeUse {
    // It reads the path and makes or finds no file by it: a path of this
    // machine the setup records, or one compared with what another record
    // names (an image's Source and the screens' image names).
    Recorded,
    // It finds or makes a file by the path's name, the part after its last
    // "\": the name must be one Windows creates and Windows-1252 holds whole,
    // or the setup would look for a file it never made.
    FileName,
};

} // namespace pm
