#pragma once

#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"

#include <memory>
#include <string>

class CBWEvent;
class CBWPropertyPage;
class CPMRScreenBase;
class CDesignDoc;
class CScriptChangeDetector;
class CScriptPage;

namespace pm {

// What every script panel of the designer takes from the document: its
// action definitions and their help, the constants, control identifiers and
// global variables, the editor's settings file in the user folder, the
// double-click preference, the wizard's side picture and the code templates.
ScriptEditorSetup scriptEditorSetup(CDesignDoc &doc);

// The page of one event of the Actions or Uninstall Actions sheet: the event's
// variables above the editor, its caret and bookmarks; OK writes the script,
// caret and bookmarks back into the event. A missing event gives an empty
// page that writes nothing. `detector` is the sheet's (may be null).
CScriptPage *makeEventScriptPage(CDesignDoc &doc, CBWEvent *event,
                                 CScriptChangeDetector *detector);

// The Global Functions page of the Resources and Globals sheets: the project's
// global functions under the caption "Global functions:" (no event
// variables). It keeps its own change detector, so it asks on Cancel in any
// sheet.
std::unique_ptr<CScriptPage> makeGlobalFunctionsPage(CDesignDoc &doc);

// Screen Properties' Actions page: the screen's events in tabs, with the
// screen's controls for the action settings, starting on `*selectedTab` and
// keeping the tab shown there.
CBWPropertyPage *makeScreenActionsPage(CDesignDoc &doc, CPMRScreenBase &screen, int *selectedTab);

} // namespace pm
