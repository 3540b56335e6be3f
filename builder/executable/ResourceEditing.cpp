/*
 * Loads a PE file whole into memory, changes the bytes there, either by rebuilding the resources
 * or by dropping the certificate table, and saves only after each step before has succeeded, so an
 * early return leaves the file on disk as it was.
 */
#include "builder/executable/ResourceEditing.h"

#include "platform/SaveFile.h"
#include "platform/HostFile.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/PeWriter.h"

namespace pm {

Status editExecutableResources(const HostPath &path,
                               const std::function<Status(std::vector<PeResource> &)> &edit)
{
    std::string bytes;
    if (Status status = readWholeFile(path, bytes, kExecutableFileLimit); !status.ok())
        return status;
    PeFile pe;
    if (Status status = pe.read(ByteView(bytes.data(), bytes.size())); !status.ok())
        return status;
    std::vector<PeResource> resources;
    if (Status status = pe.readResources(resources); !status.ok())
        return status;
    // The callback gets the full list, and what it leaves there goes to replacePeResources. An
    // error from it returns before any byte has changed.
    if (Status status = edit(resources); !status.ok())
        return status;
    if (Status status = replacePeResources(bytes, resources); !status.ok())
        return status;
    return saveFileContents(path, bytes);
}

Status clearExecutableSignature(const HostPath &path)
{
    std::string bytes;
    if (Status status = readWholeFile(path, bytes, kExecutableFileLimit); !status.ok())
        return status;
    bool changed = false;
    if (Status status = dropCertificateTable(bytes, &changed); !status.ok())
        return status;
    return changed ? saveFileContents(path, bytes) : Status::success();
}

} // namespace pm
