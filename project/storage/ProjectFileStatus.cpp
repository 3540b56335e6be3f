#include "project/storage/ProjectFileStatus.h"

#include "platform/UserInteraction.h"

namespace pm {

void tellProjectFileFailure(const Status &status)
{
    switch (status.code()) {
    case ProjectFileMissing:
        userInteraction().showMessage(status.message(), "Notice", MessageIcon::Warning);
        return;
    case ProjectFileUnreadable:
        userInteraction().showMessage(status.message(), "Error Loading Document",
                                      MessageIcon::Error);
        return;
    case ProjectFileNotSaved:
        userInteraction().showMessage(status.message(), "Error Saving Document",
                                      MessageIcon::Error);
        return;
    case 0:
    case ProjectFileNotDone:
        return;
    default:
        userInteraction().showMessage(status.message(), "Error", MessageIcon::Error);
        return;
    }
}

} // namespace pm
