/*
 * Builds the panel around one code editor and turns its buttons and menus into plain command
 * numbers. The host's setters only store values; Create lays out the widgets, configures the
 * editor from the stored setup and then loads the script text, so the setters have to run first.
 * Row buttons call OnCommand, which either acts on the editor or opens a menu whose chosen number
 * comes back to OnCommand. Code templates are numbered by their place in the template list, so the
 * menu and the insertion must count that list in the same way.
 */
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"

#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/GlobalFunctionsCommand.h"
#include "scripting/scripts/CCodeTemplate.h"
#include "scripting/scripts/TemplateInsertion.h"
#include "scripting/settings/EditorCommands.h"

#include "foundation/records/BWEvent.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dynamic property under which a row button carries its command number.
constexpr char kCommandProperty[] = "command";

// The button row: command, caption (empty: the icon alone), tooltip, icon.
struct ButtonInfo
{
    int command;
    const char *caption;
    const char *tooltip;
    const char *icon;
};

// The order here is the order of the buttons from left to right. Icons are theme names, so a theme
// may have no picture for one of them. The help button is not listed because it stands on the
// quick-help line.
constexpr ButtonInfo kRowButtons[] = {
    {CScriptEditorEmbedded::CmdAddAction, "Add Action", "Start the New Action Wizard",
     "list-add"},
    {CScriptEditorEmbedded::CmdAddCode, "Add Code", "Add code from a template",
     "insert-text"},
    {CScriptEditorEmbedded::CmdEditAction, "Edit", "Edit the current action", "document-edit"},
    {CScriptEditorEmbedded::CmdBookmarksMenu, "", "Bookmarks", "bookmarks"},
    {CScriptEditorEmbedded::CmdMacrosMenu, "", "Macros", "media-record"},
    {CScriptEditorEmbedded::CmdAdvancedMenu, "Advanced", "Advanced options",
     "preferences-other"},
};

// The number travels in the action's data, where showMenu and showTemplatesMenu read it back after
// the choice. The menu owns the action.
QAction *addItem(QMenu *menu, const QString &text, int command)
{
    QAction *action = menu->addAction(text);
    action->setData(command);
    return action;
}

// The event that holds the project's global functions: its editor does not
// offer to open them again.
bool isGlobalFunctionsEvent(const CBWEvent *event)
{
    // Matched by exact, case-sensitive name; a null event counts as an ordinary one.
    return event != nullptr && (event->m_name == "Globals" || event->m_name == "Global Functions");
}

} // namespace

// No child widgets are made here, because what Create builds depends on what the host sets in
// between.
CScriptEditorEmbedded::CScriptEditorEmbedded(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScriptEditorEmbedded"));
}

CScriptEditorEmbedded::~CScriptEditorEmbedded() = default;

// The QPointer clears itself when the editor is destroyed, so this can turn false again while the
// panel still lives.
bool CScriptEditorEmbedded::IsCreated() const
{
    return !m_pEditor.isNull();
}

CBWCodeEditorWnd *CScriptEditorEmbedded::CodeControl() const
{
    return m_pEditor;
}

// Gives null before Create, and also for commands that exist only as menu items, such as CmdOpen.
// Callers must handle that.
QAbstractButton *CScriptEditorEmbedded::Button(int command) const
{
    for (const auto &[number, button] : m_buttons) {
        if (number == command)
            return button;
    }
    return nullptr;
}

