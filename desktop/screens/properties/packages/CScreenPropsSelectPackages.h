#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class CPMRScreenSelectPackages;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace pm {
class PackageTreePanel;
class ProjectContent;
struct ScreenPropertyPages;

// Registers the Select Packages screen's Settings page with the pages of the
// Screen Properties sheet.
void addSelectPackagesSettingsPages(ScreenPropertyPages &pages);
} // namespace pm

// The Settings page of the Select Packages screen: the instructions and the
// total-space text in each language, whether the screen shows descriptions
// and the total size, and the tree of categories and packages the end user
// chooses from, with the project's packages offered beside it. The page
// writes into the screen whenever it is left (another tab, OK, Preview), the
// language selector opens or the total-size box is clicked; texts are stored
// under the language they were shown in. Category numbers are taken and given
// back at once; the sheet's Cancel puts the whole screen back.
class CScreenPropsSelectPackages : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr const char *kInstructionsId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
    static constexpr const char *kSpaceId = "IDS_CTRL_STATICTEXT_SPACEREQUIRED";

    // Without a screen the page loads and stores nothing.
    CScreenPropsSelectPackages(pm::ProjectContent &project, CPMRLanguageMap &currentLanguage,
                               CPMRScreenSelectPackages *screen,
                               QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    QPlainTextEdit *InstructionsEdit() const { return m_instructions; }
    QLineEdit *SpaceEdit() const { return m_space; }
    QCheckBox *DescriptionsCheck() const { return m_descriptions; }
    QCheckBox *TotalSizeCheck() const { return m_totalSize; }
    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }
    pm::PackageTreePanel *Panel() const { return m_panel; }

    // The save exchange: the tree, the flags and the texts into the screen.
    void SaveToScreen();

private:
    void loadFromScreen();
    void loadExchange(const CPMRLanguageMap *language);
    void saveExchange(const CPMRLanguageMap *language);
    void saveTexts(const CPMRLanguageMap *language);
    void loadTexts(const CPMRLanguageMap *language);

    pm::ProjectContent &m_project;
    CPMRLanguageMap &m_currentLanguage;
    CPMRScreenSelectPackages *m_pScreen;

    QPlainTextEdit *m_instructions = nullptr;
    QLineEdit *m_space = nullptr;
    QCheckBox *m_descriptions = nullptr;
    QCheckBox *m_totalSize = nullptr;
    CLanguageSelectorComboBox *m_language = nullptr;
    pm::PackageTreePanel *m_panel = nullptr;
};
