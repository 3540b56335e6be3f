#include "platform/RuntimePath.h"

#include "platform/WindowsNames.h"

#include <algorithm>

namespace pm {

std::string_view RuntimePath::fileName() const
{
    const std::string_view text = m_text;
    const std::size_t separator = text.rfind('\\');
    return separator == std::string_view::npos ? text : text.substr(separator + 1);
}

RuntimePath runtimePathOf(const HostPath &file)
{
    if (file.empty())
        return {};
    // A path written on Windows is carried as it was written, and its name
    // is the part after its last separator.
    if (file.isUnreachable()) {
        std::string windows = file.shown();
        std::replace(windows.begin(), windows.end(), '/', '\\');
        const std::size_t separator = windows.rfind('\\');
        const std::string name =
            separator == std::string::npos ? windows : windows.substr(separator + 1);
        std::string fault = name.empty() ? std::string("it names a folder, not a file")
                                         : windowsNameFault(name);
        if (!name.empty() && !fault.empty())
            fault = "its name " + fault;
        return RuntimePath(std::move(windows), std::move(fault));
    }
    std::string windows = file.native();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    // The host's own name: a "\" in it is a character here and a separator
    // there, so the runtime would take only the part after it.
    const std::string_view name = file.fileName();
    std::string fault;
    if (name.empty())
        fault = "it names a folder, not a file";
    else if (std::string why = windowsNameFault(name); !why.empty())
        fault = "its name " + why;
    return RuntimePath(std::move(windows), std::move(fault));
}

} // namespace pm
