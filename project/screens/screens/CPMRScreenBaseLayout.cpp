// How a screen becomes pixels: its rectangles and banner fonts, the drawing of
// the background, banner, header texts, images and separator lines, and the
// preview images prepared for that drawing.

#include "project/screens/screens/CPMRScreenBase.h"

#include "project/screens/drawing/CBuildTimeImageConverter.h"
#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/screens/PreviewFolder.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindow.h"

#include "foundation/text/MatchWildcard.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

#include <algorithm>

namespace {

// These heights and widths are in pixels and do not scale with the screen; CreateScreen subtracts
// them from whatever rectangle it is given.
constexpr int kFooterHeight = 50;
constexpr int kTopBannerHeight = 63;
constexpr int kSideBannerWidth = 167;
// The body ends this far above the screen's bottom when the banner is on top
// or absent.
constexpr int kBodyBottomGap = kFooterHeight + 1;

constexpr int kBannerNone = 0;
constexpr int kBannerSide = 1;
constexpr int kBannerTop = 2;

constexpr std::uint8_t kFontQuality = 255;
constexpr int kBoldWeight = 700;
constexpr pm::Colour kWhite = 0xFFFFFF;
constexpr pm::Colour kBlack = 0x000000;

// Measuring and drawing the heading share these flags, so both wrap the text alike. DT_NOPREFIX
// keeps an ampersand in a message as a plain character.
constexpr std::uint32_t kHeaderTextFlags = pm::DT_WORDBREAK | pm::DT_EXPANDTABS | pm::DT_NOPREFIX;

struct ScreenTypeRow
{
    int type;
    const char *name;
    const char *helpTopic;
};

// GetScreenTypeName and GetHelpTopic both read this table through findScreenType, so a new screen
// type needs one row here. The base class's type -1 has none and gets the fallbacks.
constexpr ScreenTypeRow kScreenTypes[] = {
    {100, "Static Text", "STATIC_TEXT_PROPERTIES"},
    {105, "Scrolling Text", "SCROLLING_TEXT_PROPERTIES"},
    {110, "Select Install Folder", "SELECT_INSTALL_FOLDER_PROPERTIES"},
    {115, "Select Shortcut Folder", "SELECT_SHORTCUT_FOLDER_PROPERTIES"},
    {120, "Edit Fields", "EDIT_FIELD_SCREEN_PROPERTIES"},
    {125, "License Agreement", "LICENSE_AGREEMENT_PROPERTIES"},
    {130, "Progress Bars", "PROGRESS_BARS_PROPERTIES"},
    {135, "Radio Buttons", "RADIO_BUTTONS_SCREEN_PROPERTIES"},
    {140, "Combo Boxes", "COMBO_BOXES_SCREEN_PROPERTIES"},
    {145, "Select Packages", "SELECT_PACKAGES_SCREEN_PROPERTIES"},
    {150, "Check Boxes", "CHECK_BOXES_SCREEN_PROPERTIES"},
    {155, "Scrolling Text Progress", "SCROLLING_TEXT_PROGRESS_PROPERTIES"},
    {160, "List Box", "LIST_BOX_SCREEN_PROPERTIES"},
    {165, "Buttons", "BUTTONS_SCREEN_PROPERTIES"},
    {170, "Custom", "CUSTOM_SCREEN_PROPERTIES"},
    {175, "Custom Progress", "CUSTOM_PROGRESS_SCREEN_PROPERTIES"},
};

const ScreenTypeRow *findScreenType(int type)
{
    for (const ScreenTypeRow &row : kScreenTypes) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

// A style colour when the style has its own colours, else the fallback.
pm::Colour styleColour(const CStyleData &style, int index, pm::Colour fallback)
{
    // One switch covers the whole palette: with m_CstClrs off, every index yields its fallback.
    // The index is not range-checked here, so callers pass the CStyleData colour constants.
    return style.m_CstClrs ? style.m_colors[static_cast<std::size_t>(index)] : fallback;
}

// A dark line over a light one, across the whole width of `rect`.
void drawSeparator(pm::ScreenCanvas &dc, const CStyleData &style, const pm::Rect &rect,
                   int darkY, int lightY)
{
    // The system colours stand in when the style has no colours of its own, so the line then
    // follows the desktop's settings.
    const pm::Colour dark =
        styleColour(style, CStyleData::C3DSH, pm::GetSysColor(pm::COLOR_BTNSHADOW));
    const pm::Colour light =
        styleColour(style, CStyleData::C3DHLT, pm::GetSysColor(pm::COLOR_BTNHIGHLIGHT));
    dc.Line({rect.left, darkY}, {rect.right, darkY}, dark);
    dc.Line({rect.left, lightY}, {rect.right, lightY}, light);
}

// An image object can exist without pixel data, before preparation or after FreeImages, so both
// conditions are needed before drawing.
bool holdsImage(const std::unique_ptr<CISImageEx> &image)
{
    return image && image->IsLoaded();
}

// The converted files of an earlier preview go first; what else the folder
// holds stays.
void clearPreviewFolder(pm::PrivateFolder &folder)
{
    // Only the two extensions listed here are removed, so a converter that wrote another format
    // would leave its files behind.
    folder.removeFiles([](std::string_view name) {
        return MatchWildcard(name, "*.jpg") || MatchWildcard(name, "*.bmp");
    });
}

// Resolves the image name through the theme, converts it and loads the result;
// an image that cannot be had stays empty.
void prepareImage(CBuildTimeImageConverter &converter, const CPMRScreenBase &screen,
                  const std::string &name, int kind, CISImageEx *image)
{
    if (name.empty() || !image)
        return;
    // The screen's own theme override takes part in the lookup, which is why changing it frees the
    // images.
    const std::string source =
        pm::screenProjectServices().GetThemeFilePath(name, screen.GetOverrideProjTheme());
    std::string converted;
    // On a failed conversion the function leaves the image as it was, which is empty because
    // PreparePreviewData frees all three images first.
    if (!converter.ConvertImage(source, converted, kind, screen.GetStyle().m_ScreenW,
                                screen.GetStyle().m_ScreenH))
        return;
    // The converter names the file it wrote as this machine's path.
    if (image->LoadFile(pm::HostPath::fromNative(converted), CISImageEx::kFormatAuto, 0)
        != CISImageEx::ResultOk)
        image->Release();
}

} // namespace

std::string CPMRScreenBase::GetScreenTypeName() const
{
    const ScreenTypeRow *row = findScreenType(m_Type);
    return row ? row->name : "Unknown Screen";
}

std::string CPMRScreenBase::GetHelpTopic() const
{
    const ScreenTypeRow *row = findScreenType(m_Type);
    return row ? row->helpTopic : "";
}

// Stores the parent and works out rectangles, control area and fonts; control windows come from
// CreateControlWindows. Without a live parent window it changes nothing. It must run before
// DrawBackground, which reads these rectangles and fonts.
void CPMRScreenBase::CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                                  std::uint32_t)
{
    if (!parent || !parent->IsWindow())
        return;
    m_ParentWindow = parent;
    m_FocusWindow = nullptr;
    // Design mode takes the caller's rectangle as it is; otherwise the parent's client area is the
    // starting point.
    m_ScreenRect = designMode ? rect : parent->GetClientRect();
    // The result is dropped because the call matters for what it does to m_ScreenRect, which is
    // copied into s below.
    if (!designMode)
        GetScreenRect();
    // Both fonts are dropped first, so the hasFont tests below tell whether a new font was made
    // and not whether an old one remained.
    m_HeadingFont.DeleteObject();
    m_SubHeadingFont.DeleteObject();

    const pm::Rect s = m_ScreenRect;
    // For a screen from 0,0 to 500,400 the footer runs from y 350 to 400. A top banner then takes
    // y 0 to 63 and the body 64 to 349, leaving one row free on each side of the body.
    m_FooterRect = {s.left, s.bottom - kFooterHeight, s.right, s.bottom};
    const CStyleControlAreaOffsets *margins = nullptr;
    switch (m_BannerStyle) {
    case kBannerTop:
        m_BannerRect = {s.left, s.top, s.right, s.top + kTopBannerHeight};
        m_BodyRect = {s.left, s.top + kTopBannerHeight + 1, s.right, s.bottom - kBodyBottomGap};
        margins = &m_Style.GetControlAreaOffsets(kBannerTop);
        break;
    case kBannerSide:
        // On the same 500 by 400 screen the side banner covers x 0 to 167 and y 0 to 350, and the
        // body starts at x 168. Here the body reaches down to the footer without a gap.
        m_BannerRect = {s.left, s.top, s.left + kSideBannerWidth, s.bottom - kFooterHeight};
        m_BodyRect = {s.left + kSideBannerWidth + 1, s.top, s.right, s.bottom - kFooterHeight};
        margins = &m_Style.GetControlAreaOffsets(kBannerSide);
        break;
    case kBannerNone:
        // Without a banner this rectangle spans the whole screen, but DrawBackground paints a
        // banner only for the side and top styles.
        m_BannerRect = s;
        m_BodyRect = {s.left, s.top, s.right, s.bottom - kBodyBottomGap};
        margins = &m_Style.GetControlAreaOffsets(kBannerNone);
        break;
    default:
        // An unknown banner style keeps the previous layout.
        break;
    }
    // The margins count inwards from each edge of the body: a left margin of 20 on a body starting
    // at x 168 puts the control area at x 188. With an unknown banner style the pointer is null
    // and the earlier area stays.
    if (margins) {
        m_ControlArea = {m_BodyRect.left + margins->m_L, m_BodyRect.top + margins->m_T,
                         m_BodyRect.right - margins->m_R, m_BodyRect.bottom - margins->m_B};
    }

    if (m_Style.m_CstFnts)
        m_HeadingFont.CreateFromFont(m_Style.GetFont(CStyleData::HeadingFont), kFontQuality);
    // Covers both a style without its own fonts and a style font that could not be created, so the
    // heading falls back to the default GUI font in bold.
    if (!m_HeadingFont.hasFont()) {
        pm::LogFont bold = pm::DefaultGuiFont();
        bold.weight = kBoldWeight;
        m_HeadingFont.CreateFontIndirect(bold);
    }
    if (m_Style.m_CstFnts)
        m_SubHeadingFont.CreateFromFont(m_Style.GetFont(CStyleData::SubHeadingFont),
                                        kFontQuality);
    if (!m_SubHeadingFont.hasFont())
        m_SubHeadingFont.CreateFontIndirect(pm::DefaultGuiFont());
    // Unlike the two banner fonts this one does not depend on the style, so it is made once and
    // kept when the screen is created again.
    if (!m_DefaultFont.hasFont())
        m_DefaultFont.CreateFontIndirect(pm::DefaultGuiFont());

    for (const auto &control : m_Controls)
        control->SetDesignMode(designMode);
}

