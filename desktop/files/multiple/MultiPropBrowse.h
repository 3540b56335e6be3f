#pragma once

#include <string>

class QWidget;
struct MultiPropContext;

namespace pm {

// The folders a new local folder brings with it, as the pages for several
// entries set them.
struct MultiPropBrowseResult
{
    std::string folder;
    std::string destination;
    std::string runtimeFolder;
    // The destination and runtime folder follow the new folder.
    bool followed = false;
};

// The local-folder Browse of the pages for several entries. Asks for a
// folder (starting at the chosen one when the local folder changes to one,
// else at the list's base folder); false when none was chosen or, for files,
// when the new folder would give two files of the list the same path (the
// author is told which). Files take the destination and runtime folder that
// files added from the folder get, when the destination preference agrees;
// folder references take them from the folder without a question.
bool BrowseLocalFolder(QWidget *page, const MultiPropContext &context,
                       MultiPropBrowseResult &result);

} // namespace pm
