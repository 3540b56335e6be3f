#pragma once

#include <QIcon>
#include <QString>

namespace pm {

// The icon and the kind of a file told by its name alone, as the file lists
// and the file dialogs show them. Nothing of the file is looked at or read:
// the desktop's own guess opens a file whose name tells no kind (`notes`,
// `run.pid`, `LICENSE`) by its path, past any link on its way, and waits for
// good on a named pipe put in the file's place.

// The desktop theme's icon of the kind of file `name` tells, else the style's
// icon of a file; the style's icon of a folder for a folder. Null only when
// the style has none.
QIcon fileIconByName(const QString &name, bool folder);

// The kind of file `name` tells, as the desktop describes it ("PNG image"),
// or "File" when the name tells none.
QString fileKindByName(const QString &name);

} // namespace pm
