#pragma once

#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"
#include "desktop/screens/editor/custom/CScreenEditorRectTracker.h"

#include <QFrame>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CPMRLanguageMap;
class CPMRCtrlBase;
class CPMRScreenBase;
class QAction;
class QMenu;
class QScrollBar;

namespace pm {

class ScreenParentWidget;

// The custom-screen editor canvas: a Custom or Custom Progress screen shown
// as the installer shows it, inside a picture of its dialog window (frame and
// caption with the window title), with its controls as live windows in
// design mode. The author inserts controls with the armed tool, selects,
// moves and resizes them with trackers, changes the screen's size (only a
// screen with a style of its own), orders, copies, pastes and deletes them,
// and opens their property dialogs. Every change goes into the screen at
// once. The surface is the canvas's client area: its coordinates are the
// client coordinates of the editor; the frame around it carries the scroll
// bars.
class CScreenEditorWnd final : public QFrame, private CustomEditorNotices
{
    Q_OBJECT

public:
    // Runs a control's property dialog over `parent`; true for OK.
    using PropertiesDialog = std::function<bool(QWidget *parent, CPMRCtrlBase &control)>;

    // `currentLanguage` is the document's current language (it outlives the
    // canvas).
    CScreenEditorWnd(const CPMRLanguageMap &currentLanguage, CPMRScreenBase &screen,
                     QWidget *parent = nullptr);
    ~CScreenEditorWnd() override;

    CustomScreenEditor &Editor() { return *m_editor; }
    CPMRScreenBase &Screen() const { return m_screen; }
    // The client area, parent of the control windows.
    QWidget &Surface() const;
    QScrollBar *HorizontalBar() const { return m_hbar; }
    QScrollBar *VerticalBar() const { return m_vbar; }

    // The screen's size (also into its style); the controls are pushed back
    // into the area and the windows made again.
    void SetScreenSize(int width, int height);
    // The screen shows the document's current language again.
    void RefreshLanguage();
    void SetTool(std::string_view tool);
    void SetPropertiesDialog(PropertiesDialog dialog) { m_dialog = std::move(dialog); }

    // Commands of the context menu, the palette and the page's buttons.
    void EditControlProperties(CPMRCtrlBase *control);
    void EditSelectedControl();
    void DeleteSelection();
    void CopyControls();
    void CutControls();
    void PasteControls(bool atLastRightClick);
    // A palette, Add, order, edit or clipboard command by its number.
    void RunCommand(int command);
    bool IsCommandEnabled(int command) const;
    // The editor's own action of a command (made once, owned by the canvas).
    QAction *Action(int command);
    // The context menu ("DIALOGEDITOR") with the actions' enabling brought up
    // to date; the caller owns it.
    std::unique_ptr<QMenu> MakeContextMenu();
    // Tells of every context menu just before it shows (tests answer it).
    std::function<void(QMenu &)> contextMenuShown;

    // The room the canvas asks for: the whole dialog picture with its margin,
    // so that the sheet opens large enough to show the screen unscrolled.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // What the dialog picture of a screen of that size and its margin take.
    static QSize ContentSize(int screenWidth, int screenHeight);

    // The tracker being dragged now, if any.
    const CScreenEditorRectTracker *ActiveTracker() const { return m_tracking; }

signals:
    // A control became selected (null: nothing); `refill` when controls came
    // or went or their names may have changed.
    void selectionChanged(CPMRCtrlBase *control, bool refill);
    // A control's rectangle was changed by a drag or the keyboard.
    void controlRectChanged(CPMRCtrlBase *control);
    // While a control is dragged: its rectangle in canvas coordinates.
    void trackingRect(int left, int top, int right, int bottom);
    // A control's property dialog has closed, confirmed or not.
    void controlDialogClosed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class SurfaceWidget;
    friend class SurfaceWidget;

    // CustomEditorNotices
    void SelectionChanged(CPMRCtrlBase *control, bool refill) override;
    void ControlRectChanged(CPMRCtrlBase *control) override;
    void ControlDialogClosed() override;
    void relaySelection(CPMRCtrlBase *control);

    // The mouse and keys of the surface, in client coordinates.
    void onLButtonDown(Point p);
    void onLButtonUp(Point p);
    void onRButtonDown(Point p);
    void onLButtonDblClk(Point p);
    void onContextMenu(QPoint global);
    bool onKey(int key, Qt::KeyboardModifiers modifiers);
    void paintSurface(QPainter &painter);

    void rebuildWindows();
    void showNewControls(std::size_t from);
    void updateScrollRanges();
    void scrollTo(int x, int y);
    void redrawNow();

    const CPMRLanguageMap &m_currentLanguage;
    CPMRScreenBase &m_screen;
    std::unique_ptr<CustomScreenEditor> m_editor;
    SurfaceWidget *m_surface = nullptr;
    QScrollBar *m_hbar = nullptr;
    QScrollBar *m_vbar = nullptr;
    PropertiesDialog m_dialog;
    std::map<int, QAction *> m_actions;
    std::string m_title;
    const CScreenEditorRectTracker *m_tracking = nullptr;
    bool m_clickInserted = false;
    bool m_updatingBars = false;
};

} // namespace pm
