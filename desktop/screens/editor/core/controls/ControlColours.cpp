/*
 * Builds the set of colours a control window paints with, either from a screen style or from
 * defaults. StyleWindowColours is the entry for a styled screen and falls back to
 * DefaultWindowColours when the style has no custom colours. Both return plain values, so a later
 * change of the system colours or the style shows up after another call.
 */
#include "desktop/screens/editor/core/controls/ControlColours.h"

#include "project/screens/drawing/CStyleData.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

namespace pm {

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

EdgeColours systemEdges()
{
    // The order must match the members of EdgeColours: highlight, light, shadow, dark shadow.
    // StyleWindowColours fills them in the same order.
    return {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DLIGHT),
            GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW)};
}

} // namespace

WindowColours DefaultWindowColours(WindowKind kind, bool themed)
{
    WindowColours c;
    // The common values are set first, and the switch then replaces just those in which a kind
    // differs.
    c.background = kWhite;
    c.text = kBlack;
    c.label = GetSysColor(COLOR_WINDOWTEXT);
    c.disabledLabel = GetSysColor(COLOR_GRAYTEXT);
    c.face = GetSysColor(COLOR_BTNFACE);
    c.buttonText = GetSysColor(COLOR_BTNTEXT);
    c.progress = GetSysColor(COLOR_HIGHLIGHT);
    c.progressBorder = GetSysColor(COLOR_BTNSHADOW);
    c.edges = systemEdges();
    switch (kind) {
    case WindowKind::CheckBox:
        // Unlike the fixed white and black above, these follow the user's system colours.
        c.background = GetSysColor(COLOR_WINDOW);
        c.text = GetSysColor(COLOR_WINDOWTEXT);
        break;
    case WindowKind::RadioButton:
        // The radio button's own defaults: mark fill and label in window text.
        c.background = GetSysColor(COLOR_WINDOWTEXT);
        c.text = GetSysColor(COLOR_WINDOWTEXT);
        break;
    case WindowKind::ProgressBar:
        // The one kind for which themed matters; the border is the same in both cases.
        c.background = themed ? kThemedProgressBarColour : kWhite;
        c.progress = themed ? kThemedProgressChunkColour : kProgressChunkColour;
        c.progressBorder = kProgressBorderColour;
        break;
    default:
        // Every other window, the plain list included: dark text on white.
        break;
    }
    return c;
}

WindowColours StyleWindowColours(WindowKind kind, const CStyleData &style, bool themed)
{
    // The kind and the themed flag count for this fallback alone; custom colours apply alike to
    // whatever kind is passed.
    if (!style.m_CstClrs)
        return DefaultWindowColours(kind, themed);
    const auto &k = style.m_colors;
    WindowColours c;
    c.background = k[CStyleData::CBG];
    c.text = k[CStyleData::CTEXT];
    c.label = k[CStyleData::BDYTXT];
    c.disabledLabel = k[CStyleData::CDISTXT];
    c.face = k[CStyleData::C3DFACE];
    c.buttonText = k[CStyleData::CBTNTXT];
    c.progress = k[CStyleData::CPRGRS];
    // The shadow key serves twice, as the progress bar's border and as the third edge colour.
    c.progressBorder = k[CStyleData::C3DSH];
    c.edges = {k[CStyleData::C3DHLT], k[CStyleData::C3DLIT], k[CStyleData::C3DSH],
               k[CStyleData::C3DSHDK]};
    return c;
}

} // namespace pm
