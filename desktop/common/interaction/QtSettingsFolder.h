#pragma once

#include "platform/Paths.h"

#include <string>

namespace pm {

// Where Qt keeps the settings it writes on the designer's behalf (the file
// dialogs' places and history, the colour dialog's own colours: one file,
// QtProject.conf), decided once at the start of the run.
struct QtSettingsPlace
{
    // The folder Qt's settings go to, as the walk found it; empty when Qt
    // keeps none.
    HostPath folder;
    // Why a folder was not used, each on a line of its own; empty when Qt's
    // own folder is.
    std::string refused;
};

// Qt's own settings folder ($XDG_CONFIG_HOME, else ~/.config) when it is this
// user's own folder, reached through no link another user owns and writable
// by no one else; else the folder "Qt" of the program's user folder
// (`userFolder`) on the same terms, made when missing; else none, and Qt
// keeps no settings. The folder is held open from then on and Qt reaches it
// through the descriptor held, never again by its path; a QtProject.conf
// that is not there yet is made first, readable by this user alone.
QtSettingsPlace placeQtSettings(const HostPath &userFolder);

} // namespace pm
