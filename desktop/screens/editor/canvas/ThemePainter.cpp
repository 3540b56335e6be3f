/*
 * Paints themed buttons and progress bars with Qt's Fusion style. Paint first checks that the look
 * is themed, the class known and the rectangle not empty, then passes the part to paintButton or
 * paintProgress, which translate Windows part and state numbers into a Qt style option. Both use
 * the one style object from Style() and its standard palette. A false result comes before any
 * drawing, so the caller can still paint the part another way.
 */
#include "desktop/screens/editor/canvas/ThemePainter.h"

#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>

namespace pm {

namespace {

// Normal, hot, pressed, disabled within each group of four states.
QStyle::State stateFlags(int state)
{
    // States count from 1, so 7 gives 6 % 4 = 2, pressed, and 4 gives 3, disabled.
    const int within = (state - 1) % 4;
    QStyle::State flags = QStyle::State_Active;
    if (within != 3)
        flags |= QStyle::State_Enabled;
    if (within == 1)
        flags |= QStyle::State_MouseOver;
    if (within == 2)
        flags |= QStyle::State_Sunken;
    return flags;
}

bool paintButton(QPainter &painter, int part, int state, const QRect &rect)
{
    QStyle &style = ThemePainter::Style();
    QStyleOptionButton option;
    option.rect = rect;
    option.palette = style.standardPalette();
    if (part == BP_PUSHBUTTON) {
        // Push buttons have five single states rather than groups of four, so they don't go
        // through stateFlags.
        if (state < 1 || state > 5)
            return false;
        option.state = QStyle::State_Active | QStyle::State_Raised;
        if (state != PBS_DISABLED)
            option.state |= QStyle::State_Enabled;
        if (state == PBS_HOT)
            option.state |= QStyle::State_MouseOver;
        if (state == PBS_PRESSED)
            option.state |= QStyle::State_Sunken;
        if (state == PBS_DEFAULTED) {
            option.features |= QStyleOptionButton::DefaultButton;
            option.state |= QStyle::State_HasFocus;
        }
        // The bevel alone is drawn, without text or icon, which the option leaves empty.
        style.drawControl(QStyle::CE_PushButtonBevel, &option, &painter, nullptr);
        return true;
    }
    // A radio button has two groups, off and on, so its states end at 8; a check box adds a mixed
    // group and ends at 12.
    const int groups = part == BP_RADIOBUTTON ? 2 : 3;
    if ((part != BP_RADIOBUTTON && part != BP_CHECKBOX) || state < 1 || state > 4 * groups)
        return false;
    option.state = stateFlags(state);
    // Check box state 10 falls in group 9 / 4 = 2, mixed, and stateFlags finds 9 % 4 = 1, hot.
    const int group = (state - 1) / 4;
    option.state |= group == 0   ? QStyle::State_Off
                    : group == 1 ? QStyle::State_On
                                 : QStyle::State_NoChange;
    const QStyle::PrimitiveElement element =
        part == BP_RADIOBUTTON ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox;
    style.drawPrimitive(element, &option, &painter, nullptr);
    return true;
}

bool paintProgress(QPainter &painter, int part, const QRect &rect)
{
    if (part != PP_BAR && part != PP_CHUNK)
        return false;
    QStyle &style = ThemePainter::Style();
    QStyleOptionProgressBar option;
    option.rect = rect;
    option.palette = style.standardPalette();
    option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Horizontal;
    option.minimum = 0;
    option.maximum = 100;
    // A chunk is drawn as a completed bar, so its rectangle and not a progress value decides its
    // length.
    option.progress = part == PP_CHUNK ? 100 : 0;
    style.drawControl(part == PP_BAR ? QStyle::CE_ProgressBarGroove
                                     : QStyle::CE_ProgressBarContents,
                      &option, &painter, nullptr);
    return true;
}

} // namespace

QStyle &ThemePainter::Style()
{
    // Made once the application exists, and gone with it.
    static QPointer<QStyle> style;
    // The pointer becomes null by itself when the application deletes the style, so a later call
    // makes a new one instead of using a deleted object.
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style && qApp)
            style->setParent(qApp);
    }
    return *style;
}

bool ThemePainter::HasThemeData(std::string_view themeClass)
{
    return IsAppThemed() && (themeClass == "BUTTON" || themeClass == "PROGRESS");
}

bool ThemePainter::Paint(QPainter &painter, std::string_view themeClass, int part, int state,
                         const QRect &rect)
{
    if (!HasThemeData(themeClass) || rect.isEmpty())
        return false;
    // The style may change the painter's pen, brush or hints; the caller gets its painter back as
    // it was.
    painter.save();
    const bool painted = themeClass == "BUTTON" ? paintButton(painter, part, state, rect)
                                                : paintProgress(painter, part, rect);
    painter.restore();
    return painted;
}

} // namespace pm
