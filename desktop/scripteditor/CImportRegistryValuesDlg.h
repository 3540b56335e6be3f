#pragma once

#include <QDialog>

#include <memory>
#include <string>

class CWorkingWithCancelDlg;
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace pm {
class RegistrySource;
}

// Lets the author pick a registry key of the design machine and what of it
// to import into the script: its keys, its values or both, with or without
// the keys below it. The tree is filled lazily: the five roots when the
// dialog opens, each key's sub-keys when it is first expanded, and one
// placeholder child per key that has sub-keys, so it shows the expand button.
class CImportRegistryValuesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CImportRegistryValuesDlg(const pm::RegistrySource &registry,
                                      QWidget *parent = nullptr);
    ~CImportRegistryValuesDlg() override;

    // Results after OK: the key's path below its root ("" for a root) and the
    // root (0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_CONFIG, 2 HKEY_CURRENT_USER,
    // 3 HKEY_LOCAL_MACHINE, 4 HKEY_USERS).
    std::string m_strKeyPath;
    int m_nRoot = 0;
    // 0 keys only, 1 values only, 2 keys and values; preset by the caller.
    int m_nImportMode = 0;
    bool m_bIncludeSubkeys = false;

    int exec() override;
    // Adds the five roots, each with its placeholder child (once).
    void AddRoots();
    // "HKEY_CURRENT_USER\Software\Test": the item's text after its ancestors'.
    std::string GetItemPath(const QTreeWidgetItem *item) const;

    QTreeWidget *Tree() const { return m_tree; }
    QAbstractButton *ModeButton(int mode) const { return m_modes[mode]; }
    QCheckBox *IncludeSubkeysBox() const { return m_subkeys; }
    // The window shown while sub-keys are read; none between two reads.
    CWorkingWithCancelDlg *WorkingWindow() const { return m_working.get(); }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onExpanded(QTreeWidgetItem *item);
    void onSelected();
    void addFirstSubkey(QTreeWidgetItem *item);
    void addSubkeys(QTreeWidgetItem *item);
    QTreeWidgetItem *addChild(QTreeWidgetItem *parent, const std::string &name);
    void enableControls(bool enable);
    void beginEnumeration();
    void endEnumeration();

    const pm::RegistrySource &m_registry;
    QTreeWidget *m_tree;
    QAbstractButton *m_modes[3];
    QCheckBox *m_subkeys;
    QDialogButtonBox *m_buttons;
    std::unique_ptr<CWorkingWithCancelDlg> m_working;
    int m_cancelFlag = 0;
    bool m_busy = false;
    bool m_rootsAdded = false;
};
