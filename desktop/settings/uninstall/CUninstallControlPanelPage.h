#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <cstdint>
#include <string>

class CIconIndexField;
class CPMREdit;
class CUninstallData;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

namespace pm {
class PropertyGrid;
}

// The Control Panel page of the Uninstall Settings sheet: the entry in the
// list of installed programs (description, key, icon) and its thirteen
// support texts in a property grid. Written back on OK.
class CUninstallControlPanelPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page, for the sheet it is added to.
    static constexpr const char *kHelpKey = "UNINSTALL_CONTROL_PANEL";

    explicit CUninstallControlPanelPage(CUninstallData &data, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void UpdateControls();
    // Picks the icon file among the project's files.
    void BrowseIcon();

    // The support texts' captions, in the grid's order.
    static const std::array<const char *, 13> &SupportCaptions();

    QCheckBox *CreateEntryCheck() const { return m_createEntry; }
    CPMREdit *DescriptionEdit() const { return m_description; }
    CPMREdit *KeyEdit() const { return m_key; }
    QRadioButton *IconButton(int custom) const { return m_icon[custom]; }
    CPMREdit *IconFileEdit() const { return m_iconFile; }
    QToolButton *BrowseButton() const { return m_browse; }
    CIconIndexField *IconIndexField() const { return m_iconIndex; }
    pm::PropertyGrid *Grid() const { return m_grid; }

private:
    void loadControls();
    // False when the icon index is not a whole number.
    bool readControls();

    CUninstallData &m_data;
    bool m_createEntryValue;
    std::string m_descriptionValue, m_keyValue, m_iconFileValue;
    int m_customIconValue;
    int m_iconIndexValue;
    std::array<std::string, 13> m_support;

    QCheckBox *m_createEntry;
    QLabel *m_descriptionLabel;
    CPMREdit *m_description;
    QLabel *m_keyLabel;
    CPMREdit *m_key;
    QLabel *m_iconLabel;
    std::array<QRadioButton *, 2> m_icon{};
    QLabel *m_iconFileLabel;
    CPMREdit *m_iconFile;
    QToolButton *m_browse;
    QLabel *m_iconIndexLabel;
    CIconIndexField *m_iconIndex;
    QGroupBox *m_supportGroup;
    pm::PropertyGrid *m_grid;
};
