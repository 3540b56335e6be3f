#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "desktop/common/lists/CManagerListCtrl.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <functional>
#include <string>

class CPMRLanguageMapManager;
class QAction;
class QMenu;
class QPushButton;

// The list of the Languages page: "Language", "Default" and "Language File",
// their widths kept under "LangMgr".
class CLanguagesListCtrl : public CManagerListCtrl
{
    Q_OBJECT

public:
    explicit CLanguagesListCtrl(QWidget *parent = nullptr);

    // The page's keys: true when the key was one of its commands.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> m_commandKey;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    std::string GetCellText(const pm::ArchiveObject *object, int column,
                            const std::string &heading) const override;
};

// The Languages sheet's page: the project's languages (the document's list,
// edited in place; the sheet keeps what Cancel puts back and marks the
// document on OK) with Add, Remove, Set Default, Import and the help's page
// on more language modules, and an undo history of its own.
class CLanguageManager : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "LANGUAGES";
    // More Languages shows the help's page on getting more language modules.
    static constexpr char kMoreLanguagesHelpKey[] = "MORE_LANGUAGES";

    // Asks for a message file to import ("" when the author cancelled).
    using ImportChooser = std::function<std::string(QWidget *parent)>;

    CLanguageManager(CPMRLanguageMapList &languages, const CPMRLanguageMapManager &installed,
                     QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;

    void OnAdd();
    void OnRemove();
    void OnSetDefault();
    void OnImport();
    void OnImportFile(const std::string &path);
    void OnMoreLanguages();
    void OnUndo();
    void OnRedo();
    void UpdateButtons();

    void SetImportChooser(ImportChooser chooser) { m_chooseImport = std::move(chooser); }

    CLanguagesListCtrl *List() const { return m_list; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *SetDefaultButton() const { return m_setDefault; }
    QPushButton *ImportButton() const { return m_import; }
    // The list's context menu "LANG_MGR" (its actions also carry the keys).
    QMenu *ContextMenu() const { return m_menu; }
    QAction *UndoAction() const { return m_undoAction; }
    QAction *RedoAction() const { return m_redoAction; }
    QAction *SelectAllAction() const { return m_selectAllAction; }
    QAction *SelectNoneAction() const { return m_selectNoneAction; }
    QAction *AddAction() const { return m_addAction; }
    QAction *RemoveAction() const { return m_removeAction; }
    QAction *SetDefaultAction() const { return m_setDefaultAction; }

private:
    void appendAndSelect(std::unique_ptr<CPMRLanguageMap> language);
    QAction *addCommand(const QString &text, const QKeySequence &keys,
                        std::function<void()> run);
    bool runKey(int key, Qt::KeyboardModifiers modifiers);

    CPMRLanguageMapList &m_languages;
    const CPMRLanguageMapManager &m_installed;
    CLanguagesListCtrl *m_list;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_setDefault;
    QPushButton *m_import;
    QPushButton *m_more;
    QMenu *m_menu;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_selectNoneAction = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_removeAction = nullptr;
    QAction *m_setDefaultAction = nullptr;
    ImportChooser m_chooseImport;
};
