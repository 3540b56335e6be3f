/*
 * Gives a Qt widget the window interface that a screen's model talks to, keeping id, style bits,
 * text and font in its own members. Create makes the widget a child of the screen's window, lets
 * the kind build its parts in OnCreate, and only then applies style, state and event filter, since
 * these must reach the parts too. DestroyWindow and ParentGone take the widget out of the screen
 * but leave the object alive, because its model owns it. Derived kinds add their behaviour through
 * the On... hooks.
 */
#pragma once

#include "desktop/screens/editor/canvas/MeasureCanvas.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/canvas/ThemePainter.h"
#include "desktop/screens/editor/windows/common/ControlEventFilter.h"
#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"
#include "desktop/screens/editor/windows/common/ScreenWidgetLink.h"
#include "project/screens/controls/CPMRCtrlBase.h"

#include "desktop/common/interaction/QtText.h"

#include <QStyle>
#include <QWidget>

namespace pm {

// A control window of a screen on a Qt widget: `QtBase` is the widget it is
// (a button, a list, ...) and `Interface` the window interface its model uses.
// It is made empty and hidden, and becomes a child of the screen's window in
// Create. It shares the events of every control window (ControlEventFilter):
// design-mode forwarding, Tab in run mode.
template <class QtBase, class Interface>
class ScreenWidget : public QtBase, public Interface, public ScreenWidgetLink
{
public:
    // The filter just stores the two references here; nothing is watched until Create installs it.
    ScreenWidget() : QtBase(nullptr), m_filter(*this, *this)
    {
        // An explicit hide keeps Qt from showing the widget along with its parent.
        QtBase::hide();
        // The screens' fixed look, whatever the desktop's style and colours.
        QtBase::setStyle(&ThemePainter::Style());
        QtBase::setPalette(ThemePainter::Style().standardPalette());
        m_filter.designMode = [this] { return IsDesignModeNow(); };
        m_filter.hasModel = [this] { return m_owner != nullptr; };
        m_filter.tab = [this](bool backwards) {
            if (m_owner)
                m_owner->TabToNextControl(backwards, this);
        };
    }
    // Detaches while the object is still a full window; the base destructor calls this again and
    // then finds no parent.
    ~ScreenWidget() override { DetachFromParent(); }

    // ScreenWidgetLink
    ScreenWindow &Window() override { return *this; }
    QWidget &Widget() override { return *this; }
    void ParentGone() override
    {
        // Called from the destructor of the screen's window. Clearing the Qt parent below takes
        // the widget off the list of children that Qt is about to delete.
        m_created = false;
        DetachFromParent();
        QtBase::hide();
        QtBase::setParent(nullptr);
    }

