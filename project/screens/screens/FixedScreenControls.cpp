/*
 * Supplies the building blocks for screens with fixed controls. The Append functions share one
 * template that creates a control, fills it from a message and hands it to the screen, then set
 * what is particular to the kind. The measuring functions give the heights from which a
 * FolderColumn computes its total and the top of each piece.
 */
#include "project/screens/screens/FixedScreenControls.h"

#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/drawing/CScreenCrtrMeasure.h"
#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <algorithm>

namespace pm {

std::string ScreenMessageText(const CPMRScreenBase &screen, std::string_view messageId)
{
    return screen.ExpandDesignVariables(screen.m_LanguageManager.GetMessage(messageId));
}

int MeasureTextHeight(ScreenWindow *window, const ScreenFont &font, std::string_view text,
                      const Rect &rect)
{
    return CScreenCrtrMeasure().GetTextHeight(window, font.logFont(), rect, text, 0);
}

int MeasureStaticText(CPMRScreenBase &screen, ScreenWindow *window, CPMRCtrlStaticText &text,
                      const Rect &rect)
{
    // Uses the control's current text, so a new text must be set before this is called.
    return MeasureTextHeight(window, text.GetFont(&screen), text.GetText(), rect);
}

bool ShrinkGaps(std::array<int, 4> &gaps, int room)
{
    auto sum = [&] { return gaps[0] + gaps[1] + gaps[2] + gaps[3]; };
    // The loop ends at the latest when all four gaps are 5. Gaps of 30, 5, 45 and 5 lose two
    // pixels a pass, since the small ones stay put: for a room of 70 they go from 85 to 69 in
    // eight passes, as 22, 5, 37 and 5. A negative room brings them to 20 and the result is false.
    while (sum() > room && sum() > 20) {
        for (int &gap : gaps)
            gap = std::max(gap - 1, 5);
    }
    return sum() <= room;
}

int FolderColumn::PiecesHeight() const
{
    int sum = 0;
    for (int height : heights)
        sum += height;
    return sum;
}

int FolderColumn::Height() const
{
    int sum = PiecesHeight();
    for (int gap : gaps)
        sum += gap;
    return sum;
}

std::array<int, 5> FolderColumn::Tops(int top) const
{
    std::array<int, 5> tops{};
    tops[0] = top;
    // Five pieces have four gaps between them, so the last step reads gaps[3]. Call this after
    // fitting, as the tops follow the heights and gaps of the moment.
    for (std::size_t i = 1; i < tops.size(); ++i)
        tops[i] = tops[i - 1] + heights[i - 1] + gaps[i - 1];
    return tops;
}

int FolderFieldHeight(ScreenWindow *window, const ScreenFont &font, const Rect &area)
{
    return MeasureTextHeight(window, font, "||", area) + 2 * GetSystemMetrics(SM_CYBORDER) + 8;
}

template <class Control>
static Control &append(CPMRScreenBase &screen, int id, std::string_view messageId, int tabOrder)
{
    auto control = std::make_unique<Control>();
    // The reference is taken before ownership moves to the screen. It stays good after the move
    // because the control itself is not relocated, but only for as long as the screen keeps the
    // control.
    Control &made = *control;
    made.m_ID = id;
    made.m_TabOrder = tabOrder;
    made.m_Visible = 1;
    made.m_Enabled = 1;
    made.SetText(ScreenMessageText(screen, messageId));
    screen.m_Controls.push_back(std::move(control));
    return made;
}

CPMRCtrlStaticText &AppendStaticText(CPMRScreenBase &screen, int id, std::string_view messageId,
                                     int tabOrder, int isHeading)
{
    CPMRCtrlStaticText &text = append<CPMRCtrlStaticText>(screen, id, messageId, tabOrder);
    text.m_IsHeading = isHeading;
    return text;
}

CPMRCtrlScrollingText &AppendScrollingText(CPMRScreenBase &screen, int id,
                                           std::string_view messageId, int tabOrder)
{
    CPMRCtrlScrollingText &text = append<CPMRCtrlScrollingText>(screen, id, messageId, tabOrder);
    text.m_TextAlign = 0;
    text.m_VertScroll = 1;
    text.m_HorizScroll = 0;
    text.m_RTLReadingOrder = 0;
    text.m_Style = 1;
    text.m_ReadOnly = 1;
    return text;
}

CPMRCtrlProgressBar &AppendProgressBar(CPMRScreenBase &screen, int id, std::string_view messageId,
                                       int tabOrder)
{
    CPMRCtrlProgressBar &bar = append<CPMRCtrlProgressBar>(screen, id, messageId, tabOrder);
    bar.m_Min = 0;
    bar.m_Max = 100;
    return bar;
}

CPMRCtrlRadioButton &AppendRadioButton(CPMRScreenBase &screen, int id, std::string_view messageId,
                                       int tabOrder, int startId, int endId)
{
    CPMRCtrlRadioButton &radio = append<CPMRCtrlRadioButton>(screen, id, messageId, tabOrder);
    // Exactly one button of a range gets the mark, provided one is appended with the start id.
    radio.m_Group = id == startId ? 1 : 0;
    radio.m_StartID = startId;
    radio.m_EndID = endId;
    return radio;
}

} // namespace pm
