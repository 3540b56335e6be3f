/*
 * Builds a screen's edit field from its window styles and passes the program's texts, masks and
 * colours on to it. The colour pair lives in members, so one set before OnCreate is painted when
 * the editor is built. Mask calls reach just an existing one-line editor and do nothing before
 * OnCreate. User changes go from the editor through onUserEdit to the owner; texts set by the
 * program are not reported.
 */
#include "desktop/screens/editor/windows/edits/CPMREditScreenCtrl.h"

#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"
#include "desktop/screens/editor/core/preview/PreviewKeys.h"
#include "desktop/screens/editor/windows/edits/MaskedLineEdit.h"

#include "project/screens/screens/CPMRScreenBase.h"

#include <QKeyEvent>

namespace pm {

CPMREditScreenCtrl::CPMREditScreenCtrl()
{
    const WindowColours defaults = DefaultWindowColours(WindowKind::MaskedEdit, false);
    m_background = defaults.background;
    m_textColour = defaults.text;
    SetSelectAllOnFocus(true);
    onUserEdit = [this] {
        if (Reporting())
            ControlMessages::Deliver(m_owner,
                                     ControlMessages::TextChanged(m_owner->GetID(), EditText()));
    };
    // True for an Enter key that the field does not take. It is worked out at each key press,
    // since the owner's screen and the line mode are not settled in the constructor.
    m_filter.runKey = [this](QKeyEvent &key) {
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        return enter && !takesEnter();
    };
}

bool CPMREditScreenCtrl::takesEnter() const
{
    const CPMRScreenBase *screen = m_owner ? m_owner->GetScreen() : nullptr;
    return screen && EditFieldTakesEnter(screen->m_Type, IsMultiline());
}

void CPMREditScreenCtrl::OnCreate(const WindowCreateParams &params)
{
    Setup setup;
    setup.multiline = m_style & ES_MULTILINE;
    // ES_PASSWORD has no effect together with ES_MULTILINE.
    setup.password = !setup.multiline && (m_style & ES_PASSWORD);
    // With both bits set, ES_RIGHT wins over ES_CENTER.
    setup.align = (m_style & ES_RIGHT) ? 2 : (m_style & ES_CENTER) ? 1 : 0;
    setup.rightToLeft = m_exStyle & WS_EX_RTLREADING;
    setup.verticalScroll = m_style & WS_VSCROLL;
    setup.horizontalScroll = m_style & WS_HSCROLL;
    setup.readOnly = m_style & ES_READONLY;
    BuildEditor(setup);
    SetEditColours(m_background, m_textColour);
    SetEditText(params.text);
}

void CPMREditScreenCtrl::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    SetEditText(text);
}

void CPMREditScreenCtrl::SetPromptSymbol(char symbol)
{
    if (Line())
        Line()->Mask().SetPromptSymbol(static_cast<unsigned char>(symbol));
}

void CPMREditScreenCtrl::SetMask(std::string_view mask)
{
    // Changes the mask model alone; SetInputData is what brings the model's text into the line.
    if (Line())
        Line()->Mask().SetMask(mask);
}

void CPMREditScreenCtrl::SetInputData(std::string_view text, int position, bool allowPrompt)
{
    MaskedLineEdit *line = Line();
    // A multi-line field or one without a mask takes the text as it is; position and allowPrompt
    // then play no part.
    if (!line || !line->Mask().HasMask()) {
        SetEditText(text);
        return;
    }
    line->Mask().SetInputData(text, position, allowPrompt);
    SetEditText(line->Mask().DisplayText());
}

void CPMREditScreenCtrl::SetColours(Colour background, Colour text)
{
    m_background = background;
    m_textColour = text;
    SetEditColours(m_background, m_textColour);
}

void CPMREditScreenCtrl::SetBackgroundBrush(Colour colour)
{
    m_background = colour;
    SetEditColours(m_background, m_textColour);
}

} // namespace pm
