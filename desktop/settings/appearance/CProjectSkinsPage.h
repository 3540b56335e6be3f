#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"
#include "platform/Paths.h"

#include <functional>
#include <string>
#include <string_view>

class CProjectData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The Skin page, the last of the Project Settings sheet: whether the built
// setup gives its windows a skin, the skin file ("*.cjstyles" or
// "*.msstyles") and which of the file's styles it uses (empty: the file's
// default). On OK the three values go into the project through SetSkin.
class CProjectSkinsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page, for the sheet it is added to.
    static constexpr const char *kHelpKey = "PROJECT_SETTINGS_SKIN";

    explicit CProjectSkinsPage(CProjectData &data, QWidget *parent = nullptr);

    struct SkinSettings
    {
        int use = 0;
        std::string file;
        std::string subStyle;
    };
    SkinSettings GetSkinSettings() const { return {m_use ? 1 : 0, m_file, m_subStyle}; }

    // Where the skin file the project names lies on this machine (the
    // project's paths start at its folder); none: the name as it stands.
    void SetFileLocator(std::function<pm::HostPath(std::string_view)> locate)
    {
        m_locate = std::move(locate);
    }

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // Refills the style list from the skin file and selects the first style
    // that begins with `select` (case ignored); none: the empty entry and an
    // empty style.
    void FillSubStyles(const std::string &select);
    // The file dialog for a skin file, in the folder of the last one chosen.
    void OnBrowseSkin();

    QCheckBox *UseCheck() const { return m_useCheck; }
    QLineEdit *FileEdit() const { return m_fileEdit; }
    QToolButton *BrowseButton() const { return m_browse; }
    QComboBox *SubStyleList() const { return m_subStyles; }

private:
    void loadControls();
    void readControls();
    void updateStates();

    CProjectData &m_data;
    bool m_use;
    std::string m_file;
    std::string m_subStyle;
    std::function<pm::HostPath(std::string_view)> m_locate;

    QCheckBox *m_useCheck;
    QLabel *m_fileLabel;
    QLineEdit *m_fileEdit;
    QToolButton *m_browse;
    QLabel *m_subStyleLabel;
    QComboBox *m_subStyles;
};
