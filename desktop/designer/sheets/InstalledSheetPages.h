#pragma once

#include "desktop/scripteditor/panel/GlobalFunctionsCommand.h"

#include <memory>

class CBWPropertyPage;

namespace pm {

class SettingsSheetCommands;
struct SheetPageContext;

// Gives every settings sheet whose pages this version has its page factory
// (`SettingsSheetCommands::SetPageFactory`); the program calls it once, after
// the main window is made. A sheet left out keeps its commands and task
// links disabled.
void installSheetPages(SettingsSheetCommands &sheets);

// The Global Functions page of the Resources and Globals sheets: a script page
// over the project's global functions that writes them back on OK and asks
// before Cancel drops a changed script.
std::unique_ptr<CBWPropertyPage> makeGlobalFunctionsScriptPage(const SheetPageContext &context);

// The script editors' "Global Functions" item opens the Globals sheet of
// these sheet commands; the program installs one for the run.
class SheetGlobalFunctionsCommand final : public GlobalFunctionsCommand
{
public:
    explicit SheetGlobalFunctionsCommand(SettingsSheetCommands &sheets) : m_sheets(sheets) {}
    // Not while a sheet that edits the global functions itself is open.
    bool Available() const override;
    void EditGlobalFunctions(QWidget *owner) override;

private:
    SettingsSheetCommands &m_sheets;
};

} // namespace pm