bool CScriptEditorEmbedded::Create()
{
    // The layout marks that Create has already run. A second call builds nothing and only tells
    // whether the editor still exists.
    if (layout() != nullptr)
        return IsCreated();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    // The variables the event passes to its script, or the host's caption.
    auto *top = new QHBoxLayout;
    // The host's caption may name a screen or a control of the project.
    m_pVariablesLabel = pm::newPlainLabel(QStringLiteral("Event variables:"), this);
    m_pVariablesLabel->setObjectName(QStringLiteral("VariablesLabel"));
    m_pVariables = new QLineEdit(this);
    m_pVariables->setObjectName(QStringLiteral("EventVariables"));
    m_pVariables->setReadOnly(true);
    top->addWidget(m_pVariablesLabel);
    top->addWidget(m_pVariables, 1);
    column->addLayout(top);
    if (m_bShowEventVariables) {
        // An event without arguments shows "None", while no event at all leaves the field empty.
        if (m_pEvent != nullptr)
            m_pVariables->setText(m_pEvent->m_arguments.empty()
                                      ? QStringLiteral("None")
                                      : pm::toQString(m_pEvent->m_arguments));
    } else {
        // The field is hidden rather than left out, so EventVariablesEdit() is non-null after
        // Create in both modes. The label, item 0 of the row, then takes over the stretch so that
        // the caption gets the whole width.
        m_pVariables->hide();
        m_pVariablesLabel->setText(pm::toQString(m_strCaption));
        top->setStretch(0, 1);
    }

    // The panel owns the editor as its Qt parent; m_pEditor only watches it.
    m_pEditor = new CBWCodeEditorWnd(this);
    m_pEditor->setObjectName(QStringLiteral("CodeControl"));
    column->addWidget(m_pEditor, 1);

    auto *help = new QHBoxLayout;
    auto *helpLabel = new QLabel(QStringLiteral("Quick help:"), this);
    m_pQuickHelp = new QLineEdit(this);
    m_pQuickHelp->setObjectName(QStringLiteral("QuickHelp"));
    m_pQuickHelp->setReadOnly(true);
    auto *helpButton = new QToolButton(this);
    helpButton->setText(QStringLiteral("?"));
    helpButton->setToolTip(QStringLiteral("Action Help"));
    // A bare question mark says little to a screen reader, so the tooltip text serves as the name.
    helpButton->setAccessibleName(helpButton->toolTip());
    helpButton->setObjectName(QStringLiteral("ActionHelp"));
    connect(helpButton, &QToolButton::clicked, this, [this] { OnCommand(CmdActionHelp); });
    // Added by hand since it is not in kRowButtons; otherwise Button(CmdActionHelp) would find
    // nothing.
    m_buttons.emplace_back(CmdActionHelp, helpButton);
    help->addWidget(helpLabel);
    help->addWidget(m_pQuickHelp, 1);
    help->addWidget(helpButton);
    column->addLayout(help);

    auto *row = new QHBoxLayout;
    for (const ButtonInfo &info : kRowButtons) {
        auto *button = new QPushButton(QString::fromLatin1(info.caption), this);
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(info.icon)));
        button->setToolTip(QString::fromLatin1(info.tooltip));
        button->setProperty(kCommandProperty, info.command);
        // The name is built from the number: Add Action becomes "Command1349".
        button->setObjectName(QStringLiteral("Command%1").arg(info.command));
        // A button that shows only its picture is named by its tooltip for
        // screen readers.
        if (info.caption[0] == '\0') {
            button->setAccessibleName(QString::fromLatin1(info.tooltip));
            // With neither caption nor theme icon the button would be blank, so the tooltip
            // becomes its text.
            if (button->icon().isNull())
                button->setText(QString::fromLatin1(info.tooltip));
        }
        // The handler captures this copy by value and so does not depend on the loop variable.
        const int command = info.command;
        connect(button, &QPushButton::clicked, this, [this, command] { OnCommand(command); });
        m_buttons.emplace_back(command, button);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);

    // The editor is configured before it receives the script. The modified flag is cleared after
    // SetText, so that loading the text does not count as an edit by the author.
    configureEditor();
    m_pEditor->SetText(m_strScriptText);
    m_pEditor->SetModified(false);
    if (m_pEvent != nullptr)
        m_pEditor->SetBookmarksFromEvent(m_pEvent->m_bookmarks);
    m_pEditor->SetQuickHelpPane(m_pQuickHelp);
    if (!m_setup.codeTemplatesPath.empty())
        m_templates.Load(m_setup.codeTemplatesPath);
    if (m_pControlList != nullptr)
        m_pEditor->SetEditorObjects(m_pControlList);
    return true;
}

