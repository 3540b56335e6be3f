#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "desktop/preferences/CSAPrefsSubDlg.h"

class CPrefsLanguageListCtrl;
class QAction;
class QMenu;
class QPushButton;

// "Languages": the languages every new project starts with, one of them the
// default, with Add (any installed language), Remove and Set Default, a
// context menu with their keys and an undo history of the list. The list is
// the dialog's copy: nothing of the open project changes here.
class CSAPrefsLanguages : public CSAPrefsSubDlg
{
    Q_OBJECT

public:
    CSAPrefsLanguages(pm::PreferencePageValues &values, const CPMRLanguageMapList &installed,
                      QWidget *parent = nullptr);

    void OnAdd();
    void OnRemove();
    void OnSetDefault();
    void OnUndo();
    void OnRedo();
    void OnSelectAll();
    void OnSelectNone();
    void UpdateButtons();

    CPrefsLanguageListCtrl *List() const { return m_list; }
    QMenu *ContextMenu() const { return m_menu; }

protected:
    void OnInitDialog() override;

private:
    QAction *addCommand(const QString &text, const QKeySequence &keys,
                        void (CSAPrefsLanguages::*run)());

    const CPMRLanguageMapList &m_installed;
    CPrefsLanguageListCtrl *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_setDefault = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_selectNoneAction = nullptr;
    QAction *m_removeAction = nullptr;
    QAction *m_setDefaultAction = nullptr;
};
