#pragma once

#include "desktop/screens/properties/core/fixed/FixedPageValues.h"
#include "desktop/common/controls/LanguageChoice.h"
#include "desktop/common/sheets/CBWPropertyPage.h"
#include "platform/Paths.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class CPMRScreenBase;
class QLabel;

// The Settings page of a screen made of fixed controls (Static Text, Select
// Install Folder, Select Shortcut Folder, Progress Bars, Scrolling Text
// Progress, List Box), built from the screen type's table: each field edits
// a text of the screen in the selected language, a switch of one of its
// controls or a field of the screen. The texts shown are stored into their
// language before another is shown, and only there. A switch that other
// fields depend on enables them as it shows, from the start; clicking it
// first writes the page into the screen. The page writes into the screen
// when it is left (another tab, OK, Preview) and reloads from it when shown.
class CScreenPropsFixedPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // What the page takes from the project besides the screen.
    struct ProjectSources
    {
        LanguageChoice languages;
        // The destination folders of the project's files, then the built-in
        // ones: the folder fields offer them as the author types.
        std::function<void(std::vector<std::string> &folders)> destinationFolders;
        // The host path a typed path names: the design-time constants
        // expanded, the project's folder kept as it stands.
        std::function<pm::HostPath(const std::string &path)> resolveTypedPath;
    };

    CScreenPropsFixedPage(ProjectSources project, CPMRScreenBase &screen,
                          const pm::FixedPageTable &table, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    // A field of the page by its id (the edit, check box, radio button or
    // push button); null when the page has none.
    QWidget *Control(int id) const;
    // The label of an edit; null when it has none.
    QLabel *Label(int id) const;
    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }
    const pm::FixedPageTable &Table() const { return m_values.Table(); }

    // Writes the page into the screen (texts under the selected language).
    void SaveToScreen();

protected:
    // A push button of the table was clicked.
    virtual void OnButton(int id) { (void)id; }

    const ProjectSources &Sources() const { return m_project; }
    QString FieldText(int id) const;
    void SetFieldText(int id, const QString &text);
    int FieldSwitch(int id) const;

private:
    void build();
    void loadFromScreen();
    void readFields();
    void showFields();
    void saveTexts(const CPMRLanguageMap *language);
    void loadTexts(const CPMRLanguageMap *language);
    void switchClicked(const pm::FixedBinding &row);
    void updateEnabling();

    ProjectSources m_project;
    CPMRScreenBase &m_screen;
    pm::FixedPageValues m_values;
    bool m_bLoadedOnce = false;
    std::map<int, QWidget *> m_controls;
    std::map<int, QLabel *> m_labels;
    CLanguageSelectorComboBox *m_language = nullptr;
};
