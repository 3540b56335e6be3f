#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"
#include "desktop/settings/core/packages/PackageRules.h"
#include "platform/Paths.h"

#include <memory>

class CFilePackageMapManager;
namespace pm {
class DesignWorkspace;
class ProjectContent;
class SettingsProfile;
}
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The page of the Packages sheet: the project's packages in a tree, each with
// the files that belong to it, and their commands (Add, Remove, Edit,
// Duplicate, Cut, Copy, Paste, Undo, Redo, and the export and import of one
// language's strings). It edits the document's package list in place and the
// files' memberships in the sheet's working map; the sheet keeps the list for
// Cancel and writes the map into the files on OK. The profile, when given,
// keeps the folder of the last export.
class CPackagesPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr const char *kHelpKey = "PACKAGE_SETTINGS";

    // Export Language's items: one per language of the selected package, at most this many.
    static constexpr int kMaxExportLanguages = 201;

    CPackagesPage(pm::ProjectContent &project, pm::DesignWorkspace &workspace,
                  CFilePackageMapManager &map, pm::SettingsProfile *profile = nullptr,
                  QWidget *parent = nullptr);
    ~CPackagesPage() override;

    void OnInitDialog() override;

    // The commands, as the buttons, keys and the menu run them.
    void OnAdd();
    void OnRemove();
    void OnEdit();
    void OnDuplicate();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnUndo();
    void OnRedo();
    // The strings of the selected package's language at `index` of its tables.
    void OnExportLanguage(int index);
    void OnImportLanguage();
    void Refresh();

    QTreeWidget *Tree() const { return m_tree; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *EditButton() const { return m_edit; }
    QPushButton *DuplicateButton() const { return m_duplicate; }
    QCheckBox *ShowFilesCheck() const { return m_showFiles; }
    QCheckBox *ShowTipsCheck() const { return m_showTips; }
    // The context menu "PKG_MGR" as it would show now (enabled states set).
    QMenu *ContextMenu();
    // The Advanced button's menu as it would show now: "&Export Language" (a
    // menu of the selected package's languages) and "&Import Language".
    QMenu *AdvancedMenu();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CPMRPackage *selectedPackage() const;
    void fillTree();
    QTreeWidgetItem *addPackageItem(CPMRPackage &package, int before, bool listFiles);
    void fillFiles(QTreeWidgetItem *item, const std::string &id);
    void selectDefaultLanguage(CPMRPackage &package);
    void updateButtons();
    void checkpoint();
    void fillAdvanced(QMenu &advanced);
    pm::HostPath exportFolder() const;

    pm::ProjectContent &m_project;
    pm::DesignWorkspace &m_workspace;
    CPMRPackageList &m_packages;
    CFilePackageMapManager &m_map;
    pm::SettingsProfile *m_profile;
    PackagePageHistory m_history;
    // Copies and pastes take their source's files along.
    bool m_maintainFiles = true;

    QTreeWidget *m_tree;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_edit;
    QPushButton *m_duplicate;
    QPushButton *m_advanced;
    QCheckBox *m_showFiles;
    QCheckBox *m_showTips;
    QMenu *m_menu = nullptr;
    QMenu *m_advancedMenu = nullptr;
};