    // ScreenWindow
    bool Create(const WindowCreateParams &params) override
    {
        auto *parent = dynamic_cast<ScreenParentWidget *>(params.parent);
        // Fails for a null parent or one of another type, and for a second Create without a
        // DestroyWindow in between.
        if (!parent || m_created)
            return false;
        QtBase::setParent(parent);
        m_id = params.id;
        m_style = params.style;
        m_exStyle = params.exStyle;
        QtBase::setGeometry(params.rect.left, params.rect.top, params.rect.width(),
                            params.rect.height());
        // A control that is no tab stop can still get the focus by a click.
        QtBase::setFocusPolicy((m_style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        // Set before attaching and OnCreate, so that both already see a live window.
        m_created = true;
        AttachTo(parent);
        OnCreate(params);
        // Qt does not pass a widget's style on to its children, so the parts made in OnCreate need
        // it set one by one.
        for (QWidget *part : QtBase::template findChildren<QWidget *>())
            part->setStyle(&ThemePainter::Style());
        // Read from m_style after OnCreate, so a change the kind made to these bits there takes
        // effect.
        QtBase::setEnabled(!(m_style & WS_DISABLED));
        QtBase::setVisible((m_style & WS_VISIBLE) != 0);
        // Comes after OnCreate because Install watches the parts that exist when it runs.
        m_filter.Install();
        return true;
    }
    bool IsWindow() const override { return m_created; }
    void DestroyWindow() override
    {
        if (!m_created)
            return;
        // With the flag cleared, the same object can be created again later.
        m_created = false;
        DetachFromParent();
        QtBase::hide();
        QtBase::setParent(nullptr);
    }
    int GetDlgCtrlID() const override { return m_id; }
    void SetOwner(CPMRCtrlBase *owner) override
    {
        m_owner = owner;
        // Design mode is read from the owner, so a new owner can change the mode, and the filter
        // has to apply its look again.
        if (m_created)
            m_filter.Install();
    }
    CPMRCtrlBase *GetOwner() const override { return m_owner; }
    void ShowWindow(bool show) override
    {
        // The bit follows the widget, so that GetStyle, and tests such as the one for tab stops,
        // see the current state.
        m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~std::uint32_t{WS_VISIBLE});
        QtBase::setVisible(show);
    }
    // Tests the control's own hidden flag: a shown control on a screen that is not yet visible
    // counts as visible.
    bool IsWindowVisible() const override { return m_created && !QtBase::isHidden(); }
    void EnableWindow(bool enable) override
    {
        m_style = enable ? (m_style & ~std::uint32_t{WS_DISABLED}) : (m_style | WS_DISABLED);
        QtBase::setEnabled(enable);
    }
    // Also false when a parent widget is disabled, although WS_DISABLED is then not set here.
    bool IsWindowEnabled() const override { return QtBase::isEnabled(); }
    std::uint32_t GetStyle() const override { return m_style; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add) override
    {
        // Changes just the stored bits. Adding WS_DISABLED does not disable the widget by itself;
        // a kind that needs a visible effect overrides OnStyleChanged.
        m_style = (m_style & ~remove) | add;
        OnStyleChanged();
    }
    void ModifyStyleEx(std::uint32_t remove, std::uint32_t add) override
    {
        m_exStyle = (m_exStyle & ~remove) | add;
        OnStyleChanged();
    }
    Rect GetWindowRect() const override
    {
        const QRect g = QtBase::geometry();
        return Rect::fromExtent(g.x(), g.y(), g.width(), g.height());
    }
    Rect GetClientRect() const override { return {0, 0, QtBase::width(), QtBase::height()}; }
    void MoveWindow(const Rect &rect, bool repaint) override
    {
        QtBase::setGeometry(rect.left, rect.top, rect.width(), rect.height());
        if (repaint)
            QtBase::update();
    }
    void SetWindowSize(int width, int height) override { QtBase::resize(width, height); }
    void SetWindowText(std::string_view text) override
    {
        // Kept here and not handed to any text property of QtBase; the kinds draw or pass on the
        // text themselves.
        m_text = std::string(text);
        QtBase::update();
    }
    std::string GetWindowText() const override { return m_text; }
    void SetFont(const LogFont &font, bool redraw) override
    {
        m_logFont = font;
        QtBase::setFont(ToQFont(font));
        // Runs after both fonts are stored, so the hook can measure with the new one.
        OnFontChanged();
        if (redraw)
            QtBase::update();
    }
    void SetFocus() override { QtBase::setFocus(Qt::OtherFocusReason); }
    void Invalidate(bool) override { QtBase::update(); }
    void RedrawNow() override { QtBase::repaint(); }
    std::unique_ptr<ScreenCanvas> GetDC() override { return std::make_unique<MeasureCanvas>(); }

    const LogFont &CurrentLogFont() const { return m_logFont; }
    std::uint32_t ExStyle() const { return m_exStyle; }

protected:
    // After the window became a child: the kind's own set-up.
    virtual void OnCreate(const WindowCreateParams &) {}
    virtual void OnStyleChanged() {}
    virtual void OnFontChanged() {}
    // Whether the control is shown in the screen editor.
    virtual bool IsDesignModeNow() const { return m_owner && m_owner->IsDesignMode(); }
    // Whether the window reports to its model now (a model, run mode).
    bool Reporting() const { return m_owner && !IsDesignModeNow(); }
    ScreenParentWidget *Screen() const { return ParentWidget(); }

    // Null until SetOwner; without an owner there is no design mode, Tab handling or reporting.
    CPMRCtrlBase *m_owner = nullptr;
    int m_id = 0;
    std::uint32_t m_style = 0;
    std::uint32_t m_exStyle = 0;
    // True from Create until DestroyWindow or ParentGone.
    bool m_created = false;
    std::string m_text;
    LogFont m_logFont;
    // Declared last and so destroyed first, before the members that its callbacks read.
    ControlEventFilter m_filter;
};

} // namespace pm
