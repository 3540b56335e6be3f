#pragma once

#include <QPointer>

class QWidget;

namespace pm {

class ScreenParentWidget;
class ScreenWindow;

// What the window of a screen knows of each of its control windows: the
// window interface, the widget, and that it must let go of the widget when
// the parent goes first.
class ScreenWidgetLink
{
public:
    virtual ~ScreenWidgetLink();

    virtual ScreenWindow &Window() = 0;
    virtual QWidget &Widget() = 0;
    // The parent window is being destroyed: the control is no window any
    // more, and its widget no child of the parent (its model still owns it).
    virtual void ParentGone() = 0;

    ScreenParentWidget *ParentWidget() const { return m_parent; }

protected:
    void AttachTo(ScreenParentWidget *parent);
    void DetachFromParent();

private:
    QPointer<ScreenParentWidget> m_parent;
};

} // namespace pm
