#pragma once

#include "program/SettingsSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBuildConfig;
class CDesignDoc;
class CBWResizePropSheet;
class QWidget;

namespace pm {

class SettingsProfile;

// The property a page may carry with its help topic; the sheet shows it when
// its table names none.
inline constexpr char kPageHelpKeyProperty[] = "helpKey";

// What a sheet's pages are given when they are made.
struct SheetPageContext
{
    SettingsSheet sheet;
    CDesignDoc &document;
    // "AppData.ini" (Project File Properties keeps the last author there).
    SettingsProfile &profile;
    // The main window the sheet belongs to.
    QWidget *frame;
    int startPage;
    // Build Settings: the configuration to show first (the one last shown,
    // else the first), and where the one shown at OK is kept.
    CBuildConfig *buildConfig = nullptr;
    std::string *lastShownConfig = nullptr;
    // Screens and Uninstall Screens: the selected rows of the two lists,
    // kept from the last OK; the pages write them back on OK.
    int *beforeRow = nullptr;
    int *afterRow = nullptr;
};

// The pages of one run of a sheet. The runner asks for them in this order:
// - made (the factory) before anything of the project is kept;
// - `Fill` once the lists the pages edit in place are kept for Cancel: the
//   pages take copies of the project's values, or pointers to its lists;
// - `Pages`: the widgets in tab order (the sheet's table gives their titles,
//   help keys and pictures); the sheet takes them over;
// - `WriteBack` after OK, before the section's refreshes and the checkpoint:
//   the copies go back into the project. Nothing is written on Cancel.
// The set outlives the sheet's run: it may read its pages in `WriteBack`.
class SheetPageSet
{
public:
    virtual ~SheetPageSet() = default;
    virtual void Fill() {}
    virtual std::vector<QWidget *> Pages() = 0;
    virtual void WriteBack() {}
    // The sheet the pages are on, before it runs (Build Settings gives it its
    // current configuration; a page may turn the colour pick on).
    virtual void SheetCreated(CBWResizePropSheet &sheet) { (void)sheet; }
};

// Makes the pages of a sheet. The settings pages plug in here: each section
// has one factory, and a sheet whose factory is missing cannot be opened
// (its commands and task links stay disabled).
using SheetPageFactory = std::function<std::unique_ptr<SheetPageSet>(const SheetPageContext &)>;

} // namespace pm
