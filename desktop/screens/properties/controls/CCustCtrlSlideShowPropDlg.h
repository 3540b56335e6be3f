#pragma once

#include "desktop/screens/properties/core/controls/BillboardSettings.h"

#include <QDialog>

class CBWColorButton;
class CPMRCtrlSlideShow;
class CPMRScreenBase;
class CSlideImageListCtrl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QSpinBox;

// The billboard's property dialog: its image files (the slide list), its
// background and border, its interval and how it shows its pictures. The
// dialog keeps its own values; ApplyToControl writes them into the billboard
// after OK, and nothing before.
class CCustCtrlSlideShowPropDlg : public QDialog
{
    Q_OBJECT

public:
    CCustCtrlSlideShowPropDlg(CPMRCtrlSlideShow &control, CPMRScreenBase &screen,
                              QWidget *parent = nullptr);

    void ApplyToControl(CPMRCtrlSlideShow &control);
    // Takes the dialog's values from its controls.
    void UpdateData();
    const pm::BillboardValues &Values() const { return m_values; }

    // Add folder: a folder picked, the recursion question, its image files.
    void OnAddFolder();
    // Enabling after every list command.
    void UpdateButtonStates();
    void UpdateColorButtons();
    void UpdateNoEnlarge();

    CSlideImageListCtrl *ImageList() const { return m_list; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *AddFolderButton() const { return m_addFolder; }
    QPushButton *ChangeButton() const { return m_change; }
    QPushButton *DeleteButton() const { return m_delete; }
    QPushButton *MoveUpButton() const { return m_moveUp; }
    QPushButton *MoveDownButton() const { return m_moveDown; }
    QButtonGroup *Background() const { return m_background; }
    QButtonGroup *Border() const { return m_border; }
    CBWColorButton *BackColorButton() const { return m_backColor; }
    CBWColorButton *BorderColorButton() const { return m_borderColor; }
    QSpinBox *Interval() const { return m_interval; }
    QCheckBox *AutoStart() const { return m_autoStart; }
    QCheckBox *Loop() const { return m_loop; }
    QCheckBox *Shuffle() const { return m_shuffle; }
    QCheckBox *ShowTransitions() const { return m_transitions; }
    QCheckBox *NoEnlarge() const { return m_noEnlarge; }
    QComboBox *ResizeMode() const { return m_resizeMode; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

    void accept() override;

private:
    void build();
    void runListCommand(bool (CSlideImageListCtrl::*command)());

    pm::BillboardValues m_values;
    CSlideImageListCtrl *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_addFolder = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_moveDown = nullptr;
    QButtonGroup *m_background = nullptr;
    QButtonGroup *m_border = nullptr;
    CBWColorButton *m_backColor = nullptr;
    CBWColorButton *m_borderColor = nullptr;
    QSpinBox *m_interval = nullptr;
    QCheckBox *m_autoStart = nullptr;
    QCheckBox *m_loop = nullptr;
    QCheckBox *m_shuffle = nullptr;
    QCheckBox *m_transitions = nullptr;
    QCheckBox *m_noEnlarge = nullptr;
    QComboBox *m_resizeMode = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