// Called once, from Create, when m_pEditor has just been made. Definitions, preferences and
// variable names are optional, and each is skipped when the host gave none. The name lists are
// built only after the definitions and the setup's names have been handed over.
void CScriptEditorEmbedded::configureEditor()
{
    CBWCodeEditorWnd &editor = *m_pEditor;
    editor.Initialize();
    editor.SetHelpCallback(m_setup.actionHelp);
    if (m_setup.definitions != nullptr)
        editor.LoadActionDefinitions(m_setup.definitions);
    pm::AddEditorNames(editor, m_setup.names);
    editor.BuildNameLists();
    if (!m_setup.preferencesPath.empty()) {
        // The path has to be set first, since LoadPreferences takes no argument.
        editor.SetPreferencesPath(m_setup.preferencesPath);
        editor.LoadPreferences();
    }
    // This passes the host's pointer, not a copy of the number behind it, so the int must outlive
    // the editor's use of it.
    editor.SetDoubleClickFlag(m_setup.doubleClickEdits);
    editor.SetWizardPicturePath(m_setup.wizardPicturePath);
    if (m_setup.variableNames)
        editor.SetVariableNames(m_setup.variableNames);
    editor.SetFileReferenceProject(m_setup.fileReferences);
}

// Reading also refreshes m_strScriptText. Once the editor is gone the result is empty, even though
// the stored copy may still hold text.
std::string CScriptEditorEmbedded::GetScriptText()
{
    if (m_pEditor == nullptr)
        return {};
    m_strScriptText = m_pEditor->GetText();
    return m_strScriptText;
}

void CScriptEditorEmbedded::paintEvent(QPaintEvent *event)
{
    // Set by the first paint and not cleared again, so it tells that the panel has been shown at
    // some time, not that it is visible now.
    m_bPainted = true;
    QWidget::paintEvent(event);
}

// Does nothing until the editor exists. Numbers without a case of their own are sorted by range
// under default.
void CScriptEditorEmbedded::OnCommand(int command)
{
    if (m_pEditor == nullptr)
        return;
    CBWCodeEditorWnd &editor = *m_pEditor;
    switch (command) {
    case CmdAddAction: editor.AddAction(); break;
    case CmdEditAction: editor.EditAction(); break;
    case CmdActionHelp: actionHelp(); break;
    case CmdAddCode: showTemplatesMenu(); break;
    case CmdBookmarksMenu:
    case CmdMacrosMenu:
    case CmdAdvancedMenu: showMenu(command); break;
    // Besides removing the bookmarks this switches the editor's left margin off.
    case CmdClearBookmarks:
        editor.ExecuteCommand(pm::editorcmd::ClearBookmarks);
        editor.ShowLeftMargin(false);
        break;
    // These numbers go to the editor unchanged, so it has to know them under the same values.
    // Open, Save and Print below are translated to the editor's own constants instead.
    case CmdToggleBookmark:
    case CmdPreviousBookmark:
    case CmdNextBookmark:
    case CmdFirstBookmark:
    case CmdLastBookmark:
    case CmdRecordMacro: editor.OnCommand(command); break;
    // Open asks before it replaces changed text.
    case CmdOpen: editor.OnCommand(CBWCodeEditorWnd::CmdOpen); break;
    case CmdSave: editor.OnCommand(CBWCodeEditorWnd::CmdSave); break;
    case CmdPrint: editor.OnCommand(CBWCodeEditorWnd::CmdPrint); break;
    case CmdCheckSyntax: editor.CheckSyntax(true); break;
    case CmdDoubleClickEdits:
        // Any non-zero setting turns to 0, and 0 turns to 1.
        editor.SetDoubleClickEdits(editor.GetDoubleClickEdits() ? 0 : 1);
        break;
    case CmdEditorSettings: editor.ExecuteCommand(pm::editorcmd::Properties); break;
    case CmdGlobalFunctions:
        // Asked again although the menu disables the item, because OnCommand is public and can be
        // called without the menu.
        if (pm::globalFunctionsCommand().Available())
            pm::globalFunctionsCommand().EditGlobalFunctions(this);
        break;
    case CmdImportRegistryValues: editor.ImportRegistryValues(); break;
    case CmdImportRegFile: editor.ImportRegFile(); break;
    default:
        // The macro range must be tested first, because the template test has no upper end: 33000
        // is the fifth macro, but it is also above 666 and would be looked up as a template.
        if (command >= CmdPlayMacro1 && command <= CmdPlayMacro10)
            editor.OnCommand(command);
        else if (command >= kFirstTemplateCommand)
            InsertCodeTemplate(command);
        break;
    }
}

