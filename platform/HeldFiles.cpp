#include "platform/HeldFiles.h"

#include <fcntl.h>

namespace pm {

namespace {

int accessFlags(FileWriting writing)
{
    switch (writing) {
    case FileWriting::Append:
        return O_WRONLY | O_APPEND;
    case FileWriting::ReadWrite:
        return O_RDWR;
    case FileWriting::Write:
        break;
    }
    return O_WRONLY;
}

} // namespace

Status createFileIn(const HeldFolder &folder, std::string_view name, FileWriting writing,
                    unsigned mode, int &fd)
{
    return folder.openFile(name, accessFlags(writing) | O_CREAT | O_EXCL, mode, fd);
}

Status openFileIn(const HeldFolder &folder, std::string_view name, FileWriting writing, int &fd)
{
    return folder.openFile(name, accessFlags(writing), 0, fd);
}

} // namespace pm
