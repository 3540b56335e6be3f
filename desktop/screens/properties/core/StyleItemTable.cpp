/*
 * Describes the style property list as numbered items and ties each number to a field of
 * CStyleData. The table gives an item's caption, kind and parent; bindStyleItem turns the number
 * into a pointer to the field, and isStyleItemReadOnly uses the parent to decide whether it can be
 * edited. The item numbers are therefore shared by the table, the range arithmetic and the switch,
 * and have to change together. The remaining functions build the offset summaries, adjust image
 * names against a theme folder and choose help topics.
 */
#include "desktop/screens/properties/core/StyleItemTable.h"

#include "project/screens/drawing/ImageFileFilter.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "project/screens/drawing/CStyleData.h"

#include <cstdio>
#include <map>

namespace pm {

namespace {

using K = StyleItemKind;

// Each row starts with number, caption, kind and parent number, -1 for a top category. Rows do not
// follow the numbers (5 comes after 2) and captions repeat ("Body Text" is both 6 and 22), so only
// the number identifies an item.
constexpr std::array<StyleItemRow, kStyleItemCount> kRows{{
    {0, "Colors", K::Category, -1},
    {1, "Use Custom Colors", K::YesNo, 0},
    {2, "Top Banner BG", K::Colour, 1},
    {5, "Top Banner Text", K::Colour, 1},
    {3, "Body BG", K::Colour, 1},
    {6, "Body Text", K::Colour, 1},
    {4, "Footer BG", K::Colour, 1},
    {7, "Controls BG", K::Colour, 1},
    {13, "Controls Text", K::Colour, 1},
    {8, "Controls 3D Face", K::Colour, 1},
    {12, "Button Text", K::Colour, 1},
    {9, "3D Highlight", K::Colour, 1},
    {10, "3D Light", K::Colour, 1},
    {11, "3D Shadow", K::Colour, 1},
    {16, "3D Dark Shadow", K::Colour, 1},
    {14, "Controls Disabled Text", K::Colour, 1},
    {15, "Progress Bar", K::Colour, 1},
    {17, "Fonts", K::Category, -1},
    {18, "Use Custom Fonts", K::YesNo, 17},
    {19, "Top Banner Heading", K::Font, 18},
    {20, "Top Banner Subheading", K::Font, 18},
    {21, "Body Heading", K::Font, 18},
    {22, "Body Text", K::Font, 18},
    {23, "Controls", K::Font, 18},
    {24, "Images", K::Category, -1},
    {25, "Top Banner", K::Image, 24},
    {26, "Side Banner", K::Image, 24},
    {27, "Body", K::Image, 24},
    {28, "Fill Footer", K::YesNo, 24},
    {29, "Separators", K::Category, -1},
    {30, "Header", K::YesNo, 29},
    {31, "Footer", K::YesNo, 29},
    {32, "Offsets", K::Category, -1},
    {33, "Top Banner", K::Summary, 32},
    {34, "Left", K::Number, 33, true},
    {35, "Top", K::Number, 33, true},
    {36, "Right", K::Number, 33, true},
    {37, "Bottom", K::Number, 33, true},
    {38, "Side Banner", K::Summary, 32},
    {39, "Left", K::Number, 38, true},
    {40, "Top", K::Number, 38, true},
    {41, "Right", K::Number, 38, true},
    {42, "Bottom", K::Number, 38, true},
    {43, "No Banner", K::Summary, 32},
    {44, "Left", K::Number, 43, true},
    {45, "Top", K::Number, 43, true},
    {46, "Right", K::Number, 43, true},
    {47, "Bottom", K::Number, 43, true},
    {48, "Banner Text X", K::Number, 32},
    {49, "Banner Text Y", K::Number, 32},
    {50, "Size", K::Category, -1},
    {51, "Screen Width", K::Number, 50, true},
    {52, "Screen Height", K::Number, 50, true},
}};

// The colour index of the colour items 2 to 16.
int colourIndexOf(int number)
{
    // The item numbers and the CStyleData indexes are separate numberings, so they are paired one
    // by one here; any other item gives -1.
    static const std::map<int, int> indexes{
        {2, CStyleData::TBBG},     {5, CStyleData::TBTXT},   {3, CStyleData::BDYBG},
        {6, CStyleData::BDYTXT},   {4, CStyleData::FTBG},    {7, CStyleData::CBG},
        {13, CStyleData::CTEXT},   {8, CStyleData::C3DFACE}, {12, CStyleData::CBTNTXT},
        {9, CStyleData::C3DHLT},   {10, CStyleData::C3DLIT}, {11, CStyleData::C3DSH},
        {16, CStyleData::C3DSHDK}, {14, CStyleData::CDISTXT}, {15, CStyleData::CPRGRS},
    };
    const auto found = indexes.find(number);
    return found == indexes.end() ? -1 : found->second;
}

// The offsets record (0 top, 1 side, 2 none) and side (0 L, 1 T, 2 R, 3 B) of
// items 34-47; false for other items.
bool offsetPlace(int number, int &record, int &side)
{
    for (int r = 0; r < 3; ++r) {
        // Each group has four sides and is followed by the next group's summary item, hence the
        // step of 5: groups start at 34, 39 and 44. Item 41 gives record 1 and side 2; item 38
        // falls between two groups and matches none.
        const int first = 34 + 5 * r;
        if (number >= first && number < first + 4) {
            record = r;
            side = number - first;
            return true;
        }
    }
    return false;
}

} // namespace

const std::array<StyleItemRow, kStyleItemCount> &styleItemTable()
{
    return kRows;
}

// Searches by number, because a row's place in the table differs from its number. An unknown
// number gives null.
const StyleItemRow *findStyleItem(int number)
{
    for (const StyleItemRow &row : kRows) {
        if (row.number == number)
            return &row;
    }
    return nullptr;
}

// Sets at most one pointer of the binding, the one that fits the item's kind. Categories and
// unknown numbers leave it as constructed. The pointers lead into `style`, so they are valid only
// as long as it lives.
StyleItemBinding bindStyleItem(CStyleData &style, int number)
{
    StyleItemBinding b;
    if (const int colour = colourIndexOf(number); colour >= 0) {
        b.colour = &style.m_colors[static_cast<std::size_t>(colour)];
        return b;
    }
    if (number >= 19 && number <= 23) {
        // Items 19 to 23 map to five consecutive fonts from HeadingFont on: 19 is HeadingFont
        // itself and 23 is HeadingFont + 4.
        b.font = &style.GetFont(number - 19 + CStyleData::HeadingFont);
        return b;
    }
    int record = 0;
    int side = 0;
    if (offsetPlace(number, record, side)) {
        CStyleControlAreaOffsets &o = style.m_offsets[static_cast<std::size_t>(record)];
        // The order L, T, R, B must match the side numbers from offsetPlace and the order of the
        // rows in the table.
        std::int32_t *const sides[] = {&o.m_L, &o.m_T, &o.m_R, &o.m_B};
        b.number = sides[side];
        return b;
    }
    switch (number) {
    case 1: b.number = &style.m_CstClrs; break;
    case 18: b.number = &style.m_CstFnts; break;
    case 25: b.text = &style.m_TBIMG; break;
    case 26: b.text = &style.m_SBIMG; break;
    case 27: b.text = &style.m_BDIMG; break;
    case 28: b.number = &style.m_BDFILL; break;
    case 30: b.number = &style.m_HDSEP; break;
    case 31: b.number = &style.m_FTSEP; break;
    case 33: b.offsets = &style.m_offsets[0]; break;
    case 38: b.offsets = &style.m_offsets[1]; break;
    case 43: b.offsets = &style.m_offsets[2]; break;
    case 48: b.number = &style.m_TBTXTX; break;
    case 49: b.number = &style.m_TBTXTY; break;
    case 51: b.number = &style.m_ScreenW; break;
    case 52: b.number = &style.m_ScreenH; break;
    default: break;
    }
    return b;
}

bool isStyleItemReadOnly(const CStyleData &style, int number, bool overrideOn)
{
    const StyleItemRow *row = findStyleItem(number);
    if (row == nullptr || row->kind == StyleItemKind::Category)
        return false;
    // Without the override everything but a category is locked. Summaries stay locked even with
    // it, as their text is put together from the four side items.
    if (!overrideOn || row->kind == StyleItemKind::Summary)
        return true;
    // Colour items follow their switch: while m_CstClrs is 0 they cannot be edited. The switch
    // itself has the category as parent and so passes both tests, which keeps it available for
    // turning on.
    if (row->parent == style_items::kUseCustomColors)
        return style.m_CstClrs == 0;
    if (row->parent == style_items::kUseCustomFonts)
        return style.m_CstFnts == 0;
    return false;
}

std::string offsetsSummary(const CStyleControlAreaOffsets &offsets)
{
    // Four 32-bit values take at most 11 characters each, which with three separators and the end
    // mark makes 51, so 64 is enough.
    char text[64];
    std::snprintf(text, sizeof text, "%d, %d, %d, %d", offsets.m_L, offsets.m_T, offsets.m_R,
                  offsets.m_B);
    return text;
}

int offsetsSummaryOf(int number)
{
    int record = 0;
    int side = 0;
    if (!offsetPlace(number, record, side))
        return -1;
    // Gives the summary item whose text depends on this side: item 41 has record 1, so 33 + 5
    // gives 38. Items that are not sides have returned -1 above.
    return 33 + 5 * record;
}

std::string rebaseImageName(std::string_view value, const HostPath &themeFolder,
                            const HostPath &baseFolder,
                            const std::function<bool(const HostPath &)> &exists)
{
    std::string result(value);
    if (value.empty() || themeFolder.empty())
        return result;
    // The screen's value is stored text: "\" or "/" separates its folders.
    const HostPath name = HostPath::fromStoredText(value);
    // A file found from the base folder wins, so its name stays as stored, even if the theme
    // folder has one of the same name.
    if (exists((baseFolder / name.native()).normalised()))
        return result;
    // A drive ("C:") or any folder part keeps the name as it is.
    const bool hasDrive = value.size() >= 2 && value[1] == ':';
    // Only a bare file name goes on from here: "logo.png" is moved to the theme folder,
    // "images/logo.png" is kept.
    if (hasDrive || !name.folder().empty() || name.isAbsolute())
        return result;
    // The theme folder is put in front without asking whether the file exists there.
    return (themeFolder.normalised() / name.native()).native();
}

bool isDirectlyInFolder(const HostPath &path, const HostPath &folder)
{
    if (path.empty() || folder.empty())
        return false;
    // Both sides are normalised before the comparison, so "a/b/../x.png" counts as lying directly
    // in "a". A file in a subfolder has a different parent and gives false.
    const HostPath file = path.normalised();
    const std::string_view name = file.fileName();
    if (name.empty() || name == "." || name == "..")
        return false;
    const HostPath parent = file.folder().normalised();
    return !parent.empty() && parent == folder.normalised();
}

std::string styleHelpTopic(int screenType, bool themeMode)
{
    // Theme mode comes first, so the screen type plays no part there.
    if (themeMode)
        return "THEME_PROPERTIES";
    static const std::map<int, const char *> topics{
        {100, "STATIC_TEXT_STYLE"},
        {105, "SCROLLING_TEXT_STYLE"},
        {110, "SELECT_INSTALL_FOLDER_STYLE"},
        {115, "SELECT_SHORTCUT_FOLDER_STYLE"},
        {120, "EDIT_FIELD_STYLE"},
        {125, "LICENSE_AGREEMENT_STYLE"},
        {130, "PROGRESS_BARS_STYLE"},
        {135, "RADIO_BUTTONS_STYLE"},
        {140, "COMBO_BOXES_STYLE"},
        {145, "SELECT_PACKAGES_STYLE"},
        {150, "CHECK_BOXES_STYLE"},
        {155, "SCROLLING_TEXT_PROGRESS_STYLE"},
        {160, "LIST_BOX_STYLE"},
        {165, "BUTTONS_STYLE"},
        {170, "CUSTOM_STYLE"},
        {175, "CUSTOM_PROGRESS_STYLE"},
    };
    const auto found = topics.find(screenType);
    // A type outside the table gives an empty topic, with no general topic in its place.
    return found == topics.end() ? std::string() : std::string(found->second);
}

const char *const kStyleImagePatterns =
    "*.apm; *.bmp; *.emf; *.gif; *.jpg; *.pcd; *.pcx; *.png; *.psd; *.tga; *.tif; *.wmf";

const char *const kStyleImageFilter = kGraphicFilesFilter.data();

} // namespace pm
