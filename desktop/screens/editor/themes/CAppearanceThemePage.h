#pragma once

#include "desktop/screens/editor/lists/ScreenPageCallbacks.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <memory>
#include <string>

class CDesignDoc;
class CPMRScreenBase;
class CPMRThemeData;
class CScreenPreviewWindow;
class QComboBox;
class QPushButton;
class QRadioButton;

// The Screens sheet's first page: the project theme among the installed
// themes, previewed on a sample screen (the gallery's "Select Shortcut Folder")
// with a chosen banner style ("Preferences"/"ThemePrevStyle", 0 top, 1 side,
// 2 none); a new theme copied from the chosen one, the chosen theme's style
// edited in the "Theme Properties" sheet (saved at once on its OK), and themes
// removed. Leaving the page makes the chosen theme the project's and applies
// it to every screen; the sheet's Cancel puts the project theme back.
class CAppearanceThemePage : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr char kProfileSection[] = "Preferences";
    static constexpr char kBannerKey[] = "ThemePrevStyle";
    // Where the "Theme Properties" sheet keeps its placement.
    static constexpr char kThemePropertiesPlacement[] = "ThemeProps";

    explicit CAppearanceThemePage(CDesignDoc &document, QWidget *parent = nullptr);
    ~CAppearanceThemePage() override;

    void SetCallbacks(pm::ScreenPageCallbacks callbacks) { m_callbacks = std::move(callbacks); }

    // Set by the sheet to the project theme; follows the list.
    std::string m_strSelectedTheme;
    int m_nBannerChoice = 0;

    void OnInitDialog() override;
    bool OnKillActive() override;

    void FillThemeList();
    void LoadSampleScreen();
    void UpdatePreview();
    void OnSaveThemeAs();
    void OnEditTheme();
    void OnRemoveTheme();

    CPMRThemeData *SelectedTheme() const;
    CPMRScreenBase *SampleScreen() const { return m_sample.get(); }
    QComboBox *ThemeList() const { return m_themes; }
    QRadioButton *BannerRadio(int choice) const { return m_banner[choice]; }
    CScreenPreviewWindow *Preview() const { return m_preview; }
    QPushButton *SaveAsButton() const { return m_saveAs; }
    QPushButton *EditButton() const { return m_edit; }
    QPushButton *RemoveButton() const { return m_remove; }

private:
    void controlsToMembers();
    void membersToControls();

    CDesignDoc &m_doc;
    pm::ScreenPageCallbacks m_callbacks;
    std::unique_ptr<CPMRScreenBase> m_sample;
    CScreenPreviewWindow *m_preview;
    QComboBox *m_themes;
    QRadioButton *m_banner[3];
    QPushButton *m_saveAs;
    QPushButton *m_edit;
    QPushButton *m_remove;
};
