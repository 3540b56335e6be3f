/*
 * Edits the background window settings on a working copy, m_values, and leaves the real settings
 * alone until OK. loadControls moves the copy into the controls and readControls moves them back;
 * UpdateControlStates reads first and then enables or disables widgets by the rules of
 * backgroundWindowStates. Fonts have no control that holds them: they live only in the copy, and
 * their buttons just show them as text. OnOK reads the controls a last time and writeBack copies
 * this page's fields to the target.
 */
#include "desktop/settings/appearance/CAppearanceBGWindowPage.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/dialogs/CBWFontDialog.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/appearance/CBWColorButton.h"
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"
#include "desktop/settings/core/appearance/BackgroundWindowRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starting colour of the text colour buttons until loadControls sets the stored ones.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Unchanged leaves the widget as an earlier call left it, so the result can depend on what was set
// before.
void setState(QWidget *widget, pm::ControlState state)
{
    if (state != pm::ControlState::Unchanged)
        widget->setEnabled(state == pm::ControlState::Enabled);
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
// buttons are set. With ids 0 to 2, a value of 5 leaves none checked, and checkedId() then gives
// -1.
void setGroupValue(QButtonGroup *group, int value)
{
    // No button stands for a value outside the group's range.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}

} // namespace

// The page keeps a reference to the settings and the pointer to the uninstall switch, so both must
// outlive it. The working copy is taken here; later changes to the settings by others do not
// appear on the page.
CAppearanceBGWindowPage::CAppearanceBGWindowPage(CMainWindowSettings &settings,
                                                 const std::int32_t *createUninstall,
                                                 QWidget *parent)
    : CBWPropertyPage(parent), m_target(settings), m_createUninstall(createUninstall),
      m_values(settings)
{
    setObjectName(QStringLiteral("BackgroundWindowPage"));
    auto *page = new QVBoxLayout(this);
    m_show = new QCheckBox(QStringLiteral("Show background window"), this);
    page->addWidget(m_show);

    auto *top = new QHBoxLayout;
    page->addLayout(top);
    m_styleGroup = new QGroupBox(QStringLiteral("Window Style"), this);
    auto *styleColumn = new QVBoxLayout(m_styleGroup);
    m_styleButtons = new QButtonGroup(this);
    const QString styleNames[3] = {QStringLiteral("Full screen"),
                                   QStringLiteral("Full screen with title bar"),
                                   QStringLiteral("Sizable window")};
    // The index is the button's id and also the stored m_WindowStyle: 0 full screen, 1 with title
    // bar, 2 sizable. Reordering the names would change the meaning of saved settings.
    for (int i = 0; i < 3; ++i) {
        m_style[i] = new QRadioButton(styleNames[i], m_styleGroup);
        m_styleButtons->addButton(m_style[i], i);
        styleColumn->addWidget(m_style[i]);
    }
    styleColumn->addStretch(1);
    top->addWidget(m_styleGroup);

    m_appearanceGroup = new QGroupBox(QStringLiteral("Background"), this);
    auto *background = new QGridLayout(m_appearanceGroup);
    m_appearanceButtons = new QButtonGroup(this);
    const QString appearanceNames[3] = {QStringLiteral("Solid color"),
                                        QStringLiteral("Gradient"), QStringLiteral("Image")};
    // Here too the index is the stored value: 0 solid colour, 1 gradient, 2 image. It is also the
    // grid row, which puts each choice beside its picker in column 1.
    for (int i = 0; i < 3; ++i) {
        m_appearance[i] = new QRadioButton(appearanceNames[i], m_appearanceGroup);
        m_appearanceButtons->addButton(m_appearance[i], i);
        background->addWidget(m_appearance[i], i, 0);
    }
    // The colours given here only last until loadControls replaces them with the stored ones.
    m_solid = new CBWColorButton(0x808000, m_appearanceGroup);
    m_solid->setToolTip(QStringLiteral("Select solid color"));
    m_gradientTop = new CBWColorButton(0xB67159, m_appearanceGroup);
    m_gradientTop->setToolTip(QStringLiteral("Select top gradient color"));
    m_gradientBottom = new CBWColorButton(0xE3C2B4, m_appearanceGroup);
    m_gradientBottom->setToolTip(QStringLiteral("Select bottom gradient color"));
    background->addWidget(m_solid, 0, 1);
    auto *gradient = new QHBoxLayout;
    gradient->addWidget(m_gradientTop);
    gradient->addWidget(m_gradientBottom);
    gradient->addStretch(1);
    background->addLayout(gradient, 1, 1);
    auto *imageRow = new QHBoxLayout;
    m_image = new QLineEdit(m_appearanceGroup);
    m_browse = new QToolButton(m_appearanceGroup);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse for image file"));
    imageRow->addWidget(m_image, 1);
    imageRow->addWidget(m_browse);
    background->addLayout(imageRow, 2, 1);
    background->setColumnStretch(1, 1);
    top->addWidget(m_appearanceGroup, 1);

    m_textGroup = new QGroupBox(QStringLiteral("Text"), this);
    auto *texts = new QGridLayout(m_textGroup);
    const QString lineNames[3] = {QStringLiteral("Headline:"), QStringLiteral("Subheading:"),
                                  QStringLiteral("Footer:")};
    const QString fontTips[3] = {QStringLiteral("Choose headline font"),
                                 QStringLiteral("Choose subheading font"),
                                 QStringLiteral("Choose footer font")};
    for (int line = 0; line < 3; ++line) {
        TextLine &t = m_lines[line];
        const int row = line * 2;
        auto *label = new QLabel(lineNames[line], m_textGroup);
        // Kept so that UpdateControlStates can grey the label together with its text.
        m_lineLabels[line] = label;
        t.edit = new QLineEdit(m_textGroup);
        label->setBuddy(t.edit);
        t.font = new QToolButton(m_textGroup);
        t.font->setToolTip(fontTips[line]);
        // The whole font text stays readable however narrow the page.
        t.font->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        t.colour = new CBWColorButton(kWhite, m_textGroup);
        t.colour->setToolTip(QStringLiteral("Select font color"));
        // The text takes the whole line; its alignment, shadow, font and
        // colour follow below it.
        texts->addWidget(label, row, 0);
        texts->addWidget(t.edit, row, 1, 1, 8);
        texts->addWidget(t.font, row + 1, 7);
        texts->addWidget(t.colour, row + 1, 8);
        t.alignGroup = new QButtonGroup(this);
        const QString alignNames[3] = {QStringLiteral("Left"), QStringLiteral("Center"),
                                       QStringLiteral("Right")};
        for (int a = 0; a < 3; ++a) {
            t.align[a] = new QRadioButton(alignNames[a], m_textGroup);
            t.alignGroup->addButton(t.align[a], a);
            texts->addWidget(t.align[a], row + 1, 1 + a);
        }
        t.shadow = new QCheckBox(QStringLiteral("Shadow"), m_textGroup);
        t.shadowColour = new CBWColorButton(0, m_textGroup);
        t.shadowColour->setToolTip(QStringLiteral("Select shadow color"));
        texts->addWidget(t.shadow, row + 1, 4);
        texts->addWidget(t.shadowColour, row + 1, 5);
        // The line number is captured by value, so each button opens the font of its own text.
        connect(t.font, &QToolButton::clicked, this, [this, line] { ChooseFont(line); });
        connect(t.shadow, &QCheckBox::clicked, this,
                &CAppearanceBGWindowPage::UpdateControlStates);
    }
    // Column 6 holds no widget; stretching it pushes the font and colour buttons to the right
    // edge.
    texts->setColumnStretch(6, 1);
    page->addWidget(m_textGroup);
    page->addStretch(1);

    // These connections use clicked, which setChecked does not emit. With toggled, loadControls
    // would trigger UpdateControlStates halfway through, and its readControls would overwrite
    // m_values with controls not yet filled.
    connect(m_show, &QCheckBox::clicked, this, &CAppearanceBGWindowPage::UpdateControlStates);
    for (QRadioButton *button : m_appearance)
        connect(button, &QRadioButton::clicked, this,
                &CAppearanceBGWindowPage::UpdateControlStates);
    connect(m_browse, &QToolButton::clicked, this, &CAppearanceBGWindowPage::BrowseImage);
    // The font buttons show their fonts from the start, so the page is laid
    // out with their texts.
    showFontTexts();
}

// Without a pointer the page does not depend on the uninstaller and is available. Otherwise the
// current value is read at each call, so a change made on another page takes effect at the next
// update.
bool CAppearanceBGWindowPage::available() const
{
    return m_createUninstall == nullptr || *m_createUninstall != 0;
}

CBWFont &CAppearanceBGWindowPage::fontOf(int line)
{
    return line == 0 ? m_values.m_HeadingFont
                     : line == 1 ? m_values.m_SubHeadingFont : m_values.m_FooterFont;
}

void CAppearanceBGWindowPage::OnInitDialog()
{
    // The controls must be filled first, since UpdateControlStates starts by reading them back.
    // The other way round, empty controls could replace the stored values.
    loadControls();
    UpdateControlStates();
}

void CAppearanceBGWindowPage::OnSetActive()
{
    // The uninstaller may have been switched on or off on another page.
    UpdateControlStates();
}

// Nothing is checked, so the page can always be left. The values go only as far as the working
// copy.
bool CAppearanceBGWindowPage::OnKillActive()
{
    readControls();
    return true;
}

// The only place where the target settings change. On a page that was not initialised the read is
// skipped, and the values copied at construction are written.
void CAppearanceBGWindowPage::OnOK()
{
    readControls();
    writeBack();
}

void CAppearanceBGWindowPage::loadControls()
{
    const CMainWindowSettings &v = m_values;
    m_show->setChecked(v.m_ShowBackGroundWindow != 0);
    setGroupValue(m_styleButtons, v.m_WindowStyle);
    setGroupValue(m_appearanceButtons, v.m_WindowAppearance);
    m_solid->SetColor(v.m_SolidBackColor);
    // The back colour belongs to the bottom button and the fore colour to the top one;
    // readControls must keep the same pairing.
    m_gradientBottom->SetColor(v.m_GradientBackColor);
    m_gradientTop->SetColor(v.m_GradientForeColor);
    m_image->setText(pm::toQString(v.m_ImageFile));
    // In these arrays index 0 is the headline, 1 the subheading and 2 the footer, the same order
    // as m_lines and fontOf.
    const std::string *texts[3] = {&v.m_Headline, &v.m_SubHeading, &v.m_Footer};
    const std::uint32_t colours[3] = {v.m_HeadlineTextColor, v.m_SubHeadingTextColor,
                                      v.m_FooterTextColor};
    const std::int32_t aligns[3] = {v.m_HeadlineAlign, v.m_SubHeadingAlign, v.m_FooterAlign};
    const bool shadows[3] = {v.m_Headline3d != 0, v.m_SubHeading3d != 0, v.m_Footer3d != 0};
    const std::uint32_t shadowColours[3] = {v.m_Headline3DColor, v.m_SubHeading3DColor,
                                            v.m_Footer3DColor};
    for (int line = 0; line < 3; ++line) {
        TextLine &t = m_lines[line];
        t.edit->setText(pm::toQString(*texts[line]));
        t.colour->SetColor(colours[line]);
        setGroupValue(t.alignGroup, aligns[line]);
        t.shadow->setChecked(shadows[line]);
        t.shadowColour->SetColor(shadowColours[line]);
    }
    showFontTexts();
}

// The text comes from the fonts in m_values, so this has to run again after each change to one of
// them.
void CAppearanceBGWindowPage::showFontTexts()
{
    for (int line = 0; line < 3; ++line) {
        QToolButton *button = m_lines[line].font;
        button->setText(pm::toQString(pm::fontValueText(fontOf(line))));
    }
}

void CAppearanceBGWindowPage::readControls()
{
    // Before initialisation the controls hold only their constructor defaults. Reading them then
    // would, for example, replace a stored headline with an empty text.
    if (!IsInitialised())
        return;
    CMainWindowSettings &v = m_values;
    v.m_ShowBackGroundWindow = m_show->isChecked() ? 1 : 0;
    // Both ids are -1 when no button of the group is checked, which happens after loading a value
    // outside 0 to 2.
    v.m_WindowStyle = m_styleButtons->checkedId();
    v.m_WindowAppearance = m_appearanceButtons->checkedId();
    v.m_SolidBackColor = m_solid->GetColor();
    v.m_GradientBackColor = m_gradientBottom->GetColor();
    v.m_GradientForeColor = m_gradientTop->GetColor();
    v.m_ImageFile = pm::toUtf8(m_image->text());
    std::string *texts[3] = {&v.m_Headline, &v.m_SubHeading, &v.m_Footer};
    std::uint32_t *colours[3] = {&v.m_HeadlineTextColor, &v.m_SubHeadingTextColor,
                                 &v.m_FooterTextColor};
    std::int32_t *aligns[3] = {&v.m_HeadlineAlign, &v.m_SubHeadingAlign, &v.m_FooterAlign};
    std::uint8_t *shadows[3] = {&v.m_Headline3d, &v.m_SubHeading3d, &v.m_Footer3d};
    std::uint32_t *shadowColours[3] = {&v.m_Headline3DColor, &v.m_SubHeading3DColor,
                                       &v.m_Footer3DColor};
    // Fonts are not read here because ChooseFont already puts them into m_values.
    for (int line = 0; line < 3; ++line) {
        const TextLine &t = m_lines[line];
        *texts[line] = pm::toUtf8(t.edit->text());
        *colours[line] = t.colour->GetColor();
        *aligns[line] = t.alignGroup->checkedId();
        *shadows[line] = t.shadow->isChecked() ? 1 : 0;
        *shadowColours[line] = t.shadowColour->GetColor();
    }
}

// Copied field by field, not as a whole: m_values dates from the page's construction, and a full
// assignment would also put back old values of settings this page does not edit. A setting added
// to the page has to be added here as well as in loadControls and readControls.
void CAppearanceBGWindowPage::writeBack() const
{
    CMainWindowSettings &t = m_target;
    const CMainWindowSettings &v = m_values;
    t.m_ShowBackGroundWindow = v.m_ShowBackGroundWindow;
    t.m_WindowStyle = v.m_WindowStyle;
    t.m_WindowAppearance = v.m_WindowAppearance;
    t.m_SolidBackColor = v.m_SolidBackColor;
    t.m_GradientBackColor = v.m_GradientBackColor;
    t.m_GradientForeColor = v.m_GradientForeColor;
    t.m_ImageFile = v.m_ImageFile;
    t.m_Headline = v.m_Headline;
    t.m_HeadingFont = v.m_HeadingFont;
    t.m_HeadlineTextColor = v.m_HeadlineTextColor;
    t.m_HeadlineAlign = v.m_HeadlineAlign;
    t.m_Headline3d = v.m_Headline3d;
    t.m_Headline3DColor = v.m_Headline3DColor;
    t.m_SubHeading = v.m_SubHeading;
    t.m_SubHeadingFont = v.m_SubHeadingFont;
    t.m_SubHeadingTextColor = v.m_SubHeadingTextColor;
    t.m_SubHeadingAlign = v.m_SubHeadingAlign;
    t.m_SubHeading3d = v.m_SubHeading3d;
    t.m_SubHeading3DColor = v.m_SubHeading3DColor;
    t.m_Footer = v.m_Footer;
    t.m_FooterFont = v.m_FooterFont;
    t.m_FooterTextColor = v.m_FooterTextColor;
    t.m_FooterAlign = v.m_FooterAlign;
    t.m_Footer3d = v.m_Footer3d;
    t.m_Footer3DColor = v.m_Footer3DColor;
}

void CAppearanceBGWindowPage::UpdateControlStates()
{
    // Read first, so that the switches below include the click that led here.
    readControls();
    pm::BackgroundWindowSwitches switches;
    switches.available = available();
    switches.show = m_values.m_ShowBackGroundWindow != 0;
    switches.appearance = m_values.m_WindowAppearance;
    switches.headlineShadow = m_values.m_Headline3d != 0;
    switches.subHeadingShadow = m_values.m_SubHeading3d != 0;
    switches.footerShadow = m_values.m_Footer3d != 0;
    const pm::BackgroundWindowStates states = pm::backgroundWindowStates(switches);

    m_show->setEnabled(states.showBox);
    m_styleGroup->setEnabled(states.styleAndAppearance);
    // The group holds the background pickers too: each is set below.
    m_appearanceGroup->setEnabled(true);
    for (QRadioButton *button : m_appearance)
        button->setEnabled(states.styleAndAppearance);
    // These pickers go through setState because the rules may answer Unchanged for them; the other
    // states are plain yes or no.
    setState(m_solid, states.solidColour);
    setState(m_gradientTop, states.gradientColours);
    setState(m_gradientBottom, states.gradientColours);
    setState(m_image, states.imageFile);
    setState(m_browse, states.imageFile);
    // A disabled group would disable all its children whatever their own setting, so the group
    // stays enabled and the widgets are set one by one.
    m_textGroup->setEnabled(true);
    const bool shadowColours[3] = {states.headlineShadowColour, states.subHeadingShadowColour,
                                   states.footerShadowColour};
    for (int line = 0; line < 3; ++line) {
        TextLine &t = m_lines[line];
        m_lineLabels[line]->setEnabled(states.texts);
        // The shadow colour is missing from this list because it has a state of its own, set below
        // from shadowColours.
        for (QWidget *widget : {static_cast<QWidget *>(t.edit), static_cast<QWidget *>(t.font),
                                static_cast<QWidget *>(t.colour), static_cast<QWidget *>(t.shadow)})
            widget->setEnabled(states.texts);
        for (QRadioButton *button : t.align)
            button->setEnabled(states.texts);
        t.shadowColour->setEnabled(shadowColours[line]);
    }
}

void CAppearanceBGWindowPage::ChooseFont(int line)
{
    readControls();
    // A reference into the working copy: an accepted choice lands there at once and reaches the
    // settings only with OK. After a cancel the font stays as it was.
    CBWFont &font = fontOf(line);
    CBWFontDialog dialog(font);
    // The smoothing flag is handed over separately, in addition to the font given to the
    // constructor.
    dialog.m_bAntiAlias = font.m_antiAlias != 0;
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetFont(font);
    showFontTexts();
}

void CAppearanceBGWindowPage::BrowseImage()
{
    // Needed before the reload below: loadControls refills every control from m_values, so a
    // headline typed since the last read would otherwise be lost.
    readControls();
    const QString path = CImagePreviewFileDlg::BrowseForImage(this);
    if (path.isEmpty())
        return;
    // Qt paths use forward slashes; on Windows "C:/art/back.png" is stored as "C:\art\back.png".
    m_values.m_ImageFile = pm::toUtf8(QDir::toNativeSeparators(path));
    loadControls();
    UpdateControlStates();
}
