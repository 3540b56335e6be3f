#pragma once

class CDesignDoc;
class CPMRCtrlBase;
class CPMRScreenBase;
class QWidget;

namespace pm {

// Runs the property dialog of the control's type (the eight table-driven
// dialogs, the billboard's and the package tree's) modally over `parent`, and
// on OK writes its values into the control. True on OK; false on Cancel and for a type
// without a dialog here. The dialogs store texts into the screen's message
// tables while they run: the caller keeps a backup of the screen to put back
// on Cancel (CustomScreenEditor::BeginControlDialog / EndControlDialog).
// Afterwards the screen's messages are those of the project's current
// language, which the dialog's language selector may have changed.
bool runControlPropertiesDialog(QWidget *parent, CDesignDoc &doc, CPMRScreenBase &screen,
                                CPMRCtrlBase &control);

// Whether runControlPropertiesDialog has a dialog for the control type.
bool hasControlPropertiesDialog(int type);

} // namespace pm
