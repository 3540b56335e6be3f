#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pm {
class SettingsProfile;
}

// "Code Signing": the signing settings new build configurations start with:
// whether setups are signed, the kind and path of the signing tool, the
// certificate and private key files, the time-stamp address and further
// arguments. The three files are chosen with file pickers that remember
// their folders under "Directories" of the profile.
class CSAPrefsCodeSigningPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    // Which file a picker chooses.
    enum Picker { SigningTool, Certificate, PrivateKey };
    // Chooses a file: the picker, the folder to start in; "" when cancelled.
    using FileChooser = std::function<QString(Picker picker, const QString &folder)>;

    CSAPrefsCodeSigningPage(pm::PreferencePageValues &values, pm::SettingsProfile &profile,
                            QWidget *parent = nullptr);
    bool SaveControls() override;
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    // A picker's button: the chosen path into its edit, its folder into the profile.
    void OnBrowse(Picker picker);

protected:
    void OnInitDialog() override;

private:
    QLineEdit *editOf(Picker picker) const;

    pm::SettingsProfile &m_profile;
    FileChooser m_choose;
    QCheckBox *m_sign = nullptr;
    QComboBox *m_tool = nullptr;
    QLineEdit *m_location = nullptr;
    QLineEdit *m_certificate = nullptr;
    QLineEdit *m_key = nullptr;
    QLineEdit *m_timeStamp = nullptr;
    QLineEdit *m_arguments = nullptr;
};
