#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

class CSessionVariableManager;
class QPushButton;

namespace pm {
class PropertyGrid;
class PropertyGridItem;
} // namespace pm

// The first page of Project Settings: the project's session variables in a
// property grid under "Product Information", "Folder Defaults" and "Custom",
// each value edited in place straight into its variable, and Add, Remove and
// Rename for the author's own ("custom") variables. The page edits the
// variables it is given directly; the sheet's owner keeps a copy to put back
// when the sheet is cancelled.
class CGenDesignSessionVariablesPg : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page: the sheet shows it for F1 and Help while
    // the page is active (CBWResizePropSheet::AddPage).
    static constexpr char kHelpKey[] = "SESSION_VARIABLES";

    explicit CGenDesignSessionVariablesPg(CSessionVariableManager &variables,
                                          QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    void FillGrid();
    void UpdateButtons();
    void OnAddVariable();
    void OnRemoveVariable();
    void OnRenameVariable();
    // Drops the blanks at both ends of every name and value.
    void TrimVariables();

    pm::PropertyGrid *Grid() const { return m_grid; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *RenameButton() const { return m_rename; }

private:
    void selectVariable(const std::string &name);

    CSessionVariableManager &m_variables;
    pm::PropertyGrid *m_grid;
    pm::PropertyGridItem *m_categories[3] = {};
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_rename;
};
