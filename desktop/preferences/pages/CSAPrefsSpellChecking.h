#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

#include <functional>
#include <string>

class CBWEditListBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Spell Checker": the six options of the edit fields' spell checker, the
// custom dictionary and the main dictionaries, which are Hunspell's
// ".aff"/".dic" pairs: those installed on this machine are offered by name.
class CSAPrefsSpellChecking : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    // Chooses a file: the dialog's title and filters; "" when cancelled.
    using FileChooser = std::function<QString(const QString &title, const QStringList &filters)>;

    // `dictionaryFolder`: where the installed dictionaries are looked for.
    CSAPrefsSpellChecking(pm::PreferencePageValues &values, std::string dictionaryFolder,
                          QWidget *parent = nullptr);
    bool SaveControls() override;
    // The main dictionaries of the list into the values.
    void OnOK() override;
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    // Adds the installed dictionary chosen in the drop-down list, once.
    void OnAddInstalled();

protected:
    void OnInitDialog() override;

private:
    std::string m_folder;
    FileChooser m_choose;
    QCheckBox *m_options[6] = {};
    QLineEdit *m_custom = nullptr;
    QComboBox *m_installed = nullptr;
    CBWEditListBox *m_dictionaries = nullptr;
};
