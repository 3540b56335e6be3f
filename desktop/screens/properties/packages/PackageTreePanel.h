#pragma once

#include "desktop/screens/properties/core/packages/PackageTreeEditor.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class QListWidget;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pm {

class ProjectContent;

class PackageTreeStore;

// The package tree as the Select Packages page and the package tree
// control's dialog show it: the tree of categories and packages with its nine
// buttons and keys, the project's packages offered beside it and the filter of
// that list. Every command goes through the editor; the tree is drawn again
// from it afterwards, keeping what was expanded (a moved item comes back
// collapsed). Add category and Edit item run the category dialog or, for a
// package, the project's package dialog with its ID locked, so package IDs
// change only on the Packages sheet. A cancelled dialog puts the screen's
// texts back as they were.
class PackageTreePanel : public QWidget
{
    Q_OBJECT

public:
    enum Button {
        AddCategory,
        RemoveItem,
        EditItem,
        MoveUp,
        MoveDown,
        MoveLeft,
        MoveRight,
        AddPackages,
        RemovePackage,
        ButtonCount
    };

    PackageTreePanel(ProjectContent &project, CPMRLanguageMap &currentLanguage,
                     std::unique_ptr<PackageTreeStore> store, QWidget *parent = nullptr);
    ~PackageTreePanel() override;

    // The selector of the window the panel is on: set back to the project's
    // current language after the dialogs, which may have chosen another.
    void SetLanguageSelector(CLanguageSelectorComboBox *selector) { m_selector = selector; }
    // Run around the dialogs: the host stores the texts it shows before and
    // shows the project's current language's after.
    void SetDialogHooks(std::function<void()> before, std::function<void()> after);

    PackageTreeEditor &Editor() { return m_editor; }
    // Loads the tree when the panel has none yet (else the category names
    // follow the screen's language), fills the package list, updates the
    // buttons.
    void LoadTree();
    void RefreshNames();
    void FillPackageList();
    void UpdateButtons();
    void ClearSelection();

    void OnAddCategory();
    void OnEditItem();
    void OnRemoveItem();
    void OnRemovePackage();
    void OnAddPackages();
    void OnMove(Button move);
    void OnShowType(int showType);

    QTreeWidget *Tree() const { return m_tree; }
    QListWidget *PackageList() const { return m_list; }
    QToolButton *ButtonOf(Button button) const { return m_buttons[button]; }
    QRadioButton *ShowAllRadio() const { return m_showAll; }
    QRadioButton *ShowNotInTreeRadio() const { return m_showNotInTree; }
    // The tree's item of an editor item; null when not shown.
    QTreeWidgetItem *ItemOf(const PackageTreeItem *item) const;

private:
    // Draws the tree from the editor; `collapse` comes back collapsed.
    void rebuild(const PackageTreeItem *collapse = nullptr);
    void selectInTree(const PackageTreeItem *item);
    void expand(const PackageTreeItem *item);
    void onTreeSelection();
    bool onTreeKey(int key, Qt::KeyboardModifiers modifiers);
    // After a dialog: the selector and the screen on the project's current
    // language, the names refreshed.
    void backToProjectLanguage();
    std::vector<std::string> projectPackageIds() const;

    ProjectContent &m_project;
    CPMRLanguageMap &m_currentLanguage;
    PackageTreeEditor m_editor;
    CLanguageSelectorComboBox *m_selector = nullptr;
    std::function<void()> m_beforeDialog;
    std::function<void()> m_afterDialog;

    QTreeWidget *m_tree;
    QListWidget *m_list;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    QRadioButton *m_showAll;
    QRadioButton *m_showNotInTree;
};

} // namespace pm
