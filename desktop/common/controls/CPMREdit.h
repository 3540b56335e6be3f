#pragma once

#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QStringListModel;

namespace pm {
class EditSpelling;
}

// The single-line edit of the dialogs and pages wherever the author types a
// value that may hold session variables, paths or file references. Besides
// the usual editing commands its context menu and Ctrl keys insert a session
// variable (Ctrl+B), a file path (Ctrl+F), a folder path (Ctrl+D) or a file
// reference (Ctrl+R), and check the spelling of its text. Each feature can be
// switched off by its owner right after construction. Suggestions drop down as
// the author types: the owner's search strings, or the folders of the disk.
class CPMREdit : public QLineEdit
{
    Q_OBJECT

public:
    // The context menu's commands.
    enum Command {
        ID_EDIT_UNDO = 32828,
        ID_EDIT_CUT = 32829,
        ID_EDIT_COPY = 32830,
        ID_EDIT_PASTE = 32831,
        ID_EDIT_CLEAR = 32832,
        ID_EDIT_SELECT_ALL = 32833,
        ID_INSERT_VARIABLE = 32834,
        ID_INSERT_FILE_PATH = 33240,
        ID_INSERT_FOLDER_PATH = 33241,
        ID_INSERT_FILE_REFERENCE = 32885,
        ID_CHECK_SPELLING = 33082,
    };

    explicit CPMREdit(QWidget *parent = nullptr);
    ~CPMREdit() override;

    bool m_bInsertFilePath = true;
    bool m_bInsertFolderPath = true;
    bool m_bInsertVariable = true;
    bool m_bInsertFileReference = true;
    bool m_bSpellCheck = true;
    // The names offered by Insert Variable: filled on first use, then kept.
    std::vector<std::string> m_VariableNames;

    // Adds texts to the suggestions that drop down as the author types.
    void AddSearchStrings(const std::vector<std::string> &strings);
    // Suggests the folders of the disk in place of the search strings.
    void SetFolderCompletion(bool folders);

    void InsertVariable();
    void InsertFilePath();
    void InsertFolderPath();
    void InsertFileReference();
    void CheckSpelling();

    // The context menu as it opens now (the caller owns it, as long as the
    // edit stands: it is the edit's child); each item's data is its command.
    virtual std::unique_ptr<QMenu> CreateContextMenu();
    void OnCommand(int command);

    // The folder the file and folder pickers open in ("Prefs"/"LastBWBrowseFolder").
    static std::string GetLastBrowseFolder();
    static void SetLastBrowseFolder(const std::string &folder);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    // The command of a Ctrl key, when its feature is on; 0 otherwise.
    virtual int commandOfKey(const QKeyEvent &event) const;
    // What an inserted path or file reference puts in (a variable name goes
    // in as it is): the text itself here.
    virtual QString insertedText(const QString &text) const { return text; }

private:
    // Replaces the selection as the edit's own undoable step.
    void insertText(const QString &text, int selectionStart, int selectionLength);

    QStringListModel *m_searchStrings;
    std::unique_ptr<pm::EditSpelling> m_spelling;
    bool m_focusByRightClick = false;
};
