#pragma once

#include "project/screens/windows/ScreenWindow.h"

#include <QEvent>
#include <QPoint>
#include <QWidget>

#include <string>
#include <vector>

namespace pm {

class ScreenWidgetLink;

// A mouse message of a control in the screen editor, posted to the window of
// the screen: the message (WM_LBUTTONDOWN ...), the keys held as its
// parameter, and the point in the screen window's client area.
class ForwardedMouseEvent final : public QEvent
{
public:
    static QEvent::Type type();
    ForwardedMouseEvent(int message, std::uint32_t keys, QPoint point);

    int message() const { return m_message; }
    std::uint32_t keys() const { return m_keys; }
    QPoint point() const { return m_point; }

private:
    int m_message;
    std::uint32_t m_keys;
    QPoint m_point;
};

// The window a screen is created in (the preview's canvas, the screen
// editor): the parent of the control windows, which it keeps in creation
// order for the tab order. When it goes first, its control windows stop being
// windows; their models still own them.
class ScreenParentWidget : public QWidget, public ScreenParentWindow
{
    Q_OBJECT

public:
    explicit ScreenParentWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ScreenParentWidget() override;

    // ScreenWindow
    WindowKind Kind() const override { return WindowKind::Parent; }
    bool Create(const WindowCreateParams &params) override;
    bool IsWindow() const override { return m_live; }
    void DestroyWindow() override;
    int GetDlgCtrlID() const override { return 0; }
    void SetOwner(CPMRCtrlBase *) override {}
    CPMRCtrlBase *GetOwner() const override { return nullptr; }
    void ShowWindow(bool show) override { setVisible(show); }
    bool IsWindowVisible() const override { return m_live && isVisible(); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    std::uint32_t GetStyle() const override { return m_style; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add) override;
    void ModifyStyleEx(std::uint32_t remove, std::uint32_t add) override;
    Rect GetWindowRect() const override;
    Rect GetClientRect() const override;
    void MoveWindow(const Rect &rect, bool repaint) override;
    void SetWindowSize(int width, int height) override { resize(width, height); }
    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;
    void SetFont(const LogFont &font, bool redraw) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void Invalidate(bool) override { update(); }
    void RedrawNow() override { repaint(); }
    std::unique_ptr<ScreenCanvas> GetDC() override;

    // ScreenParentWindow
    ScreenWindow *GetNextDlgTabItem(ScreenWindow *from, bool previous) override;
    ScreenWindow *GetFocus() const override;
    ScreenWindow *GetDlgItem(int id) const override;
    void CheckRadioButton(int first, int last, int check) override;
    int IsDlgButtonChecked(int id) const override;
    void PostSelectionChanged(CPMRCtrlBase *control) override;
    void Close() override { close(); }
    void InvalidateRect(const Rect &rect, bool erase) override;
    void RedrawRect(const Rect &rect) override;

    // The control windows in creation order.
    void Attach(ScreenWidgetLink *child);
    void Detach(ScreenWidgetLink *child);
    const std::vector<ScreenWidgetLink *> &Children() const { return m_children; }
    // The control window that holds `widget` (itself or a part of it).
    ScreenWidgetLink *ChildHolding(const QWidget *widget) const;
    // Counts the changes of what is painted behind the controls; their
    // cached themed pictures are made again when it changes.
    std::uint64_t BackgroundGeneration() const { return m_background; }
    void BackgroundChanged() { ++m_background; }

    // An HTML view's blank page is complete (after ShowBlank).
    virtual void OnDocumentComplete(int controlId);

signals:
    // A control's mouse message in design mode, in client coordinates.
    void forwardedMouse(int message, QPoint point);
    // The editor's selection changed to this control.
    void selectionChanged(CPMRCtrlBase *control);

protected:
    bool event(QEvent *event) override;
    // A forwarded message; the default only signals it.
    virtual void OnForwardedMouse(int message, std::uint32_t keys, QPoint point);

private:
    bool isTabStop(const ScreenWidgetLink *child) const;

    std::vector<ScreenWidgetLink *> m_children;
    std::uint32_t m_style = 0;
    std::uint64_t m_background = 1;
    bool m_live = true;
    LogFont m_font;
};

} // namespace pm
