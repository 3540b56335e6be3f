#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <cstdint>
#include <string>

class CPMREdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The Shortcut page of one file's Properties sheet: the seven places a
// shortcut goes, and the shortcut's description, comment, start-in folder,
// run mode, arguments, hot key and icon.
class CFilePropShortcut : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The seven locations, in the order of the members below.
    enum Location { Desktop, Startup, QuickLaunch, StartMenu, Programs, AppFolder, Custom,
                    LocationCount };

    explicit CFilePropShortcut(QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;

    // Enables the fields by the ticked locations and the icon choice.
    void UpdateControlState();
    // The icon file from the project's files (Insert File Reference).
    void OnBrowseIcon();

    QCheckBox *LocationBox(int location) const { return m_locations[location]; }
    CPMREdit *CustomPathEdit() const { return m_customPath; }
    CPMREdit *DescriptionEdit() const { return m_description; }
    CPMREdit *CommentEdit() const { return m_comment; }
    CPMREdit *StartInEdit() const { return m_startIn; }
    CPMREdit *ArgumentsEdit() const { return m_arguments; }
    QComboBox *RunModeCombo() const { return m_runMode; }
    QKeySequenceEdit *HotKeyEdit() const { return m_hotKey; }
    QRadioButton *DefaultIconRadio() const { return m_defaultIcon; }
    QRadioButton *CustomIconRadio() const { return m_customIcon; }
    CPMREdit *IconFileEdit() const { return m_iconFile; }
    QSpinBox *IconIndexSpin() const { return m_iconIndex; }
    QToolButton *IconBrowseButton() const { return m_iconBrowse; }

    // SCDesk, SCStartup, SCQLaunch, SCStartRoot, SCStartProgs, SCAppFld, SCCust.
    bool m_bLocations[LocationCount] = {};
    std::string m_strCustomPath;
    std::string m_strDescription;
    std::string m_strComment;
    std::string m_strStartIn;
    int m_nRunMode = 0;
    std::string m_strArguments;
    // Virtual key in the low byte, modifiers in the high byte.
    std::uint16_t m_wHotKey = 0;
    int m_nIconStyle = 0; // 0 default, 1 custom
    std::string m_strIconFile;
    std::uint32_t m_nIconIndex = 0;

private:
    void takeFields();
    bool anyLocation() const;

    QCheckBox *m_locations[LocationCount];
    CPMREdit *m_customPath;
    QGroupBox *m_properties;
    CPMREdit *m_description;
    CPMREdit *m_comment;
    CPMREdit *m_startIn;
    QComboBox *m_runMode;
    CPMREdit *m_arguments;
    QKeySequenceEdit *m_hotKey;
    QGroupBox *m_iconGroup;
    QRadioButton *m_defaultIcon;
    QRadioButton *m_customIcon;
    CPMREdit *m_iconFile;
    QToolButton *m_iconBrowse;
    QSpinBox *m_iconIndex;
    QLabel *m_iconFileLabel;
    QLabel *m_iconIndexLabel;
};
