/*
 * Takes a file's device and inode from its stamp and compares them; two missing files never count
 * as one.
 */
#include "builder/ReachedFile.h"

#include "platform/SaveFile.h"

namespace pm {

ReachedFile ReachedFile::At(const HostPath &path)
{
    const FileStamp stamp = fileStampOf(path);
    return {stamp.exists, stamp.device, stamp.inode};
}

bool ReachedFile::IsSameFile(const ReachedFile &other) const
{
    return found && other.found && device == other.device && inode == other.inode;
}

} // namespace pm