// OnCommand has already checked that the editor exists. Nothing happens when the editor reports no
// action at the caret or the host gave no help function.
void CScriptEditorEmbedded::actionHelp()
{
    const std::string name = m_pEditor->GetActionAtCaret();
    if (!name.empty() && m_setup.actionHelp)
        m_setup.actionHelp(name);
}

QMenu *CScriptEditorEmbedded::BuildBookmarksMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    addItem(menu, QStringLiteral("&Toggle Bookmark"), CmdToggleBookmark);
    addItem(menu, QStringLiteral("&Clear All Bookmarks"), CmdClearBookmarks);
    menu->addSeparator();
    addItem(menu, QStringLiteral("&Previous Bookmark"), CmdPreviousBookmark);
    addItem(menu, QStringLiteral("&Next Bookmark"), CmdNextBookmark);
    addItem(menu, QStringLiteral("&First Bookmark"), CmdFirstBookmark);
    addItem(menu, QStringLiteral("&Last Bookmark"), CmdLastBookmark);
    return menu;
}

QMenu *CScriptEditorEmbedded::BuildMacrosMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    addItem(menu, QStringLiteral("&Record Macro"), CmdRecordMacro);
    menu->addSeparator();
    // The bound is inclusive: 33005 - 32996 = 9, so i runs from 0 to 9 and makes ten items. The
    // last is "Play Macro 10" with command 33005. This relies on the macro numbers being
    // consecutive.
    for (int i = 0; i <= CmdPlayMacro10 - CmdPlayMacro1; ++i)
        addItem(menu, QStringLiteral("Play Macro %1").arg(i + 1), CmdPlayMacro1 + i);
    return menu;
}

// The check mark and the enabled state are taken while the menu is built, so a menu that is kept
// would show old values. showMenu therefore builds a new one for each opening.
QMenu *CScriptEditorEmbedded::BuildAdvancedMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    addItem(menu, QStringLiteral("&Open..."), CmdOpen);
    addItem(menu, QStringLiteral("&Save As..."), CmdSave);
    addItem(menu, QStringLiteral("&Print..."), CmdPrint);
    menu->addSeparator();
    // Text after the tab is only displayed in the shortcut column; it does not register a key.
    addItem(menu, QStringLiteral("Check S&yntax\tCtrl+F7"), CmdCheckSyntax);
    QAction *doubleClick =
        addItem(menu, QStringLiteral("&Double-click Edits Action"), CmdDoubleClickEdits);
    doubleClick->setCheckable(true);
    // The menu can be built before Create; the item is then unchecked.
    doubleClick->setChecked(m_pEditor != nullptr && m_pEditor->GetDoubleClickEdits() != 0);
    addItem(menu, QStringLiteral("Editor S&ettings..."), CmdEditorSettings);
    if (!isGlobalFunctionsEvent(m_pEvent)) {
        QAction *globals =
            addItem(menu, QStringLiteral("&Global Functions..."), CmdGlobalFunctions);
        globals->setEnabled(pm::globalFunctionsCommand().Available());
    }
    menu->addSeparator();
    addItem(menu, QStringLiteral("Import &Registry Values..."), CmdImportRegistryValues);
    addItem(menu, QStringLiteral("Import .RE&G File..."), CmdImportRegFile);
    return menu;
}

