#pragma once

#include "project/screens/screens/CPMRScreenBase.h"
#include "scripting/assist/EditorNames.h"
#include "scripting/scripts/CCodeTemplateManager.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CActionTemplate;
class CBWCodeEditorWnd;
class CBWEvent;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QMenu;

namespace pm {

class FileReferenceProject;

// What a script editor panel takes from the project and the designer: the
// action definitions, the help of an action, the names the editor offers,
// where the editor's settings file and the wizard's side picture are, the
// designer preference the double-click option changes, and the code
// templates file. The hosts make it from the document.
struct ScriptEditorSetup
{
    const std::vector<std::unique_ptr<CActionTemplate>> *definitions = nullptr;
    std::function<void(const std::string &)> actionHelp;
    EditorNames names;
    std::string preferencesPath;
    int *doubleClickEdits = nullptr;
    std::string wizardPicturePath;
    std::string codeTemplatesPath;
    std::function<std::vector<std::string>()> variableNames;
    FileReferenceProject *fileReferences = nullptr;
};

} // namespace pm

// The panel every event script is written in: the Lua editor with a row of
// command buttons below it, the variables the event passes to its script (or
// a caption) above it and a quick-help line. It owns nothing of the project:
// the host gives it an event and a script text before its window is made
// (`Create`), and takes the text back (`GetScriptText`) before the panel goes.
class CScriptEditorEmbedded : public QWidget
{
    Q_OBJECT

public:
    // The panel's commands: its buttons and the items of its menus.
    enum Command {
        CmdAddAction = 1349, CmdEditAction = 1315, CmdActionHelp = 1482, CmdAddCode = 1350,
        CmdBookmarksMenu = 1051, CmdMacrosMenu = 1052, CmdAdvancedMenu = 1338,
        CmdToggleBookmark = 32989, CmdPreviousBookmark = 32990, CmdNextBookmark = 32991,
        CmdClearBookmarks = 32992, CmdFirstBookmark = 32993, CmdLastBookmark = 32994,
        CmdRecordMacro = 32995, CmdPlayMacro1 = 32996, CmdPlayMacro10 = 33005,
        CmdOpen = 33193, CmdSave = 33194, CmdPrint = 33195, CmdCheckSyntax = 33088,
        CmdDoubleClickEdits = 33234, CmdEditorSettings = 33197, CmdGlobalFunctions = 33196,
        CmdImportRegistryValues = 33080, CmdImportRegFile = 33089
    };
    // The first code template's command in the templates menu.
    static constexpr int kFirstTemplateCommand = 666;

    explicit CScriptEditorEmbedded(QWidget *parent = nullptr);
    ~CScriptEditorEmbedded() override;

    // --- Set by the host before `Create`
    void SetSetup(pm::ScriptEditorSetup setup) { m_setup = std::move(setup); }
    void SetEvent(CBWEvent *event) { m_pEvent = event; }
    CBWEvent *GetEvent() const { return m_pEvent; }
    void SetShowEventVariables(bool show) { m_bShowEventVariables = show; }
    void SetCaption(std::string caption) { m_strCaption = std::move(caption); }
    // The controls of the screen whose event is edited; not owned.
    void SetControlList(const CBWActionEditorObjectList *controls) { m_pControlList = controls; }
    void SetScriptText(std::string text) { m_strScriptText = std::move(text); }

    // Makes the panel's windows and fills them; false when it cannot.
    bool Create();
    bool IsCreated() const;
    // The editor's whole text while it exists (also kept as the panel's
    // script text), else "".
    std::string GetScriptText();
    bool IsPainted() const { return m_bPainted; }
    // Null before `Create`.
    CBWCodeEditorWnd *CodeControl() const;

    // Runs a command of the table above (menus and buttons come here).
    void OnCommand(int command);
    // The drop-down menus as the buttons show them; the caller owns them.
    QMenu *BuildBookmarksMenu(QWidget *parent);
    QMenu *BuildMacrosMenu(QWidget *parent);
    QMenu *BuildAdvancedMenu(QWidget *parent);
    QMenu *BuildTemplatesMenu(QWidget *parent);
    // Inserts the code template of the templates menu's command.
    void InsertCodeTemplate(int command);
    const CCodeTemplateManager &Templates() const { return m_templates; }

    QLineEdit *EventVariablesEdit() const { return m_pVariables; }
    QLabel *VariablesLabel() const { return m_pVariablesLabel; }
    QLineEdit *QuickHelpEdit() const { return m_pQuickHelp; }
    // The button of a command of the table above (1349 ... 1338), or null.
    QAbstractButton *Button(int command) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void configureEditor();
    void showMenu(int command);
    void showTemplatesMenu();
    void actionHelp();

    pm::ScriptEditorSetup m_setup;
    CBWEvent *m_pEvent = nullptr;
    bool m_bShowEventVariables = true;
    std::string m_strCaption;
    const CBWActionEditorObjectList *m_pControlList = nullptr;
    std::string m_strScriptText;
    CCodeTemplateManager m_templates;
    bool m_bPainted = false;

    // Gone with its window: the text is then "".
    QPointer<CBWCodeEditorWnd> m_pEditor;
    QLabel *m_pVariablesLabel = nullptr;
    QLineEdit *m_pVariables = nullptr;
    QLineEdit *m_pQuickHelp = nullptr;
    std::vector<std::pair<int, QAbstractButton *>> m_buttons;
};
