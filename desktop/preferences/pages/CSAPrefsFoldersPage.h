#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

#include <functional>

class CBWEditListBox;
class QLineEdit;

// "Folders": the scratch, output, preferences and projects folders, and the
// further theme folders (kept as one text separated by ";").
class CSAPrefsFoldersPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    // Chooses a folder from the current one; "" when cancelled.
    using FolderChooser = std::function<QString(const QString &current)>;

    explicit CSAPrefsFoldersPage(pm::PreferencePageValues &values, QWidget *parent = nullptr);
    bool SaveControls() override;
    // The theme folders back into their one text.
    void OnOK() override;
    void SetFolderChooser(FolderChooser chooser);
    CBWEditListBox *ThemeFolders() const { return m_themes; }

protected:
    void OnInitDialog() override;

private:
    FolderChooser m_choose;
    QLineEdit *m_temp = nullptr;
    QLineEdit *m_output = nullptr;
    QLineEdit *m_preferences = nullptr;
    QLineEdit *m_projects = nullptr;
    CBWEditListBox *m_themes = nullptr;
};
