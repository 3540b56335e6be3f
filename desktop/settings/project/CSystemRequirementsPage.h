#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

class CPMRSetupRequirements;
class COSCheckTreeCtrl;
class QButtonGroup;
class QCheckBox;
class QSpinBox;

// The system requirements page of Project Settings: the operating systems
// the setup runs on, the minimum memory, screen and colour depth, whether
// administrator rights are needed, and what the setup does when one is
// missing. It reads the record it is given when first shown and writes it
// back on OK; the operating systems only when the author changed the tree,
// so a condition the tree cannot show stays exactly as it was.
class CSystemRequirementsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page: the sheet shows it for F1 and Help while
    // the page is active (CBWResizePropSheet::AddPage).
    static constexpr char kHelpKey[] = "REQUIREMENTS";

    explicit CSystemRequirementsPage(CPMRSetupRequirements &requirements,
                                     QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    COSCheckTreeCtrl *Tree() const { return m_tree; }
    QSpinBox *MemoryField() const { return m_memory; }
    QSpinBox *WidthField() const { return m_width; }
    QSpinBox *HeightField() const { return m_height; }
    QSpinBox *ColourDepthField() const { return m_depth; }
    QCheckBox *AdminBox() const { return m_admin; }
    QButtonGroup *ActionButtons() const { return m_action; }

private:
    CPMRSetupRequirements &m_requirements;
    COSCheckTreeCtrl *m_tree;
    QSpinBox *m_memory;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QSpinBox *m_depth;
    QCheckBox *m_admin;
    QButtonGroup *m_action;
};
