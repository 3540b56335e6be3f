#pragma once

#include "project/screens/screens/CPMRScreenBase.h"

#include <array>
#include <string>
#include <string_view>

class CPMRCtrlProgressBar;
class CPMRCtrlRadioButton;
class CPMRCtrlScrollingText;
class CPMRCtrlStaticText;

// What the screen types made of fixed controls share: the text of a message
// as the screen shows it, appending their controls at reset, and finding,
// measuring and fitting them for their layouts.
namespace pm {

class ScreenFont;
class ScreenWindow;

// The message of the screen's current language with the design-time
// variables expanded (the id itself when the language lacks it).
std::string ScreenMessageText(const CPMRScreenBase &screen, std::string_view messageId);

// Appended visible and enabled, with the text of the message.
CPMRCtrlStaticText &AppendStaticText(CPMRScreenBase &screen, int id, std::string_view messageId,
                                     int tabOrder, int isHeading);
// A read-only, multi-line, left-aligned scrolling text with a vertical scroll
// bar.
CPMRCtrlScrollingText &AppendScrollingText(CPMRScreenBase &screen, int id,
                                           std::string_view messageId, int tabOrder);
// A bar from 0 to 100.
CPMRCtrlProgressBar &AppendProgressBar(CPMRScreenBase &screen, int id, std::string_view messageId,
                                       int tabOrder);

// One of the radio buttons with IDs `startId` to `endId`, which form a group;
// the one at `startId` starts the group.
CPMRCtrlRadioButton &AppendRadioButton(CPMRScreenBase &screen, int id, std::string_view messageId,
                                       int tabOrder, int startId, int endId);

// The height of the word-wrapped text at the width of `rect` in the font; -1
// when the window gives no device context.
int MeasureTextHeight(ScreenWindow *window, const ScreenFont &font, std::string_view text,
                      const Rect &rect);
// The same for a static text's own text in its font on the screen.
int MeasureStaticText(CPMRScreenBase &screen, ScreenWindow *window, CPMRCtrlStaticText &text,
                      const Rect &rect);

// Takes a pixel off each of the four gaps of a stacked layout (none below 5)
// until together they fit in `room` or come to 20; whether they fit.
bool ShrinkGaps(std::array<int, 4> &gaps, int room);

// The column of the two folder screens (Install Folder, Select Shortcut
// Folder) in their control area: the instructions, a label, the field that
// holds the folder and two lines below it, one under the other from the
// area's top, each a gap below the piece above.
struct FolderColumn
{
    enum Piece { kTop, kLabel, kField, kFirstBelow, kSecondBelow };
    std::array<int, 5> heights{};
    std::array<int, 4> gaps{};

    // The pieces' heights together, without the gaps.
    int PiecesHeight() const;
    // From the first piece's top to the last one's bottom.
    int Height() const;
    // The top of each piece when the column starts at `top`.
    std::array<int, 5> Tops(int top) const;
};

// The height of the folder screens' field in its font: a line, its border
// and the room around it.
int FolderFieldHeight(ScreenWindow *window, const ScreenFont &font, const Rect &area);

// Fits a column taller than the control area less `margin`: the gaps start
// again from `gaps` and shrink together; when that is not enough,
// `shrinkTexts(avail)` makes the texts give way in the room the field leaves
// (`avail`). When not even the field has room, it takes the whole area
// alone. Whether the column had to be fitted.
template <class ShrinkTexts>
bool FitFolderColumn(FolderColumn &column, int areaHeight, int margin,
                     const std::array<int, 4> &gaps, ShrinkTexts shrinkTexts);

// Takes a pixel at a time off a text's height while it is above its share of
// the room and the heights do not fit; whether they fit.
template <class Fits>
bool ShrinkTextHeight(int &height, double share, int room, Fits fits)
{
    while (height > share * room && !fits())
        --height;
    return fits();
}

template <class ShrinkTexts>
bool FitFolderColumn(FolderColumn &column, int areaHeight, int margin,
                     const std::array<int, 4> &gaps, ShrinkTexts shrinkTexts)
{
    const int room = areaHeight - margin;
    if (column.Height() <= room)
        return false;
    const int avail = room - column.heights[FolderColumn::kField];
    if (avail <= 0) {
        column.heights = {0, 0, areaHeight, 0, 0};
        column.gaps = {0, 0, 0, 0};
        return true;
    }
    column.gaps = gaps;
    if (!ShrinkGaps(column.gaps, avail - column.PiecesHeight()))
        shrinkTexts(avail);
    return true;
}

// The screen's control with the ID when it is of the class, else null.
template <class Control>
Control *FindScreenControl(const CPMRScreenBase &screen, int id)
{
    return dynamic_cast<Control *>(screen.FindControlById(id));
}

} // namespace pm
