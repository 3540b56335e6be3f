#pragma once

#include "desktop/common/controls/LanguageChoice.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class CPMRScreenBase;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The Attributes page of a screen with Next, Back, Cancel and Help buttons:
// the screen ID, the window title, the banner (top, side, none) with the top
// banner's header and subheader, and each navigation button's text, enabled
// and visible states. The texts are those of the language the selector
// shows: they are stored into that language before another is shown (by
// mouse or keyboard), and a text is only ever stored under its own language.
// The page writes into the screen when it is left (another tab, OK,
// Preview); it refuses an empty screen ID and an ID another screen of the
// phase has.
class CScreenPropsAttributesNavBtns : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The texts of the page, in the order they are exchanged.
    enum Text { WindowTitle, Next, Back, Cancel, Help, Header, Subheader, TextCount };
    // The navigation buttons, by control id 100 to 103.
    static constexpr int kButtonCount = 4;

    // `screenNames`: the IDs of the screens of the phase (the screen's own
    // among them); empty switches the duplicate check off.
    CScreenPropsAttributesNavBtns(LanguageChoice languages, CPMRScreenBase &screen,
                                  std::vector<std::string> screenNames,
                                  QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    QLineEdit *ScreenIdEdit() const { return m_id; }
    // Null for a text the page does not have.
    QLineEdit *TextEdit(Text text) const { return m_texts[text]; }
    QRadioButton *BannerRadio(int choice) const;
    // For buttons 0 (Next) to 3 (Help); null when the page has none.
    QCheckBox *EnabledCheck(int button) const { return m_enabled[button]; }
    QCheckBox *VisibleCheck(int button) const { return m_visible[button]; }
    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }

    // Writes the page into the screen without its checks (texts under the
    // selected language).
    void SaveToScreen();

protected:
    // The progress screens' page: Cancel only.
    CScreenPropsAttributesNavBtns(LanguageChoice languages, CPMRScreenBase &screen,
                                  std::vector<std::string> screenNames, bool progress,
                                  QWidget *parent);

private:
    void build();
    void loadFromScreen();
    void saveTexts(const CPMRLanguageMap *language);
    void loadTexts(const CPMRLanguageMap *language);
    void updateBannerControls();
    int bannerChoice() const;

    LanguageChoice m_languages;
    CPMRScreenBase &m_screen;
    std::vector<std::string> m_screenNames;
    bool m_bProgress;
    std::string m_strInitialId;
    bool m_bLoadedOnce = false;

    QLineEdit *m_id = nullptr;
    std::array<QLineEdit *, TextCount> m_texts{};
    std::array<QRadioButton *, 3> m_banner{};
    QLabel *m_headerLabel = nullptr;
    QLabel *m_subheaderLabel = nullptr;
    std::array<QCheckBox *, kButtonCount> m_enabled{};
    std::array<QCheckBox *, kButtonCount> m_visible{};
    CLanguageSelectorComboBox *m_language = nullptr;
};
