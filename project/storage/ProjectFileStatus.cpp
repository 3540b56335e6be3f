/*
 * Turns the outcome of opening or saving a project file into what the author reads. The status
 * code picks only the title and icon; the words come from the status itself. A changed file has
 * two texts here: one states that the save was refused, the other asks whether to overwrite, and
 * only the latter opens a dialog by itself.
 */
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
    case ProjectFileChanged:
        userInteraction().showMessage(status.message(), "Error Saving Document",
                                      MessageIcon::Error);
        return;
    // Code 0 is success; it shares the silent exit with an action the author called off.
    case 0:
    case ProjectFileNotDone:
        return;
    // Codes outside ProjectFileFailure still reach the author, under a general title.
    default:
        userInteraction().showMessage(status.message(), "Error", MessageIcon::Error);
        return;
    }
}

std::string projectFileChangedText(std::string_view path)
{
    return "The project was not saved: the file \"" + std::string(path)
           + "\" has changed on disk since it was opened or last saved here.";
}

bool confirmSaveOverChangedProject(std::string_view path)
{
    const std::string text =
        "The file \"" + std::string(path)
        + "\" has changed on disk since it was opened or last saved here: another designer "
          "or program has saved it.\n\nDo you want to save over it? Yes replaces what was "
          "saved there with this project; No keeps your changes here, unsaved.";
    return userInteraction().askYesNo(text, "File Changed on Disk", false);
}

} // namespace pm
