/*
 * Shows a scrolling text in an edit window and reports its text changes and the reader's scrolling
 * to the owner. The text given at creation is not reported, while SetWindowText sends its own
 * report. User edits arrive through onUserEdit, and scroll actions through the scroll bar of a
 * multi-line editor.
 */
#include "desktop/screens/editor/windows/edits/CPMRScrollingEditCtrl.h"

#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"
#include "project/screens/windows/MaskedEditWindow.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace pm {

CPMRScrollingEditCtrl::CPMRScrollingEditCtrl()
{
    const WindowColours defaults = DefaultWindowColours(WindowKind::ScrollingText, false);
    m_background = defaults.background;
    m_textColour = defaults.text;
    onUserEdit = [this] {
        if (Reporting())
            ControlMessages::Deliver(m_owner,
                                     ControlMessages::TextChanged(m_owner->GetID(), EditText()));
    };
}

void CPMRScrollingEditCtrl::OnCreate(const WindowCreateParams &params)
{
    Setup setup;
    setup.multiline = m_style & ES_MULTILINE;
    setup.align = (m_style & ES_RIGHT) ? 2 : (m_style & ES_CENTER) ? 1 : 0;
    setup.rightToLeft = m_exStyle & WS_EX_RTLREADING;
    setup.verticalScroll = m_style & WS_VSCROLL;
    setup.horizontalScroll = m_style & WS_HSCROLL;
    setup.readOnly = m_style & ES_READONLY;
    BuildEditor(setup);
    SetEditColours(m_background, m_textColour);
    SetEditText(params.text);
    // The scroll bar exists only after BuildEditor. actionTriggered comes from slider actions, not
    // from a plain setValue, so ScrollCaret does not report itself.
    if (QPlainTextEdit *multi = Multi()) {
        QObject::connect(multi->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                         [this](int) { scrolled(); });
    }
}

void CPMRScrollingEditCtrl::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    // The report carries the new text.
    if (Reporting())
        ControlMessages::Deliver(m_owner, ControlMessages::TextChanged(m_owner->GetID(), text));
    SetEditText(text);
}

void CPMRScrollingEditCtrl::SetColours(Colour background, Colour text)
{
    m_background = background;
    m_textColour = text;
    SetEditColours(m_background, m_textColour);
}

void CPMRScrollingEditCtrl::scrolled()
{
    if (!Reporting() || !Multi())
        return;
    const QScrollBar &bar = *Multi()->verticalScrollBar();
    ScrollPosition scroll;
    scroll.min = bar.minimum();
    scroll.page = bar.pageStep();
    // Qt's maximum is the last start position, while max here is the last unit in view. With
    // maximum 90 and page 10, max is 99, and at the end 90 + 10 - 1 reaches it.
    scroll.max = bar.maximum() + bar.pageStep() - 1;
    // While actionTriggered runs, the slider position is already new but value() is still the old
    // one.
    scroll.pos = bar.sliderPosition();
    ControlMessages::Deliver(m_owner,
                             ControlMessages::Scrolled(m_owner->GetID(), scroll, EditText()));
}

} // namespace pm