// The heading and sub-heading of the top banner, in the banner's text colour.
static void drawHeaderTexts(const CPMRScreenBase &screen, pm::ScreenCanvas &dc,
                            const pm::Rect &banner)
{
    const CStyleData &style = screen.GetStyle();
    const int x0 = banner.left + style.m_TBTXTX;
    const int y0 = banner.top + style.m_TBTXTY;
    // The previous font, colour and background mode are kept and put back at the end, because the
    // footer and the controls are drawn on the same canvas afterwards.
    const pm::LogFont oldFont = dc.SelectFont(screen.m_HeadingFont.logFont());
    const pm::Colour oldColour = dc.SetTextColor(styleColour(style, CStyleData::TBTXT, kBlack));
    const int oldMode = dc.SetBkMode(pm::TRANSPARENT);

    const std::string heading =
        screen.ExpandDesignVariables(screen.m_LanguageManager.GetMessage("IDS_HEADER_TEXT"));
    // The starting height is one line of the heading font; the measuring call below replaces it
    // with the height of the wrapped text.
    pm::Rect headingRect{x0, y0, banner.right,
                         y0 + dc.Metrics().lineHeight(screen.m_HeadingFont.logFont())};
    // DT_CALCRECT only measures: it adjusts headingRect to the text and draws nothing.
    dc.DrawText(heading, headingRect, kHeaderTextFlags | pm::DT_CALCRECT);
    // Two rows stay free at the bottom because the separator is drawn there. A heading too tall
    // for the banner is cut at that limit.
    headingRect.bottom = std::min(headingRect.bottom, banner.bottom - 2);
    // Measuring may also have changed the right edge, so the full width is restored before the
    // real drawing.
    headingRect.right = banner.right;
    dc.DrawText(heading, headingRect, kHeaderTextFlags);

    dc.SelectFont(screen.m_SubHeadingFont.logFont());
    const std::string subHeading =
        screen.ExpandDesignVariables(screen.m_LanguageManager.GetMessage("IDS_SUBHEADER_TEXT"));
    // The sub-heading follows the heading's measured end, so a wrapped heading pushes it down. In
    // a banner from y 0 to 63, a heading ending at 23 gives it y 28 to 61.
    pm::Rect subRect{x0 + 5, headingRect.bottom + 5, banner.right, banner.bottom - 2};
    dc.DrawText(subHeading, subRect, kHeaderTextFlags);

    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

void CPMRScreenBase::DrawBackground(pm::ScreenWindow *window, pm::ScreenCanvas &dc,
                                    pm::Point origin)
{
    const pm::Colour buttonFace = pm::GetSysColor(pm::COLOR_BTNFACE);
    // The stored rectangles stay in the screen's own coordinates; only these copies are shifted by
    // origin, so the same layout can be drawn at different places.
    const pm::Rect screen = m_ScreenRect.offsetBy(origin);
    const pm::Rect banner = m_BannerRect.offsetBy(origin);
    const pm::Rect footer = m_FooterRect.offsetBy(origin);

    // Painting goes from back to front: body colour, body image, banner, footer, separators,
    // controls. The colour comes first so that a missing or smaller image still leaves a filled
    // background.
    dc.FillSolidRect(screen, styleColour(m_Style, CStyleData::BDYBG, buttonFace));
    if (holdsImage(m_BodyImage))
        m_BodyImage->Draw(dc, screen.topLeft());
    if (m_BannerStyle == kBannerSide && holdsImage(m_SideBannerImage))
        m_SideBannerImage->Draw(dc, banner.topLeft());
    if (m_BannerStyle == kBannerTop) {
        dc.FillSolidRect(banner, styleColour(m_Style, CStyleData::TBBG, kWhite));
        // The top banner's image is right-aligned.
        if (holdsImage(m_TopBannerImage))
            m_TopBannerImage->Draw(dc, {banner.right - m_TopBannerImage->Width(), banner.top});
        // The two lines take the banner's last two rows, y 61 and 62 for a banner ending at 63.
        if (m_Style.m_HDSEP)
            drawSeparator(dc, m_Style, banner, banner.bottom - 2, banner.bottom - 1);
        drawHeaderTexts(*this, dc, banner);
    }
    // A body image filling the screen shows through the footer.
    if (!m_Style.m_BDFILL)
        dc.FillSolidRect(footer, styleColour(m_Style, CStyleData::FTBG, buttonFace));
    // Drawn after the footer fill, which would otherwise cover the lines.
    if (m_Style.m_FTSEP)
        drawSeparator(dc, m_Style, footer, footer.top + 1, footer.top + 2);

    // The sort reorders m_Controls itself and is then skipped until the flag is set again, so code
    // that adds a control or changes a TabOrder must set it. Pointers to the controls stay valid,
    // but positions in the list do not.
    if (m_ControlsNeedSorting) {
        m_ControlsNeedSorting = 0;
        // Equal tab orders keep their order.
        std::stable_sort(m_Controls.begin(), m_Controls.end(), [](const auto &a, const auto &b) {
            return a->m_TabOrder < b->m_TabOrder;
        });
    }
    // Controls are drawn in ascending tab order, so where two overlap the one with the higher
    // TabOrder ends up on top.
    for (const auto &control : m_Controls)
        control->Draw(window, dc, origin);
}

// The image objects themselves are kept, since PreparePreviewData loads new pixels into them and
// does not create any.
void CPMRScreenBase::FreeImages()
{
    m_ImagesPrepared = 0;
    for (const auto *image : {&m_TopBannerImage, &m_SideBannerImage, &m_BodyImage}) {
        if (*image)
            (*image)->Release();
    }
}

void CPMRScreenBase::PreparePreviewData()
{
    // Freeing first means that a failure further down leaves empty images and not those of an
    // earlier style.
    FreeImages();
    pm::PrivateFolder folder;
    std::string notice;
    const pm::Status taken =
        pm::takePreviewFolder(pm::screenProjectServices().TempFilesFolder(), folder, &notice);
    // The notice is passed on before the status is looked at, so the user gets it whether or not
    // the folder could be taken.
    if (!notice.empty())
        pm::screenProjectServices().TellPreviewFolder(notice);
    if (taken.ok()) {
        clearPreviewFolder(folder);
        std::unique_ptr<CBuildTimeImageConverter> converter =
            pm::screenProjectServices().CreateImageConverter();
        // A service that supplies no converter leaves the images empty, and the screen is drawn
        // with its colours alone.
        if (converter) {
            // The output folder must be set before the first prepareImage call, as the converter
            // writes its files there.
            converter->m_OutputFolder = folder.path().native();
            // Only the banner of the current style is converted; SetBannerStyle frees the images
            // so that the other one is prepared when the style changes.
            if (m_BannerStyle == kBannerTop)
                prepareImage(*converter, *this, m_Style.m_TBIMG,
                             CBuildTimeImageConverter::KindTopBanner, m_TopBannerImage.get());
            if (m_BannerStyle == kBannerSide)
                prepareImage(*converter, *this, m_Style.m_SBIMG,
                             CBuildTimeImageConverter::KindSideBanner, m_SideBannerImage.get());
            // The body image is prepared for every banner style; m_BDFILL only selects the kind of
            // conversion.
            prepareImage(*converter, *this, m_Style.m_BDIMG,
                         m_Style.m_BDFILL ? CBuildTimeImageConverter::KindBodyFill
                                          : CBuildTimeImageConverter::KindBody,
                         m_BodyImage.get());
        }
    }
    // Prepared until something the images depend on changes (FreeImages).
    m_ImagesPrepared = 1;
}

// Only the images are dropped here; the banner, body and control rectangles keep the old layout
// until CreateScreen runs again.
void CPMRScreenBase::SetBannerStyle(std::int32_t bannerStyle)
{
    if (bannerStyle != m_BannerStyle) {
        m_BannerStyle = bannerStyle;
        FreeImages();
    }
}

void CPMRScreenBase::SetOverrideProjTheme(std::int32_t overrideProjTheme)
{
    if (overrideProjTheme != m_OverrideProjTheme) {
        m_OverrideProjTheme = overrideProjTheme;
        FreeImages();
    }
}

void CPMRScreenBase::SetStyle(const CStyleData &style)
{
    // Setting an equal style keeps the prepared images, while a difference of any kind that the
    // comparison sees frees all three, even if no image name changed.
    if (style != m_Style) {
        m_Style = style;
        FreeImages();
    }
}

void CPMRScreenBase::SetStyleImageName(StyleImage image, std::string_view name)
{
    // A reference picks the field, so the assignment below writes straight into m_Style. Any value
    // other than the two banners selects the body image.
    std::string &field = image == StyleImage::TopBanner    ? m_Style.m_TBIMG
                         : image == StyleImage::SideBanner ? m_Style.m_SBIMG
                                                           : m_Style.m_BDIMG;
    if (field != name) {
        field = std::string(name);
        FreeImages();
    }
}
