#pragma once

#include "program/SettingsSheets.h"
#include "desktop/designer/sheets/SheetPages.h"

#include <array>
#include <functional>
#include <string>

class CMainFrame;
class CBWResizePropSheet;

namespace pm {

class SettingsProfile;

// The main window's settings sheets: one operation per sheet, each opening
// its sheet on a start page through the common run (see
// `runSettingsSheet`), over the pages its section's factory makes.
class SettingsSheetCommands
{
public:
    SettingsSheetCommands(CMainFrame &frame, SettingsProfile &profile);

    // Registers with the main window the command of every declared settings
    // page (`settingsPages()`): each opens its sheet on its page, and is
    // enabled while the sheet has pages.
    void RegisterCommands();
    // Gives a sheet its pages; its menu commands and task links are enabled
    // from then on.
    void SetPageFactory(SettingsSheet sheet, SheetPageFactory factory);
    bool HasPages(SettingsSheet sheet) const;

    // Opens a sheet on its start page; the outcome of the run.
    SheetOutcome Run(SettingsSheet sheet, int startPage);
    // True when the sheet has pages and may open now: while another sheet
    // runs, only the global functions open over it (from a script editor),
    // and never over a sheet that edits them itself.
    bool CanRun(SettingsSheet sheet) const;

    // The task panel's click: code 1 on a link runs its action, unless a build
    // runs; other codes and ids do nothing. Always 0.
    int OnTaskPanelNotify(int code, int item);

    // The sheet while it runs (for tests and the colour pick); null otherwise.
    CBWResizePropSheet *ActiveSheet() const { return m_activeSheet; }

    // Selected rows of the screen lists and the configuration last shown:
    // kept between two openings of a sheet, forgotten with the project.
    int m_nBeforeInstallingRow = -1;
    int m_nAfterInstallingRow = -1;
    int m_nBeforeUninstallingRow = -1;
    int m_nAfterUninstallingRow = -1;
    std::string m_strLastBuildConfig;
    void ResetRows();

private:
    CMainFrame &m_frame;
    SettingsProfile &m_profile;
    std::array<SheetPageFactory, kSettingsSheetCount> m_factories;
    CBWResizePropSheet *m_activeSheet = nullptr;
};

} // namespace pm
