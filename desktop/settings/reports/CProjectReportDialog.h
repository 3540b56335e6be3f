#pragma once

#include "reports/ReportSelection.h"
#include "desktop/common/lists/CBWCheckBoxTreeCtrl.h"

#include <QDialog>
#include <QString>

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pm {
class SettingsProfile;
}

// The project report's section tree: "Full Report" over the sections, "Files"
// over its two property items. A click on a box or the space bar on the
// current item toggles it (a partly checked item counts as unchecked); the
// items below take the new state, and each item above takes it when its
// items agree, else shows partly checked.
class CProjectReportCheckTreeCtrl : public CBWCheckBoxTreeCtrl
{
    Q_OBJECT

public:
    explicit CProjectReportCheckTreeCtrl(QWidget *parent = nullptr);

    // Fills the tree with the states kept in `profile`'s "ReportPrefs"
    // (checked when none is kept; a state out of range shows unchecked).
    void PopulateTree(pm::SettingsProfile &profile);
    // The twelve states, in pm::kReportItems order.
    std::array<int, 12> States() const;
    QTreeWidgetItem *Item(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    void SaveTreeStates(pm::SettingsProfile &profile) const;

protected:
    void OnCheckChanged(QTreeWidgetItem *item) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ChildrenUniform(const QTreeWidgetItem *item) const;
    void SetSubtree(QTreeWidgetItem *item, int state);

    std::array<QTreeWidgetItem *, 12> m_items{};
};

// Project > Project Report: the report's file and the sections it holds. The
// file's folder and the tree's states are remembered in the profile; OK asks
// before naming a file that exists, naming what the report really replaces
// (the generator replaces it only once the new report is complete, so nothing
// is deleted here), and refuses a link or a folder of another user.
class CProjectReportDialog : public QDialog
{
    Q_OBJECT

public:
    // `profile` keeps the tree's states and the last report folder.
    explicit CProjectReportDialog(pm::SettingsProfile &profile, QWidget *parent = nullptr);
    ~CProjectReportDialog() override;

    // The project's file (empty while it is unsaved) and the designer's
    // projects folder: they make the proposed report name.
    std::string m_projectPath;
    std::string m_projectsFolder;
    // Whether the report is opened once made; set before DoModal, read after.
    bool m_bOpenReport = false;

    // Valid after OK.
    QString m_strReportFile;
    pm::ReportSelection m_Selection;
    // How the report is written to its file: at its own name when it is the
    // proposed one, else through a link of the user's own (see LinkRule).
    pm::LinkRule m_reportLinks = pm::LinkRule::FollowOwnLinks;

    // Fills the tree and the name, shows the dialog where it was last.
    int DoModal();
    void OnBrowse();
    void accept() override;

    QLineEdit *NameEdit() const { return m_name; }
    CProjectReportCheckTreeCtrl *Tree() const { return m_tree; }
    QCheckBox *OpenReportBox() const { return m_open; }

private:
    void Initialize();

    pm::SettingsProfile &m_profile;
    QLineEdit *m_name;
    QPushButton *m_browse;
    CProjectReportCheckTreeCtrl *m_tree;
    QCheckBox *m_open;
    // The file the dialog proposed: the report's own name.
    std::string m_proposedPath;
    bool m_initialized = false;
};
