#pragma once

#include "desktop/settings/build/CBuildSettingsPage.h"

#include <string>

class QPushButton;

namespace pm {
class PropertyGrid;
class PropertyGridItem;
}

// The Constants page of Build Settings: the design-time constants of the
// configuration on show, one grid row each under "Constants", its value typed
// in the grid. Add, Remove and Rename act on every configuration at once, so
// that all of them keep the same constants; the values typed so far are
// stored first, and a name a constant has already is refused.
class CBuildSettingsDTConstants : public CBuildSettingsPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "CONSTANTS";

    explicit CBuildSettingsDTConstants(BuildSettingsShared &shared, QWidget *parent = nullptr);

    void OnAddConstant();
    void OnRemoveConstant();
    void OnRenameConstant();

    pm::PropertyGrid *Grid() const { return m_grid; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *RenameButton() const { return m_rename; }
    // The row of that constant; null when the grid has none.
    pm::PropertyGridItem *FindConstant(const std::string &name) const;

protected:
    void LoadPage(const CBuildConfig &config) override;
    void StorePage(CBuildConfig &config) override;
    void UpdateControls() override;

private:
    void reload(const std::string &select = {});
    // The selected constant's row; null for none or the category row.
    pm::PropertyGridItem *selectedConstant() const;

    pm::PropertyGrid *m_grid;
    pm::PropertyGridItem *m_category = nullptr;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_rename;
};
