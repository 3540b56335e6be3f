#pragma once

#include "desktop/designer/taskpanel/CTaskPanel.h"

#include <QPalette>
#include <QTabWidget>

#include <cstdint>
#include <span>

class CMainFrame;
class CPreferences;

namespace pm {

// The looks the four GUI preferences choose among ("Preferences.xml", group
// "GUI"). Each preference's value is the index into its table; 0, and any
// value outside the table, is the first look: Fusion's standard palette,
// rounded tabs, the panel in the window's own colours.

// `GUIPaintTheme`: the palette of the main window, its menus and toolbars.
struct PaintLook
{
    const char *name;
    QRgb window;  // 0: Fusion's standard palette
    QRgb button;
    QRgb base;
    QRgb highlight;
};
// `DockingPaneTheme`: the tabs of the panes and of the file lists.
struct DockLook
{
    const char *name;
    QTabWidget::TabShape shape;
    bool documentMode;
    QRgb title; // behind a pane's caption; 0: the palette's
};
// `TaskPanelTheme`: the task panel's colours.
struct TaskPanelLook
{
    const char *name;
    QRgb background; // 0: the window's own colours (the standard look)
    QRgb header;
    QRgb headerText;
    QRgb body;
    QRgb link;
    bool plain;
    bool framed;
    int groupSpacing;
};
// `TaskPanelAnimation`: 0 the desktop's setting, 1 on, 2 off.
std::span<const PaintLook> paintLooks();
std::span<const DockLook> dockLooks();
std::span<const TaskPanelLook> taskPanelLooks();
std::span<const char *const> taskPanelAnimations();

// The entry of a preference value (0 for values outside the table).
std::size_t lookIndex(std::int64_t value, std::size_t count);

QPalette paintPalette(std::int64_t value);
TaskPanelStyle taskPanelStyle(std::int64_t value, const QPalette &window);
bool taskPanelAnimated(std::int64_t value);

// Applies the four preferences to the main window: the palette of the window,
// its menus and toolbars; the tabs and the panes' captions; the task panel's
// look and animation; then everything is drawn again at once.
void applyGuiThemes(CMainFrame &frame, const CPreferences &preferences);

} // namespace pm
