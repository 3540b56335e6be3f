#include "scripting/conversion/LuaConversionProject.h"

#include "platform/SaveFile.h"
#include "platform/UserInteraction.h"

namespace pm {

Status FileReportSink::write(const std::string &hostPath, std::string_view bytes)
{
    // The report's name is the program's own: written at it, into a folder
    // the user owns, and told when it cannot be.
    const Status saved = saveFileContents(pm::HostPath::fromNative(hostPath), bytes,
                                          SaveOptions{.links = LinkRule::AtItsName});
    if (!saved.ok())
        userInteraction().showMessage("The report could not be written:\n" + saved.message(),
                                      "Error", MessageIcon::Error);
    return saved;
}

void FileReportSink::open(const std::string &hostPath)
{
    userInteraction().openDocument(HostPath::fromNative(hostPath));
}

} // namespace pm
