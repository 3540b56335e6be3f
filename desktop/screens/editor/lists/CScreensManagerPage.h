#pragma once

#include "desktop/screens/editor/core/lists/ScreenListModel.h"
#include "desktop/screens/editor/lists/ScreenPageCallbacks.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <QKeySequence>

#include <functional>
#include <memory>
#include <string>

class CDesignDoc;
class CScreenListCtrl;
class CScreenPreviewWindow;
class QAction;
class QMenu;
class QPushButton;

// The page on which the author arranges the screens of one phase (before or
// after installing or uninstalling): the document's list of the phase, edited
// in place (the sheet keeps what Cancel puts back, and its OK marks the
// document), with a thumbnail of the focused screen, adding from the gallery,
// removing, reordering by buttons, keys and dragging, Screen Properties,
// preview, cut, copy and paste between lists, a new empty screen (Ctrl+F9),
// an undo history of its own, and the Advanced operations (gallery, string
// export and import). Every change takes a checkpoint of the page's history.
class CScreensManagerPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The commands of the list's context menu and of the Advanced menu (the
    // export submenu's id is that of its menu entry).
    enum Command {
        CmdCut = 33055, CmdCopy = 33056, CmdPaste = 33057, CmdSelectAll = 33058,
        CmdSelectNone = 33059, CmdAdd = 33060, CmdRemove = 33061, CmdMoveUp = 33062,
        CmdMoveDown = 33063, CmdProperties = 33064, CmdUndo = 32906, CmdRedo = 32907,
        CmdPreview = 33091, CmdAddToGallery = 32944, CmdExportLanguage = 33081,
        CmdImportLanguage = 33066
    };

    // `phase`: the gallery's visibility bit of the list (1, 2, 4 or 8).
    CScreensManagerPage(CDesignDoc &document, CPMRScreenList &screens, int phase,
                        std::string helpTopic, QWidget *parent = nullptr);
    ~CScreensManagerPage() override;

    void SetCallbacks(pm::ScreenPageCallbacks callbacks) { m_callbacks = std::move(callbacks); }
    // The phase code of the list (1 before installing ... 8 after uninstalling).
    int Phase() const { return m_phase; }
    // The row selected when the page opens (-1: the first) and, after it was
    // left, the first selected row (-1: none).
    int m_nSelectedRow = -1;

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    void OnAdd();
    void OnRemove();
    void OnProperties();
    void OnMoveUp();
    void OnMoveDown();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnSelectAll();
    void OnSelectNone();
    void OnUndo();
    void OnRedo();
    void OnPreview();
    void OnNewScreen();
    void OnSaveToGallery();
    void OnExportStrings(std::size_t index);
    void OnImportStrings();
    void OnAdvanced();
    // After a row was dropped at `insertedAt` and taken out of `removedFrom`.
    void OnRowDropped(int insertedAt, int removedFrom);

    void UpdateButtons();
    void UpdatePreview();

    pm::ScreenListModel &Model() { return m_model; }
    CScreenListCtrl *List() const { return m_list; }
    CScreenPreviewWindow *Preview() const { return m_preview; }
    QPushButton *Button(const QString &name) const;
    // The list's context menu "SCR_MGR" and the Advanced button's menu.
    QMenu *ContextMenu() const { return m_menu; }
    QMenu *AdvancedMenu() const { return m_advanced; }
    // The context menu's command of this id (CmdCut, CmdAdd, ...).
    QAction *Command(int id) const;
    // The context menu as it is about to be shown (the export submenu filled).
    void PrepareMenus();

private:
    QAction *addCommand(QMenu *menu, int id, const QString &text, const QKeySequence &keys,
                        std::function<void()> run);
    bool runKey(int key, Qt::KeyboardModifiers modifiers);
    void refill();
    void changed();
    CPMRScreenBase *singleScreen() const;

    CDesignDoc &m_doc;
    int m_phase;
    std::string m_helpTopic;
    pm::ScreenListModel m_model;
    pm::ScreenPageCallbacks m_callbacks;
    CScreenListCtrl *m_list;
    CScreenPreviewWindow *m_preview;
    QMenu *m_menu;
    QMenu *m_advanced;
    QMenu *m_exportMenu;
    QMenu *m_advancedExport;
};
