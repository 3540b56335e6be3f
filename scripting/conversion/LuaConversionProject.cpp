#include "scripting/conversion/LuaConversionProject.h"

#include "foundation/files/SaveFile.h"
#include "platform/UserInteraction.h"

namespace pm {

Status FileReportSink::write(const std::string &hostPath, std::string_view bytes)
{
    return saveFileContents(pm::HostPath::fromNative(hostPath), bytes);
}

void FileReportSink::open(const std::string &hostPath)
{
    userInteraction().openDocument(HostPath::fromNative(hostPath));
}

} // namespace pm