QMenu *CScriptEditorEmbedded::BuildTemplatesMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    int number = kFirstTemplateCommand;
    for (const auto &codeTemplate : m_templates.GetTemplates()) {
        // Numbers follow the list position, so the third template gets 668. InsertCodeTemplate
        // repeats this count, so the list must keep its order while the menu is open.
        codeTemplate->m_commandNumber = number;
        addItem(menu, pm::toQString(codeTemplate->m_name), number);
        ++number;
    }
    return menu;
}

void CScriptEditorEmbedded::showMenu(int command)
{
    QAbstractButton *button = Button(command);
    // Focus goes to the editor before the menu opens, so that typing continues there and not on
    // the clicked button.
    m_pEditor->setFocus();
    // Any command other than the first two gives the advanced menu. The unique_ptr deletes the
    // menu on return; left to its parent, one menu would pile up per click until the panel is
    // destroyed.
    std::unique_ptr<QMenu> menu(command == CmdBookmarksMenu ? BuildBookmarksMenu(this)
                                : command == CmdMacrosMenu  ? BuildMacrosMenu(this)
                                                            : BuildAdvancedMenu(this));
    // The menu opens at the button's top right corner, or at the panel's top left corner when
    // there is no button.
    const QPoint at = button != nullptr ? button->mapToGlobal(button->rect().topRight())
                                        : mapToGlobal(QPoint());
    // exec waits for the choice and gives null when the menu is dismissed. The action belongs to
    // the menu, so its number is read while the menu is still alive.
    if (QAction *chosen = menu->exec(at))
        OnCommand(chosen->data().toInt());
}

void CScriptEditorEmbedded::showTemplatesMenu()
{
    QAbstractButton *button = Button(CmdAddCode);
    m_pEditor->setFocus();
    std::unique_ptr<QMenu> menu(BuildTemplatesMenu(this));
    // Without templates no empty popup appears.
    if (menu->isEmpty())
        return;
    const QPoint at = button != nullptr ? button->mapToGlobal(button->rect().topRight())
                                        : mapToGlobal(QPoint());
    // Goes straight to InsertCodeTemplate, because a template number can equal a fixed command:
    // the 386th template has 666 + 385 = 1051, which OnCommand would take for CmdBookmarksMenu.
    if (QAction *chosen = menu->exec(at))
        InsertCodeTemplate(chosen->data().toInt());
}

void CScriptEditorEmbedded::InsertCodeTemplate(int command)
{
    if (m_pEditor == nullptr)
        return;
    const CCodeTemplate *chosen = nullptr;
    int number = kFirstTemplateCommand;
    for (const auto &codeTemplate : m_templates.GetTemplates()) {
        // Counts as BuildTemplatesMenu does: 666 is the first template, 668 the third. A number
        // below 666 or past the end matches none, and nothing is inserted.
        if (number++ == command) {
            chosen = codeTemplate.get();
            break;
        }
    }
    if (chosen == nullptr)
        return;
    CBWCodeEditorWnd &editor = *m_pEditor;
    const CCodeSenseCtrl::Range sel = editor.GetSel();
    // The whole plan is made from the selection and line lengths as they are before any text
    // changes.
    const pm::TemplateInsertionPlan plan = pm::PlanTemplateInsertion(
        *chosen, {sel.startLine, sel.startColumn, sel.endLine, sel.endColumn},
        [&editor](int line) { return static_cast<int>(editor.GetLine(line).size()); });
    // Applied strictly in the plan's order, since each insertion can shift the positions behind
    // it.
    for (const pm::TextInsertion &insertion : plan.insertions)
        editor.InsertTextAt(insertion.line, insertion.column, insertion.text);
    // Placed after all insertions, because the line it names may not exist before them.
    editor.SetCaret(plan.caretLine, plan.caretColumn);
    editor.setFocus();
}
