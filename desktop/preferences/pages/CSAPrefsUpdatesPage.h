#pragma once

#include "desktop/preferences/CSAPrefsSubDlg.h"

#include <functional>

class CIntegerEdit;
class QCheckBox;
class QPushButton;

// "Updates": the automatic update check, its days between checks (the arrows
// from 1 to 99) and whether it shows its window; the button opens the
// desktop's Internet connection settings when the program knows them.
class CSAPrefsUpdatesPage : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    CSAPrefsUpdatesPage(pm::PreferencePageValues &values, std::function<void()> internetOptions,
                        QWidget *parent = nullptr);
    bool SaveControls() override;

protected:
    void OnInitDialog() override;

private:
    void applySwitch();

    std::function<void()> m_internetOptions;
    QCheckBox *m_enabled = nullptr;
    CIntegerEdit *m_frequency = nullptr;
    QCheckBox *m_hide = nullptr;
    QPushButton *m_options = nullptr;
    QList<QWidget *> m_switched;
};
