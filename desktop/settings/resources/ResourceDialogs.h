#pragma once

#include <QSize>

#include <string>

class QDialog;
class QListWidget;
class QWidget;

// What the Resources sheet's small dialogs share.
namespace pm {

// Runs the dialog where it was left under `placement` (first `defaultSize`,
// centred) and keeps where it is left.
int execPlaced(QDialog &dialog, const std::string &placement, QSize defaultSize);

// The lists of entries to choose one from (templates, installed plugins): an
// entry shown by its name carries the object it stands for.
void addChoice(QListWidget &list, const std::string &name, const void *entry);
// The first selected entry's object (null without a selection).
const void *selectedChoice(const QListWidget &list);
// The same, or null after telling the user `warning` when nothing is selected.
const void *selectedChoiceOrWarn(QWidget &dialog, const QListWidget &list, const char *warning);

} // namespace pm
