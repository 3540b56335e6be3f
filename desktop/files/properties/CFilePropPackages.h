#pragma once

#include "project/files/CPMRPackage.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolButton;

// The Packages page of the entries' Properties sheets: a check list of the
// project's packages. For one entry a ticked row means the entry belongs to
// the package; for several entries a row is ticked when all of them belong
// to it, indeterminate when only some do, clear when none does.
class CFilePropPackages : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CFilePropPackages(QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnOK() override;

    void OnCheckAll();
    void OnUncheckAll();
    // Both buttons by the rows' states.
    void UpdateButtons();
    // "FILE_PROP_PACKAGES", "FOLDER_REF_PROP_PACKAGES", "MULT_FILE_PROP_PACKAGES"
    // or "MULT_FOLDER_REF_PROP_PACKAGES" by the two flags.
    std::string HelpKey() const;

    QListWidget *List() const { return m_list; }
    QToolButton *CheckAllButton() const { return m_checkAll; }
    QToolButton *UncheckAllButton() const { return m_uncheckAll; }

    // The project's packages, not owned; null shows no rows.
    const CPMRPackageList *m_pPackages = nullptr;
    // One entry: the IDs of its packages.
    std::vector<std::string> m_Memberships;
    // Several entries: the IDs all of them have and those only some have;
    // not owned, both set or both null.
    std::vector<std::string> *m_pAllIds = nullptr;
    std::vector<std::string> *m_pSomeIds = nullptr;
    bool m_bSeveral = false;
    bool m_bFolderReference = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    // A row's box changed: a click or key on it steps from unchecked to
    // checked, then to mixed only for a package some but not all of the
    // entries belong to, then back to unchecked.
    void OnItemChanged(QListWidgetItem *item);
    void SetRowState(int row, Qt::CheckState state);

    QListWidget *m_list;
    // Per row: the state it shows, and whether it started mixed.
    std::vector<Qt::CheckState> m_states;
    std::vector<bool> m_startedMixed;
    QToolButton *m_checkAll;
    QToolButton *m_uncheckAll;
};
