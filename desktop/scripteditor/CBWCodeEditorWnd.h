#pragma once

#include "scripting/assist/CodeAssistant.h"
#include "desktop/scripteditor/CCodeSenseCtrl.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "scripting/registry/ScriptSink.h"
#include "scripting/scripts/CScriptChangeDetector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CActionTemplate;
class CallTipPopup;
class CodeListPopup;
class QLineEdit;
class QMenu;

namespace pm {
class FileReferenceProject;
}

// The Lua script editor: the control with the program's own commands, keys,
// context menu, dropped files, insertion of names and paths, the syntax
// check, code assistance and action help. Its host gives it the action
// definitions, constants and global variables, and where the settings file is.
class CBWCodeEditorWnd : public CCodeSenseCtrl, public pm::ScriptSink
{
    Q_OBJECT

public:
    // The command numbers of the editor's menu and keys.
    enum Command {
        CmdCut = 33163, CmdCopy = 33164, CmdPaste = 33165, CmdFind = 33166, CmdReplace = 33167,
        CmdWhitespace = 33168, CmdUpperCase = 33169, CmdLowerCase = 33170, CmdUndo = 33171,
        CmdRedo = 33172, CmdProperties = 33173, CmdToggleBookmark = 32989,
        CmdPreviousBookmark = 32990, CmdNextBookmark = 32991, CmdClearBookmarks = 32992,
        CmdFirstBookmark = 32993, CmdLastBookmark = 32994, CmdRecordMacro = 32995,
        CmdPlayMacro1 = 32996, CmdPlayMacro10 = 33005, CmdOpen = 33219, CmdSave = 33220,
        CmdPrint = 33221, CmdCheckSyntax = 33088, CmdAddAction = 33218, CmdEditAction = 33200,
        CmdInsertVariable = 32834, CmdInsertFilePath = 33240, CmdInsertFolderPath = 33241,
        CmdInsertFileReference = 32885, CmdDoubleClickEdits = 33239,
        CmdImportRegistryValues = 33080, CmdImportRegFile = 33089
    };

    explicit CBWCodeEditorWnd(QWidget *parent = nullptr);
    ~CBWCodeEditorWnd() override;

    // Room to write: lines and columns of the script's text besides the
    // margins, so a window the editor fills opens large enough for it.
    QSize sizeHint() const override;

    // --- Configuration by the host, in this order
    void Initialize();
    void SetHelpCallback(std::function<void(const std::string &)> callback) { m_helpCallback = std::move(callback); }
    bool LoadActionDefinitions(const std::vector<std::unique_ptr<CActionTemplate>> *list);
    void AddConstant(std::string name, std::string entry);
    void AddGlobalVariable(std::string name, std::string entry);
    void BuildNameLists() { m_assistant.BuildNameLists(); }
    void SetPreferencesPath(std::string path) { m_preferencesPath = std::move(path); }
    bool LoadPreferences();
    // Saves the settings file; a failure is reported and false.
    bool SavePreferences();
    void SetDoubleClickFlag(int *flag) { m_externalDoubleClick = flag; }
    void SetWizardPicturePath(std::string path) { m_wizardPicture = std::move(path); }
    void SetBookmarksFromEvent(const std::vector<std::int32_t> &lines);
    void SetQuickHelpPane(QLineEdit *pane);
    // The names Insert Variable offers (the document's variables, then the
    // global variables) and the project Insert File Reference lists.
    void SetVariableNames(std::function<std::vector<std::string>()> names) { m_variableNames = std::move(names); }
    void SetFileReferenceProject(pm::FileReferenceProject *project) { m_fileReferences = project; }
    // The controls of the screen whose script is edited (the action settings
    // offer their names); none for a script of no screen.
    void SetEditorObjects(const CBWActionEditorObjectList *objects) { m_editorObjects = objects; }

    int GetDoubleClickEdits() const { return m_externalDoubleClick ? *m_externalDoubleClick : m_doubleClickEdits; }
    void SetDoubleClickEdits(int value);

    // --- Operations
    void OnCommand(int command);
    bool CheckSyntax(bool showSuccess);
    std::string GetActionAtCaret(int *start = nullptr, int *end = nullptr) const;
    // Runs the action wizard; its Finish puts the call and ";" in place of the
    // selection (and a line break when the line ends there).
    void AddAction();
    // Opens Action Properties on the action call at the caret; OK rewrites the
    // call when a value changed. Nothing without a known action there.
    void EditAction();
    void UpdateQuickHelp();
    // A ".reg" file's keys and values as script lines at the caret.
    void ImportRegFile();
    // Keys and values of the design machine's registry (the Wine prefix) as
    // script lines at the end of the script.
    void ImportRegistryValues();
    // pm::ScriptSink: the registry imports.
    void InsertText(std::string_view text) override;
    void AppendText(std::string_view text) override { AddText(text); }
    // What the change detector compares; it outlives the window.
    std::shared_ptr<pm::ScriptTextSource> TextSource();
    // The context menu (358) with its items enabled as the text allows.
    QMenu *BuildContextMenu(QWidget *parent);
    // Appends the dropped ".lua" files after "\r\n"; others are ignored.
    void DropFiles(const std::vector<std::string> &paths);

    const pm::CodeAssistant &Assistant() const { return m_assistant; }
    CodeListPopup *CodeList() const { return m_codeList; }
    CallTipPopup *CallTip() const { return m_callTip; }
    bool IsCompletionTipShown() const { return m_completionTip; }
    bool IsMemberList() const { return m_memberList; }

protected:
    // With a help callback, F1 belongs to the editor before any shortcut of
    // the window around it (a sheet's help key): the help of the action at
    // the caret.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void OnCodeListWanted() override;
    void OnCodeTipWanted() override;

private:
    void onCharTyped(QChar c);
    void insertChosenText(const std::string &text);
    void insertVariable();
    void insertFilePath();
    void insertFolderPath();
    void insertFileReference();
    void openFile();
    void saveFile();
    void print();
    void showHelp();
    void complete();
    void chooseCodeListItem(const QString &text);
    void closeCodeList();
    void hideCallTip();
    void updateCallTip();
    QPoint caretGlobalPos() const;

    pm::CodeAssistant m_assistant;
    std::string m_preferencesPath;
    int m_doubleClickEdits = 0;
    int *m_externalDoubleClick = nullptr;
    std::function<void(const std::string &)> m_helpCallback;
    std::function<std::vector<std::string>()> m_variableNames;
    pm::FileReferenceProject *m_fileReferences = nullptr;
    const std::vector<std::unique_ptr<CActionTemplate>> *m_definitions = nullptr;
    const CBWActionEditorObjectList *m_editorObjects = nullptr;
    // The category the wizard showed last.
    std::string m_lastActionCategory;
    std::string m_wizardPicture;
    QLineEdit *m_quickHelp = nullptr;
    CodeListPopup *m_codeList;
    CallTipPopup *m_callTip;
    std::string m_completion;
    bool m_completionTip = false;
    bool m_memberList = false;
    bool m_swallow = false;
    int m_tipLine = -1;
    int m_tipColumn = -1;
    std::shared_ptr<class EditorTextSource> m_textSource;
};
