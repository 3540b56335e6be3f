#pragma once

#include "project/settings/CMainWindowSettings.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <cstdint>

class CBWColorButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The Background Window page of the Project Settings and Uninstall Settings
// sheets: whether the setup (or the uninstaller) shows a window behind its
// screens, the window's style, its background (solid colour, gradient or
// image) and its headline, subheading and footer with font, colour,
// alignment and optional shadow. The page edits a copy of those values and
// writes them back into `settings` on OK; the settings' other values (icon,
// task bar, always on top) are not the page's.
class CAppearanceBGWindowPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page, for the sheet it is added to.
    static constexpr const char *kHelpKey = "BACKGROUND_WINDOW";

    // In the uninstaller's sheet `createUninstall` is the project's switch
    // (which the sheet's first page changes while the sheet is up): while
    // it is 0 nothing on the page can be edited.
    explicit CAppearanceBGWindowPage(CMainWindowSettings &settings,
                                     const std::int32_t *createUninstall = nullptr,
                                     QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // Reads the controls, then enables what the values allow.
    void UpdateControlStates();
    // Runs the font dialog on the headline (0), subheading (1) or footer (2)
    // font.
    void ChooseFont(int text);
    // Browses for the background image.
    void BrowseImage();

    // The page's copy of the values.
    const CMainWindowSettings &Values() const { return m_values; }
    bool IsUninstallMode() const { return m_createUninstall != nullptr; }

    // The controls, for the sheet's tests.
    QCheckBox *ShowCheck() const { return m_show; }
    QRadioButton *StyleButton(int style) const { return m_style[style]; }
    QRadioButton *AppearanceButton(int appearance) const { return m_appearance[appearance]; }
    CBWColorButton *SolidColorButton() const { return m_solid; }
    CBWColorButton *GradientBottomButton() const { return m_gradientBottom; }
    CBWColorButton *GradientTopButton() const { return m_gradientTop; }
    QLineEdit *ImageEdit() const { return m_image; }
    QToolButton *BrowseButton() const { return m_browse; }
    QGroupBox *TextGroup() const { return m_textGroup; }
    // Text controls by line: 0 headline, 1 subheading, 2 footer.
    QLineEdit *TextEdit(int line) const { return m_lines[line].edit; }
    QToolButton *FontButton(int line) const { return m_lines[line].font; }
    CBWColorButton *TextColorButton(int line) const { return m_lines[line].colour; }
    QRadioButton *AlignButton(int line, int align) const { return m_lines[line].align[align]; }
    QCheckBox *ShadowCheck(int line) const { return m_lines[line].shadow; }
    CBWColorButton *ShadowColorButton(int line) const { return m_lines[line].shadowColour; }

private:
    struct TextLine
    {
        QLineEdit *edit = nullptr;
        QToolButton *font = nullptr;
        CBWColorButton *colour = nullptr;
        QButtonGroup *alignGroup = nullptr;
        std::array<QRadioButton *, 3> align{};
        QCheckBox *shadow = nullptr;
        CBWColorButton *shadowColour = nullptr;
    };

    bool available() const;
    void loadControls();
    void readControls();
    void showFontTexts();
    void writeBack() const;
    CBWFont &fontOf(int line);

    CMainWindowSettings &m_target;
    const std::int32_t *m_createUninstall;
    CMainWindowSettings m_values;

    QCheckBox *m_show;
    QGroupBox *m_styleGroup;
    QButtonGroup *m_styleButtons;
    std::array<QRadioButton *, 3> m_style{};
    QGroupBox *m_appearanceGroup;
    QButtonGroup *m_appearanceButtons;
    std::array<QRadioButton *, 3> m_appearance{};
    CBWColorButton *m_solid;
    CBWColorButton *m_gradientBottom;
    CBWColorButton *m_gradientTop;
    QLineEdit *m_image;
    QToolButton *m_browse;
    QGroupBox *m_textGroup;
    std::array<QWidget *, 3> m_lineLabels{};
    std::array<TextLine, 3> m_lines{};
};
