/*
 * Turns four stored preference numbers into a palette, tab shapes, caption colours and a task
 * panel style, and puts them on the main window. Each number goes through lookIndex into a
 * constant table, so a value outside the table selects entry 0. applyGuiThemes works out the
 * palette first, because the standard task panel look takes its colours from it. It can be called
 * again at any time, since each call sets the values anew.
 */
#include "desktop/designer/themes/GuiThemes.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CMainTabbedView.h"
#include "project/preferences/CPreferences.h"

#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <memory>

namespace pm {

namespace {

// The position in the table is the stored preference value, so reordering or inserting entries
// would change the look of existing settings. New ones belong at the end.
constexpr PaintLook kPaintLooks[] = {
    {"Fusion", 0, 0, 0, 0},
    {"Classic Grey", 0xd4d0c8, 0xd4d0c8, 0xffffff, 0x0a246a},
    {"Silver", 0xefedea, 0xf4f3ee, 0xffffff, 0x316ac5},
    {"Blue", 0xdbe7f7, 0xc4daf5, 0xffffff, 0x2f68c5},
    {"Studio", 0xeeede5, 0xf7f6f1, 0xffffff, 0x3399ff},
};

// A title of 0 stands for no colour of its own, so black cannot be chosen as a caption colour
// here.
constexpr DockLook kDockLooks[] = {
    {"Fusion", QTabWidget::Rounded, false, 0},
    {"Rounded", QTabWidget::Rounded, false, 0xd4d0c8},
    {"Blue Captions", QTabWidget::Rounded, false, 0xc4daf5},
    {"Flat", QTabWidget::Rounded, true, 0},
    {"Slanted", QTabWidget::Triangular, false, 0},
    {"Slanted Flat", QTabWidget::Triangular, true, 0xe0e0e0},
    {"Dark Captions", QTabWidget::Rounded, true, 0x8a9bb5},
    {"Light Captions", QTabWidget::Rounded, false, 0xf2f5fa},
    {"Studio", QTabWidget::Rounded, true, 0xeeede5},
};

// Only background is tested for 0. The black 0x000000 in the other columns is a real colour, as in
// the caption text of "Silver Plain".
constexpr TaskPanelLook kTaskPanelLooks[] = {
    {"Fusion", 0, 0, 0, 0, 0, false, true, 8},
    {"Classic", 0xd4d0c8, 0xa6a39b, 0xffffff, 0xf0efeb, 0x000080, false, true, 8},
    {"Classic Plain", 0xd4d0c8, 0xa6a39b, 0xffffff, 0xf0efeb, 0x000080, true, true, 8},
    {"Silver Plain", 0xefedea, 0xd8d5cf, 0x000000, 0xffffff, 0x1c3f94, true, true, 8},
    {"Blue", 0x6f8fd6, 0xffffff, 0x215dc6, 0xd6dff7, 0x215dc6, false, true, 10},
    {"Blue Plain", 0x9ebbea, 0xdde8f8, 0x1e3e7e, 0xeef3fb, 0x1e3e7e, true, true, 10},
    {"Toolbox", 0xf0f0f0, 0xd8d8d8, 0x000000, 0xf0f0f0, 0x000000, true, false, 1},
    {"Toolbox Studio", 0xeeede5, 0xdcdac9, 0x000000, 0xf7f6f1, 0x000000, false, false, 1},
    {"List", 0xffffff, 0xe8e8e8, 0x000000, 0xffffff, 0x000000, true, false, 0},
    {"List Silver", 0xffffff, 0xd8d5cf, 0x000000, 0xffffff, 0x000000, true, false, 0},
    {"List Blue", 0xffffff, 0xc4daf5, 0x1e3e7e, 0xffffff, 0x000000, true, false, 0},
    {"Shortcut Bar", 0xc4daf5, 0x4f7bc4, 0xffffff, 0xe3edfa, 0x1e3e7e, false, false, 2},
};

constexpr const char *kAnimations[] = {"Desktop Setting", "On", "Off"};

const QPalette &fusionPalette()
{
    // Created once and kept, so that later calls need not build the style again. If the style
    // cannot be created, the default palette stands in.
    static const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    static const QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    return palette;
}

} // namespace

std::span<const PaintLook> paintLooks()
{
    // The span points into a constant table with static lifetime, so callers may keep it.
    return kPaintLooks;
}
std::span<const DockLook> dockLooks()
{
    return kDockLooks;
}
std::span<const TaskPanelLook> taskPanelLooks()
{
    return kTaskPanelLooks;
}
std::span<const char *const> taskPanelAnimations()
{
    return kAnimations;
}

std::size_t lookIndex(std::int64_t value, std::size_t count)
{
    // With a count of 5, the value 4 gives 4, while 5, 0 and -1 give 0. The test for a positive
    // value comes before the cast, so the unsigned comparison sees the number unchanged.
    return value > 0 && static_cast<std::uint64_t>(value) < count ? static_cast<std::size_t>(value)
                                                                   : 0;
}

QPalette paintPalette(std::int64_t value)
{
    const PaintLook &look = kPaintLooks[lookIndex(value, std::size(kPaintLooks))];
    if (look.window == 0)
        return fusionPalette();
    // QPalette derives the remaining roles from the button and window colours; the next lines
    // replace those that need their own. QColor ignores the alpha part of a QRgb, so the table's
    // values without one are still opaque.
    QPalette palette(QColor(look.button), QColor(look.window));
    palette.setColor(QPalette::Base, QColor(look.base));
    palette.setColor(QPalette::Highlight, QColor(look.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

TaskPanelStyle taskPanelStyle(std::int64_t value, const QPalette &window)
{
    const TaskPanelLook &look = kTaskPanelLooks[lookIndex(value, std::size(kTaskPanelLooks))];
    TaskPanelStyle style;
    if (look.background == 0) {
        // The same colours as the panel's constructor sets, but taken from the palette passed in.
        // Shading, frame and spacing keep the defaults of TaskPanelStyle.
        style.background = window.color(QPalette::Window).darker(106);
        style.header = window.color(QPalette::Button);
        style.headerText = window.color(QPalette::ButtonText);
        style.body = window.color(QPalette::Base);
        style.link = window.color(QPalette::Text);
        return style;
    }
    style.background = QColor(look.background);
    style.header = QColor(look.header);
    style.headerText = QColor(look.headerText);
    style.body = QColor(look.body);
    style.link = QColor(look.link);
    style.plain = look.plain;
    style.framed = look.framed;
    style.groupSpacing = look.groupSpacing;
    return style;
}

bool taskPanelAnimated(std::int64_t value)
{
    switch (lookIndex(value, std::size(kAnimations))) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        // Entry 0, and so also a value outside the table, follows the desktop's setting for
        // animated menus.
        return QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    }
}

void applyGuiThemes(CMainFrame &frame, const CPreferences &preferences)
{
    // The menus, toolbars and status bar: the frame's palette, which its
    // menus (windows of their own) take as well.
    const QPalette palette = paintPalette(preferences.m_GUIPaintTheme);
    frame.setPalette(palette);
    // Reaches the menus that exist now; one created later needs another call to get this palette.
    for (QMenu *menu : frame.findChildren<QMenu *>())
        menu->setPalette(palette);

    // The panes and the file lists' tabs.
    const DockLook &dock =
        kDockLooks[lookIndex(preferences.m_DockingPaneTheme, std::size(kDockLooks))];
    frame.setTabShape(dock.shape);
    frame.setDocumentMode(dock.documentMode);
    if (CMainTabbedView *tabs = frame.TabbedView()) {
        tabs->setTabShape(dock.shape);
        tabs->setDocumentMode(dock.documentMode);
    }
    // An empty string removes the sheet of an earlier look, so changing from a coloured caption to
    // one with title 0 leaves no colour behind.
    const QString title =
        dock.title == 0 ? QString()
                        : QStringLiteral("QDockWidget::title { background: %1; padding: 3px; }")
                              .arg(QColor(dock.title).name());
    for (QDockWidget *pane : frame.findChildren<QDockWidget *>())
        pane->setStyleSheet(title);

    if (CTaskPanel *panel = frame.TaskPanel()) {
        // Gets the palette chosen above, so that the standard look follows the paint theme.
        panel->SetStyle(taskPanelStyle(preferences.m_TaskPanelTheme, palette));
        panel->SetAnimated(taskPanelAnimated(preferences.m_TaskPanelAnimation));
    }

    // Everything is laid out and drawn again at once.
    if (frame.layout() != nullptr)
        frame.layout()->invalidate();
    frame.update();
    for (QToolBar *toolBar : frame.findChildren<QToolBar *>())
        toolBar->update();
    // update() only queues a redraw, while repaint() draws the frame before this function returns.
    frame.repaint();
}

} // namespace pm
