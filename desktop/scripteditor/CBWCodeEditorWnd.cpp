/*
 * Builds a Lua script editor on a Scintilla control: menu entries and the Ctrl keys meet in
 * OnCommand, which hands plain editing to the base control and runs the dialogs and imports here.
 * The assistant, filled through LoadActionDefinitions, AddConstant and AddGlobalVariable, answers
 * for quick help, code list, signature tips and completions. A typed character goes through
 * keyPressEvent to the base control first and then to onCharTyped, which decides which popup
 * shows. The popup code shares three flags, m_memberList, m_completionTip and m_swallow, and they
 * must be reset together with the popup they describe. Adding or editing an action does nothing
 * until definitions are loaded.
 */
#include "desktop/scripteditor/CBWCodeEditorWnd.h"

#include "scripting/actions/CActionTemplate.h"
#include "scripting/assist/CodeScan.h"
#include "scripting/actions/ActionCallLine.h"
#include "desktop/scripteditor/CallTipPopup.h"
#include "desktop/scripteditor/actions/ActionWizard.h"
#include "desktop/scripteditor/actions/CPMRActionSettingsPage.h"
#include "desktop/scripteditor/CodeListPopup.h"
#include "desktop/scripteditor/CImportRegistryValuesDlg.h"
#include "desktop/scripteditor/LuaLexer.h"
#include "scripting/registry/CImportREGFile.h"
#include "scripting/registry/RegistryValuesImport.h"
#include "scripting/registry/WineRegistrySource.h"
#include "scripting/scripts/LuaSyntaxCheck.h"
#include "scripting/settings/EditorCommands.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/LuaStrings.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/dialogs/PrinterChoice.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStyle>
#include <QUrl>

#include <Qsci/qsciprinter.h>

#include <cstdint>

namespace cmd = pm::editorcmd;

// The editor's text for the change detector, as long as the window lives.
class EditorTextSource : public pm::ScriptTextSource
{
public:
    explicit EditorTextSource(CBWCodeEditorWnd *editor) : m_editor(editor) {}
    // Callers ask this first, since a destroyed editor and an empty script both give an empty text
    // below.
    bool exists() const override { return !m_editor.isNull(); }
    std::string GetScriptText() const override { return m_editor ? m_editor->GetText() : std::string(); }

private:
    // QPointer turns null by itself when the widget is destroyed, so a source that outlives its
    // editor reports that instead of reading a dangling pointer.
    QPointer<CBWCodeEditorWnd> m_editor;
};

// Both popups are children of the editor, so Qt deletes them with it. Each caret move brings the
// signature tip and the quick help up to date, and each settings change is written out at once
// through SavePreferences.
CBWCodeEditorWnd::CBWCodeEditorWnd(QWidget *parent)
    : CCodeSenseCtrl(parent), m_codeList(new CodeListPopup(this)), m_callTip(new CallTipPopup(this))
{
    m_codeList->hide();
    m_callTip->hide();
    connect(m_codeList, &CodeListPopup::chosen, this, &CBWCodeEditorWnd::chooseCodeListItem);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] {
        updateCallTip();
        UpdateQuickHelp();
    });
    connect(this, &CCodeSenseCtrl::settingsChanged, this, [this] { SavePreferences(); });
    Initialize();
}

CBWCodeEditorWnd::~CBWCodeEditorWnd() = default;

void CBWCodeEditorWnd::Initialize()
{
    setAcceptDrops(true);
    // Scintilla's text area is the scroll area's viewport, a widget of its own, so it has to
    // accept drops as well as the outer widget.
    viewport()->setAcceptDrops(true);
    ShowLeftMargin(false);
    // The present key table is extended and set back, so the bindings it already holds stay in
    // force.
    pm::HotKeyTable keys = HotKeys();
    keys.Register({pm::hotkeymod::Ctrl | pm::hotkeymod::Shift, 0x20}, cmd::CodeTip);
    SetHotKeys(keys);
}

// Asks for room for 24 lines of 80 columns in the current font, or for the base hint where that is
// larger, width and height judged separately. With 8 pixel columns, 16 pixel lines, margins of 20,
// a frame of 1 and a scroll bar of 15, the extra is 17, the width 20 + 640 + 17 = 677 and the
// height 384 + 17 = 401.
QSize CBWCodeEditorWnd::sizeHint() const
{
    constexpr int kRoomLines = 24;
    constexpr int kRoomColumns = 80;
    const auto metric = [this](unsigned int message, unsigned long argument) {
        return static_cast<int>(SendScintilla(message, argument));
    };
    const int lineHeight = metric(SCI_TEXTHEIGHT, 0);
    // The width of one "0" in the default style stands for a column, which is exact for
    // fixed-pitch fonts and an estimate for others.
    const int columnWidth = static_cast<int>(
        SendScintilla(SCI_TEXTWIDTH, static_cast<std::uintptr_t>(STYLE_DEFAULT), "0"));
    int margins = 0;
    const int marginCount = metric(SCI_GETMARGINS, 0);
    for (int margin = 0; margin < marginCount; ++margin)
        margins += metric(SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin));
    const int around = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return CCodeSenseCtrl::sizeHint().expandedTo(
        QSize(margins + kRoomColumns * columnWidth + around, kRoomLines * lineHeight + around));
}

// Keeps the pointer and not a copy: the list must outlive its use here, because AddAction and
// EditAction read it each time. Its entries must not be null, as each is dereferenced for the
// assistant. A null list returns false and leaves earlier definitions in place.
bool CBWCodeEditorWnd::LoadActionDefinitions(const std::vector<std::unique_ptr<CActionTemplate>> *list)
{
    if (!list)
        return false;
    m_definitions = list;
    for (const auto &definition : *list)
        m_assistant.AddAction(*definition);
    return true;
}

void CBWCodeEditorWnd::AddConstant(std::string name, std::string entry)
{
    m_assistant.AddConstant(std::move(name), std::move(entry));
}

void CBWCodeEditorWnd::AddGlobalVariable(std::string name, std::string entry)
{
    m_assistant.AddGlobalVariable(std::move(name), std::move(entry));
}

bool CBWCodeEditorWnd::LoadPreferences()
{
    // Loading starts from the settings in force, so a value the load does not touch stays as it
    // is.
    pm::CodeEditorSettings settings = GetSettings();
    pm::LoadCodePreferences(m_preferencesPath, settings);
    ApplySettings(settings);
    return true;
}

// Returns false without a message when no path is set, so an editor without a preferences file can
// change its settings quietly. A failed write is reported to the user and also returns false.
bool CBWCodeEditorWnd::SavePreferences()
{
    if (m_preferencesPath.empty())
        return false;
    const pm::Status saved = pm::SaveCodePreferences(m_preferencesPath, GetSettings());
    if (!saved.ok())
        pm::userInteraction().showMessage(saved.message(), "Error", pm::MessageIcon::Warning);
    return saved.ok();
}

void CBWCodeEditorWnd::SetBookmarksFromEvent(const std::vector<std::int32_t> &lines)
{
    SetBookmarks(std::vector<int>(lines.begin(), lines.end()));
    UpdateBookmarkMargin();
}

// A null pane is ignored: a call can replace the pane but not detach it. The text for the present
// caret is shown right away instead of at the next caret move.
void CBWCodeEditorWnd::SetQuickHelpPane(QLineEdit *pane)
{
    if (!pane)
        return;
    m_quickHelp = pane;
    UpdateQuickHelp();
}

// When the host has supplied its own variable, the value is written there and the editor's own
// field stays untouched, so the two can differ.
void CBWCodeEditorWnd::SetDoubleClickEdits(int value)
{
    if (m_externalDoubleClick)
        *m_externalDoubleClick = value;
    else
        m_doubleClickEdits = value;
}

// Created at the first request and shared from then on. Callers may hold it longer than the editor
// lives, since it only refers to the window weakly.
std::shared_ptr<pm::ScriptTextSource> CBWCodeEditorWnd::TextSource()
{
    if (!m_textSource)
        m_textSource = std::make_shared<EditorTextSource>(this);
    return m_textSource;
}

// Looks at the caret's line alone, so a call is recognised by what stands on that line. The
// optional start and end receive columns in it.
std::string CBWCodeEditorWnd::GetActionAtCaret(int *start, int *end) const
{
    return m_assistant.GetActionAtCaret(GetLine(CaretLine()), CaretColumn(), start, end);
}

void CBWCodeEditorWnd::UpdateQuickHelp()
{
    if (m_quickHelp)
        m_quickHelp->setText(pm::toQString(m_assistant.QuickHelp(GetLine(CaretLine()), CaretColumn())));
}

// Inserts at the start of the selection without going through ReplaceSel, unlike insertChosenText.
// The caret position is computed from the text itself, so it can end on a later line when the text
// has line breaks.
void CBWCodeEditorWnd::InsertText(std::string_view text)
{
    const Range sel = GetSel();
    InsertTextAt(sel.startLine, sel.startColumn, text);
    const pm::code::CaretPosition caret = pm::code::caretAfterInsert(sel.startLine, sel.startColumn, text);
    SetCaret(caret.line, caret.column);
}

// Replaces the selection and puts the caret behind the new text. The byte length is added to the
// start column, so the text must be a single line: 6 bytes inserted at column 4 leave the caret at
// column 10.
void CBWCodeEditorWnd::insertChosenText(const std::string &text)
{
    const Range sel = GetSel();
    ReplaceSel(text);
    SetCaret(sel.startLine, sel.startColumn + static_cast<int>(text.size()));
}

bool CBWCodeEditorWnd::CheckSyntax(bool showSuccess)
{
    const pm::LuaSyntaxResult result = pm::checkLuaSyntax(GetText());
    // A message without a line leaves the caret where it is.
    if (!result.passed() && result.line > 0)
        SetCaret(result.line - 1, 0);
    return pm::reportLuaSyntax(result, showSuccess);
}

// The common entry for the context menu, the Ctrl keys and the host. Numbers that match neither a
// case nor the macro range are ignored.
void CBWCodeEditorWnd::OnCommand(int command)
{
    switch (command) {
    case CmdCut: ExecuteCommand(cmd::Cut); break;
    case CmdCopy: ExecuteCommand(cmd::Copy); break;
    case CmdPaste: ExecuteCommand(cmd::Paste); break;
    case CmdUndo: ExecuteCommand(cmd::Undo); break;
    case CmdRedo: ExecuteCommand(cmd::Redo); break;
    case CmdFind: ExecuteCommand(cmd::Find); setFocus(); break;
    case CmdReplace: ExecuteCommand(cmd::Replace); break;
    case CmdWhitespace: ExecuteCommand(cmd::ShowWhitespace); break;
    case CmdUpperCase: ExecuteCommand(cmd::UpperCase); break;
    case CmdLowerCase: ExecuteCommand(cmd::LowerCase); break;
    case CmdProperties: ExecuteCommand(cmd::Properties); break;
    case CmdToggleBookmark:
        ExecuteCommand(cmd::ToggleBookmark);
        // A bookmark is not part of the text, so the change has to be flagged by hand for the
        // script to count as modified.
        SetModified(true);
        UpdateBookmarkMargin();
        break;
    case CmdPreviousBookmark: ExecuteCommand(cmd::PreviousBookmark); break;
    case CmdNextBookmark: ExecuteCommand(cmd::NextBookmark); break;
    case CmdFirstBookmark: ExecuteCommand(cmd::FirstBookmark); break;
    case CmdLastBookmark: ExecuteCommand(cmd::LastBookmark); break;
    case CmdClearBookmarks: ExecuteCommand(cmd::ClearBookmarks); break;
    case CmdRecordMacro: ExecuteCommand(cmd::RecordMacro); break;
    case CmdOpen: openFile(); break;
    case CmdSave: saveFile(); break;
    case CmdPrint: print(); break;
    case CmdCheckSyntax: CheckSyntax(true); break;
    case CmdAddAction: AddAction(); break;
    case CmdEditAction: EditAction(); break;
    case CmdInsertVariable: insertVariable(); break;
    case CmdInsertFilePath: insertFilePath(); break;
    case CmdInsertFolderPath: insertFolderPath(); break;
    case CmdInsertFileReference: insertFileReference(); break;
    case CmdDoubleClickEdits: SetDoubleClickEdits(GetDoubleClickEdits() ? 0 : 1); break;
    case CmdImportRegistryValues: ImportRegistryValues(); break;
    case CmdImportRegFile: ImportRegFile(); break;
    default:
        // The macro commands are mapped by their distance from the first, so both sets of numbers
        // must be consecutive and in the same order: CmdPlayMacro3 has distance 2 and runs
        // PlayMacro1 + 2.
        if (command >= CmdPlayMacro1 && command <= CmdPlayMacro10)
            ExecuteCommand(cmd::PlayMacro1 + (command - CmdPlayMacro1));
        break;
    }
}

// Lets the wizard fill an action and puts its call text in place of the selection. Cancelling the
// wizard leaves the script as it was. The category chosen last is kept in the editor through the
// context, so the next run can start from it.
void CBWCodeEditorWnd::AddAction()
{
    if (!m_definitions)
        return;
    setFocus();
    CPMRAction action;
    ActionWizardContext context;
    context.action = &action;
    context.definitions = m_definitions;
    context.picturePath = m_wizardPicture;
    context.help = m_helpCallback;
    context.rememberedCategory = &m_lastActionCategory;
    context.objects = m_editorObjects;
    // Remembered before the wizard opens and set again afterwards, so the call lands where the
    // author started even if the selection changed in between.
    const Range selection = GetSel();
    if (!RunActionWizard(this, context))
        return;
    const pm::CallInsertion insertion =
        pm::PlanCallInsertion(action.GetCallText(), selection.startLine, selection.startColumn,
                              GetLine(selection.endLine), selection.endColumn);
    SetSel(selection);
    ReplaceSel(insertion.text);
    SetCaret(insertion.caretLine, insertion.caretColumn);
    setFocus();
}

// Parses the call at the caret, finds its definition by exact name and lets the properties sheet
// rework it. No call at the caret, or a name without a definition, ends the method before anything
// is selected or shown.
void CBWCodeEditorWnd::EditAction()
{
    if (!m_definitions)
        return;
    const int line = CaretLine();
    const int column = CaretColumn();
    const std::string text = GetLine(line);
    const pm::ActionCallAtCaret parsed = pm::ParseActionAtCaret(m_assistant, text, column);
    if (parsed.name.empty())
        return;
    const CActionTemplate *definition = nullptr;
    for (const auto &candidate : *m_definitions) {
        if (candidate && candidate->m_Name == parsed.name) {
            definition = candidate.get();
            break;
        }
    }
    if (!definition)
        return;
    // Marks the call while the sheet is open; the SetCaret at the end removes the mark again, also
    // after a cancel.
    SetSel({line, parsed.start, line, parsed.end});
    const std::optional<std::string> edited =
        RunActionPropertiesSheet(this, text, parsed, definition, m_editorObjects, m_helpCallback);
    // The sheet returns the whole line, not just the call, so the replacement runs from column 0
    // to the line's old length. An unchanged line is not written back, which would otherwise count
    // as an edit.
    if (edited && *edited != text) {
        SetSel({line, 0, line, static_cast<int>(text.size())});
        ReplaceSel(*edited);
    }
    SetCaret(line, column);
    setFocus();
}

void CBWCodeEditorWnd::insertVariable()
{
    CVarListDlg dialog(this);
    dialog.m_strTitle = QStringLiteral("Insert Variable");
    // The names are asked for each time the dialog opens, so variables added since the last time
    // are offered too.
    if (m_variableNames)
        dialog.m_List = m_variableNames();
    if (dialog.exec() == QDialog::Accepted)
        insertChosenText(dialog.m_strSelected);
    setFocus();
}

void CBWCodeEditorWnd::insertFilePath()
{
    const std::string path = pm::userInteraction()
                                 .chooseFile("Insert File Path", pm::HostPath::fromNative("*.*"),
                                             "All Files (*.*)|*.*||", false)
                                 .native();
    // A backslash starts an escape in a Lua string: unescaped, the "\t" in C:\temp would be read
    // as a tab. No quotes are added around the path, so it is meant for a caret already inside a
    // string.
    if (!path.empty())
        insertChosenText(EscapeLuaString(path));
    setFocus();
}

void CBWCodeEditorWnd::insertFolderPath()
{
    CShellFolderDialog dialog(QStringLiteral("Select Folder"), QString(), this);
    if (dialog.DoModal() == 1)
        insertChosenText(EscapeLuaString(pm::toUtf8(dialog.m_szPath)));
    setFocus();
}

void CBWCodeEditorWnd::insertFileReference()
{
    if (!m_fileReferences)
        return;
    CInsertFileReferenceDlg dialog(*m_fileReferences, this);
    // Unlike the path commands, this inserts a complete expression with its own quotes, to be
    // evaluated when the script runs.
    if (dialog.exec() == QDialog::Accepted)
        insertChosenText("SessionVar.Expand(\"" + EscapeLuaString(dialog.m_strResult) + "\")");
    setFocus();
}

void CBWCodeEditorWnd::openFile()
{
    // The author's unsaved work is never replaced unasked.
    if (IsModified() && !GetText().empty()
        && !pm::userInteraction().askYesNo("The script has changed. Do you want to replace it with the "
                                           "text of another file?",
                                           "Confirm", false)) {
        return;
    }
    const std::string path = pm::userInteraction()
                                 .chooseFile("Open", pm::HostPath::fromNative("*.lua"),
                                             "Lua Files (*.lua)|*.lua|All files (*.*)|*.*||", false)
                                 .native();
    if (path.empty())
        return;
    if (const pm::Status read = LoadFile(path); !read.ok())
        pm::userInteraction().showMessage("Failed to load text file:\n\n" + path +
                                              pm::refusedLinkNote(read),
                                          "Export Error", pm::MessageIcon::Warning);
}

void CBWCodeEditorWnd::saveFile()
{
    const std::string path = pm::userInteraction()
                                 .chooseFile("Save As", pm::HostPath::fromNative("*.lua"),
                                             "Lua Files (*.lua)|*.lua|All files (*.*)|*.*||", true)
                                 .native();
    if (path.empty())
        return;
    if (!SaveFile(path))
        pm::userInteraction().showMessage("Failed to save text file:\n\n" + path, "Export Error", pm::MessageIcon::Warning);
}

// Runs the import on the interface thread behind a progress window. The flag and both callbacks
// refer to locals of this method, so the importer must not be used after it returns.
void CBWCodeEditorWnd::ImportRegFile()
{
    const std::string path =
        pm::userInteraction()
            .chooseFile("Import REG File", pm::HostPath::fromNative("*.reg"),
                        "Registration Entries (*.reg)|*.reg|All files (*.*)|*.*||", false)
            .native();
    if (path.empty())
        return;
    int cancelFlag = 0;
    CWorkingWithCancelDlg working(this);
    working.m_pCancelFlag = &cancelFlag;
    working.ResizeDialog(500, 150);
    working.Start(QStringLiteral("Importing REG values..."));
    CImportREGFile importer(*this);
    // The import blocks the event loop, so each cancel query first lets the window handle its
    // pending events and then reads the flag. Without the pumping a click on Cancel would not be
    // noticed, nor the progress text painted.
    importer.m_Cancelled = [&] {
        working.PumpMessages();
        return cancelFlag != 0;
    };
    importer.m_Progress = [&](std::string_view text) { working.SetMessageText(text); };
    const bool imported = importer.ImportFile(path);
    // Hidden before a failure is reported, so the message does not compete with the progress
    // window.
    working.hide();
    if (!imported) {
        pm::userInteraction().showMessage("Failed to import REG file:\r\n" + importer.GetErrorText(),
                                          "Error", pm::MessageIcon::Warning);
    }
    setFocus();
}

// Reads from a Wine prefix, since that is where a registry is found here; without one the user is
// told how to provide it and no dialog opens. The rest follows ImportRegFile: progress window,
// cancel flag, polling.
void CBWCodeEditorWnd::ImportRegistryValues()
{
    const pm::WineRegistrySource registry;
    if (!registry.available()) {
        pm::userInteraction().showMessage(
            "There is no registry to read: no Wine prefix was found on this machine. Set "
            "WINEPREFIX to the prefix that stands for the design machine, or create ~/.wine.",
            "Notice", pm::MessageIcon::Warning);
        return;
    }
    CImportRegistryValuesDlg dialog(registry, this);
    // Set before exec as the dialog's preset; the value the user leaves there is read back into
    // the request.
    dialog.m_nImportMode = 2;
    if (dialog.exec() != QDialog::Accepted)
        return;
    pm::RegistryImportRequest request;
    // A plain cast, so the dialog's root numbers must stay equal to the values of the RegistryRoot
    // enumeration.
    request.root = static_cast<pm::RegistryRoot>(dialog.m_nRoot);
    request.keyPath = dialog.m_strKeyPath;
    request.mode = dialog.m_nImportMode;
    request.includeSubkeys = dialog.m_bIncludeSubkeys;

    int cancelFlag = 0;
    CWorkingWithCancelDlg working(this);
    working.m_pCancelFlag = &cancelFlag;
    working.ResizeDialog(500, 150);
    working.Start(QStringLiteral("Importing Registry values..."));
    {
        // The inner block limits the wait cursor to the import itself, so it is gone before the
        // progress window is hidden.
        const pm::WaitCursor wait;
        pm::ImportRegistryValues(
            registry, request, *this,
            [&] {
                working.PumpMessages();
                return cancelFlag != 0;
            },
            [&](std::string_view text) { working.SetMessageText(text); });
    }
    working.hide();
    setFocus();
}

void CBWCodeEditorWnd::print()
{
    QsciPrinter printer;
    if (pm::choosePrinter(printer, this,
                          QAbstractPrintDialog::PrintPageRange |
                              QAbstractPrintDialog::PrintShowPageSize |
                              QAbstractPrintDialog::PrintCollateCopies))
        Print(printer);
    update();
}

// Appends the dropped .lua files to the script in the order given, and sets the collected text
// once at the end. Files of another type are skipped silently, unreadable ones with a message, and
// the remaining files are still taken.
void CBWCodeEditorWnd::DropFiles(const std::vector<std::string> &paths)
{
    bool dropped = false;
    std::string text = GetText();
    for (const std::string &path : paths) {
        const std::size_t dot = path.rfind('.');
        const std::size_t slash = path.find_last_of("/\\");
        // The dot must belong to the file name and not to a folder: in "/a.lua/readme" the last
        // dot is at 2 and the last slash at 6, so the file is skipped. The case of the extension
        // does not matter, so "X.LUA" is accepted.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)
            || !pm::equalsNoCase(std::string_view(path).substr(dot + 1), "lua")) {
            continue;
        }
        std::string bytes;
        if (const pm::Status read =
                pm::readWholeFile(pm::HostPath::fromNative(path), bytes, pm::kTextFileLimit);
            !read.ok()) {
            // The author learns which file stayed out, and why.
            pm::userInteraction().showMessage("Failed to load text file:\n\n" + path + "\n\n" +
                                                  read.message(),
                                              "Error", pm::MessageIcon::Warning);
            continue;
        }
        // A byte order mark only makes sense at the start of a file; left in, it would end up in
        // the middle of the joined script and Lua would stumble over it.
        if (bytes.starts_with(pm::kUtf8Mark))
            bytes.erase(0, pm::kUtf8Mark.size());
        // Text that is not valid UTF-8 is taken as Windows-1252. A lone byte E9 in front of a
        // plain letter, for example, is invalid UTF-8 and becomes the two bytes of "é".
        if (!pm::isValidUtf8(bytes))
            bytes = pm::windows1252ToUtf8(bytes);
        // The line break goes between two texts only, so an empty script does not begin with a
        // blank line.
        text = text.empty() ? bytes : text + "\r\n" + bytes;
        dropped = true;
    }
    // When no file was taken, the text, the caret and the modified flag stay untouched.
    if (!dropped)
        return;
    SetText(text);
    // Set after the text, so the script ends up modified whatever SetText does to the flag.
    SetModified(true);
    const int last = GetLineCount() - 1;
    SetCaret(last, static_cast<int>(GetLine(last).size()));
    ExecuteCommand(cmd::AfterDrop);
}

// Any drag with URLs is accepted here whatever the file type; the choice by extension is made at
// the drop. dragMoveEvent has to give the same answer, or the base class would decide again while
// the mouse moves.
void CBWCodeEditorWnd::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        CCodeSenseCtrl::dragEnterEvent(event);
}

void CBWCodeEditorWnd::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        CCodeSenseCtrl::dragMoveEvent(event);
}

void CBWCodeEditorWnd::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        CCodeSenseCtrl::dropEvent(event);
        return;
    }
    std::vector<std::string> paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // URLs that name no local file have no path to read and are left out. The drop still
        // counts as accepted, even when nothing remains.
        if (url.isLocalFile())
            paths.push_back(pm::toUtf8(url.toLocalFile()));
    }
    DropFiles(paths);
    event->acceptProposedAction();
}

// Enabled and checked states are a snapshot taken while building, so a menu should be shown at
// once and not kept. The caller owns it, through the parent or by deleting it. Each action also
// carries its command number as data.
QMenu *CBWCodeEditorWnd::BuildContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    auto add = [&](const char *text, int command, bool enabled, const char *shortcut = nullptr) {
        QAction *action = menu->addAction(QString::fromUtf8(text));
        action->setData(command);
        action->setEnabled(enabled);
        if (shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        return action;
    };
    const bool hasText = SendScintilla(SCI_GETLENGTH) > 0;
    const bool hasSelection = hasSelectedText();
    add("Cu&t", CmdCut, CanCut(), "Ctrl+X");
    add("&Copy", CmdCopy, CanCopy(), "Ctrl+C");
    add("&Paste", CmdPaste, CanPaste(), "Ctrl+V");
    menu->addSeparator();
    add("&Undo", CmdUndo, isUndoAvailable(), "Ctrl+Z");
    add("&Redo", CmdRedo, isRedoAvailable(), "Ctrl+Y");
    menu->addSeparator();
    add("&Find...", CmdFind, hasText, "Ctrl+F");
    add("R&eplace...", CmdReplace, hasText, "Ctrl+H");
    menu->addSeparator();
    add("Upper Case", CmdUpperCase, hasSelection);
    add("Lower Case", CmdLowerCase, hasSelection);
    QAction *whitespace = add("Show White Space", CmdWhitespace, true);
    whitespace->setCheckable(true);
    // setChecked emits toggled and not triggered, so showing the present state does not run the
    // command.
    whitespace->setChecked(ShowsWhitespace());
    menu->addSeparator();
    add("Add Action...", CmdAddAction, m_definitions != nullptr);
    add("&Edit Action...", CmdEditAction, !GetActionAtCaret().empty(), "Ctrl+E");
    QAction *doubleClick = add("Double-Click Edits Action", CmdDoubleClickEdits, true);
    doubleClick->setCheckable(true);
    doubleClick->setChecked(GetDoubleClickEdits() != 0);
    add("Check S&yntax", CmdCheckSyntax, true, "Ctrl+F7");
    menu->addSeparator();
    add("Insert &Variable...", CmdInsertVariable, true, "Ctrl+B");
    add("Insert File &Path...", CmdInsertFilePath, true, "Ctrl+L");
    add("Insert F&older Path...", CmdInsertFolderPath, true, "Ctrl+D");
    add("Insert File Re&ference...", CmdInsertFileReference, m_fileReferences != nullptr, "Ctrl+R");
    menu->addSeparator();
    add("Editor Settings...", CmdProperties, true);
    return menu;
}

void CBWCodeEditorWnd::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = BuildContextMenu(this);
    menu->exec(event->globalPos());
    // The parent would keep each menu until the editor closes, so it is deleted as soon as exec
    // returns.
    delete menu;
    setFocus();
}

void CBWCodeEditorWnd::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class goes first because it places the caret and selects the word; EditAction then
    // reads the caret from the clicked spot. Ctrl edits the action even when the setting is off.
    CCodeSenseCtrl::mouseDoubleClickEvent(event);
    if ((event->modifiers() & Qt::ControlModifier) || GetDoubleClickEdits())
        EditAction();
}

void CBWCodeEditorWnd::showHelp()
{
    if (!m_helpCallback)
        return;
    const std::string action = GetActionAtCaret();
    if (!action.empty())
        m_helpCallback(action);
    else
        pm::showHelpTopic("ACTION_EDITOR_GENERAL");
}

// Gives the screen point at the lower edge of the caret's line, so a popup does not cover the text
// being typed: with the line's top at 40 and a height of 16, y is 56.
QPoint CBWCodeEditorWnd::caretGlobalPos() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const int x = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
    return viewport()->mapToGlobal(QPoint(x, y + textHeight(CaretLine())));
}

void CBWCodeEditorWnd::closeCodeList()
{
    m_codeList->hide();
    m_codeList->clear();
    // OnCodeListWanted reads this flag on entry; left set, it could make the next general list
    // come up as a member list.
    m_memberList = false;
}

void CBWCodeEditorWnd::hideCallTip()
{
    m_callTip->hide();
    // Must fall together with the tip, or the next Tab would still insert a completion that is no
    // longer shown.
    m_completionTip = false;
}

// Shows either the members of the object before the caret or the general list of the assistant.
// Three kinds of token get no list at all, the same three for which onCharTyped offers no
// completion.
void CBWCodeEditorWnd::OnCodeListWanted()
{
    const int token = GetCurrentToken();
    if (token == 3 || token == 4 || token == 5)
        return;
    const std::string line = GetLine(CaretLine());
    const std::string before = line.substr(0, static_cast<std::size_t>(CaretColumn()));
    const int start = pm::code::wordStart(before, static_cast<int>(before.size()));
    const std::string last = start >= 0 ? before.substr(static_cast<std::size_t>(start)) : std::string();
    std::vector<std::string> members = m_assistant.MemberNamesFor(last);
    // Members count only when the caller announced them through m_memberList or the word ends in a
    // dot. With "Dlg." known names are kept; with "Dlg" they are dropped and the general list
    // appears, positioned at the typed prefix.
    if (!m_memberList && !(last.ends_with('.') && !members.empty()))
        members.clear();
    m_memberList = !members.empty();
    m_codeList->clear();
    if (m_memberList) {
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            m_codeList->AddEntry(pm::toQString(*it), 0, QString(), true);
        m_codeList->setCurrentRow(0);
    } else {
        for (const pm::CodeAssistant::ListItem &item : m_assistant.CodeListItems())
            m_codeList->AddEntry(pm::toQString(item.text), static_cast<int>(item.kind),
                                 pm::toQString(m_assistant.ItemTooltip(item)));
        m_codeList->SelectPrefix(pm::toQString(pm::code::wordBeforeCaret(line, CaretColumn())));
    }
    m_codeList->setFont(font());
    if (m_codeList->count() > 0)
        m_codeList->ShowAt(caretGlobalPos());
}

void CBWCodeEditorWnd::chooseCodeListItem(const QString &chosen)
{
    std::string text = pm::toUtf8(chosen);
    const std::string line = GetLine(CaretLine());
    int wordStart = CaretColumn();
    pm::code::wordBeforeCaret(line, CaretColumn(), &wordStart);
    // The part of the word already typed is selected so that the choice replaces it and does not
    // follow it. If no word is found, wordStart keeps the caret's column and the selection is
    // empty.
    SetSel({CaretLine(), wordStart, CaretLine(), CaretColumn()});
    // Lets keyPressEvent consume one following Tab or Ctrl+Space, so a habitual second press does
    // not indent behind the chosen name.
    m_swallow = true;
    if (m_memberList) {
        m_memberList = false;
        // A member entry holds only the name behind the dot, so the object is put back in front:
        // "App.Na" with "Name" chosen gives "App." + "Name". Without a dot in the selection one is
        // added, unless the line already ends in one.
        const std::string selected = pm::toUtf8(selectedText());
        const std::size_t dot = selected.rfind('.');
        if (dot != std::string::npos)
            text = selected.substr(0, dot + 1) + text;
        else
            text = selected + (!line.empty() && line.back() == '.' ? "" : ".") + text;
    }
    ReplaceSel(text);
    closeCodeList();
    setFocus();
}

void CBWCodeEditorWnd::OnCodeTipWanted()
{
    const int token = GetCurrentToken();
    if (token != 1 && token != 255)
        return;
    // A pending completion takes precedence and is shown again; a signature can only appear once
    // it has been dismissed.
    if (m_completionTip) {
        m_callTip->ShowCompletion(pm::toQString(m_completion), caretGlobalPos());
        return;
    }
    const std::string line = GetLine(CaretLine());
    int tipColumn = CaretColumn();
    std::string name = pm::code::wordBeforeCaret(line, CaretColumn());
    if (!m_assistant.IsShownAction(name)) {
        // The call the caret stands in: its arguments begin behind its "(".
        int start = 0;
        name = GetActionAtCaret(&start);
        // Start, name and one for the bracket: in "x = MsgBox(" the name starts at 4 and has 6
        // characters, so the arguments begin at 4 + 6 + 1 = 11.
        tipColumn = start + static_cast<int>(name.size()) + 1;
    }
    const pm::CodeAssistant::Action *action = m_assistant.FindActionTemplate(name);
    if (!action) {
        m_callTip->hide();
        return;
    }
    m_tipLine = CaretLine();
    m_tipColumn = tipColumn;
    m_callTip->ShowSignature(action->signature, 0, caretGlobalPos());
    // The signature opens on argument 0; this call moves the highlight to the argument the caret
    // is really in, or closes the tip when the caret is outside.
    updateCallTip();
}

// Follows the caret with an open signature tip; completions are left alone. Moving in front of the
// first argument, or to where argumentIndex gives a negative result, closes it. The call may span
// lines, so the text from the tip's line down to the caret is collected each time.
void CBWCodeEditorWnd::updateCallTip()
{
    if (!m_callTip->isVisible() || m_callTip->IsCompletion())
        return;
    const int line = CaretLine();
    const int column = CaretColumn();
    if (line < m_tipLine || (line == m_tipLine && column < m_tipColumn)) {
        m_callTip->hide();
        return;
    }
    std::vector<std::string> lines;
    for (int l = m_tipLine; l <= line; ++l)
        lines.push_back(GetLine(l));
    // Cut at the caret, so commas to its right do not count: behind "a, " the second argument,
    // index 1, is highlighted even if more follow.
    lines.back() = lines.back().substr(0, static_cast<std::size_t>(column));
    const int index = pm::code::argumentIndex(lines, m_tipColumn);
    if (index < 0) {
        m_callTip->hide();
        return;
    }
    // Redrawn only when the argument changes, and at its present position, so the tip does not
    // wander along with the caret.
    if (index != m_callTip->CurrentArgument())
        m_callTip->ShowSignature(m_callTip->Signature(), index, m_callTip->pos());
}

// Replaces the whole word around the caret, including what stands to its right. For "Msg" at
// columns 4 to 7 and the completion "MsgBox" the caret ends at 4 + 6 = 10.
void CBWCodeEditorWnd::complete()
{
    const std::string line = GetLine(CaretLine());
    const pm::code::WordRange range = pm::code::wordRangeAt(line, CaretColumn());
    SetSel({CaretLine(), range.start, CaretLine(), range.end});
    const int start = range.start;
    ReplaceSel(m_completion);
    SetCaret(CaretLine(), start + static_cast<int>(m_completion.size()));
    hideCallTip();
    m_swallow = false;
    UpdateQuickHelp();
}

// Expects the character to be in the text already, since the line and caret read here must include
// it. One popup serves signatures and completions, so a completion found at the end takes the
// place of a signature.
void CBWCodeEditorWnd::onCharTyped(QChar c)
{
    m_swallow = false;
    // A character that cannot continue a name ends the choice: the list
    // closes, so that Enter breaks the line again instead of choosing.
    const bool continuesName = c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
    if (m_codeList->isVisible() && !continuesName)
        closeCodeList();
    if (c == QLatin1Char('(')) {
        // The completion has to go first, because OnCodeTipWanted would show it again instead of
        // the signature.
        if (m_completionTip)
            hideCallTip();
        OnCodeTipWanted();
    } else {
        // The control tells of caret moves only when it repaints; a comma
        // typed moves the highlighted argument at once.
        updateCallTip();
    }
    const bool wasCompletion = m_completionTip;
    // A completion holds for one character only: it is withdrawn here and worked out anew from the
    // longer word below.
    m_completionTip = false;
    if (wasCompletion)
        m_callTip->hide();
    const std::string line = GetLine(CaretLine());
    const pm::code::WordRange range = pm::code::wordRangeAt(line, CaretColumn());
    const std::string word = line.substr(static_cast<std::size_t>(range.start),
                                         static_cast<std::size_t>(range.end - range.start));
    if (c == QLatin1Char('.')) {
        if (!m_assistant.MemberNamesFor(word).empty()) {
            // Set before the call so that OnCodeListWanted keeps the member names it finds.
            m_memberList = true;
            OnCodeListWanted();
        }
    } else if (m_codeList->isVisible()) {
        std::string typed = pm::code::wordBeforeCaret(line, CaretColumn());
        // A member list holds the names after the object's dot.
        if (m_memberList && typed.rfind('.') != std::string::npos)
            typed.erase(0, typed.rfind('.') + 1);
        m_codeList->SelectPrefix(pm::toQString(typed));
    }
    const int token = GetCurrentToken();
    if (token != 3 && token != 4 && token != 5 && !m_codeList->isVisible()) {
        const std::string completion = m_assistant.CompletionFor(word);
        // A word that is already complete gets no tip, which would only take Tab away from
        // indenting.
        if (!completion.empty() && completion != word) {
            m_completion = completion;
            m_completionTip = true;
            m_callTip->ShowCompletion(pm::toQString(completion), caretGlobalPos());
        }
    }
    UpdateQuickHelp();
}

bool CBWCodeEditorWnd::event(QEvent *event)
{
    // Qt asks with ShortcutOverride before it triggers a shortcut. Accepting it makes F1 arrive as
    // an ordinary key press, which keyPressEvent answers with the help, instead of going to a
    // shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Without a help callback the key is left to the window around the editor.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && m_helpCallback) {
            event->accept();
            return true;
        }
    }
    return CCodeSenseCtrl::event(event);
}

// The order of the tests is the priority of the keys: an open code list, help, the Ctrl commands,
// a pending completion, Escape for the tip, and last the base control. Each branch that uses a key
// accepts it and returns, so the text does not see it as well.
void CBWCodeEditorWnd::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_codeList->isVisible()) {
        if (m_codeList->Navigate(key)) {
            event->accept();
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            if (QListWidgetItem *item = m_codeList->currentItem())
                chooseCodeListItem(item->text());
            // Accepted even when no entry is current, so Enter or Tab does not alter the script
            // while the list is open.
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape) {
            closeCodeList();
            event->accept();
            return;
        }
        // Both keys can carry the caret back over the object's dot, where the member names no
        // longer apply. The key is not consumed and goes on to move or delete as usual.
        if (m_memberList && (key == Qt::Key_Backspace || key == Qt::Key_Left)) {
            m_swallow = false;
            closeCodeList();
        }
    }
    if (key == Qt::Key_F1 && m_helpCallback) {
        showHelp();
        event->accept();
        return;
    }
    if (ctrl) {
        int command = 0;
        switch (key) {
        case Qt::Key_E: command = CmdEditAction; break;
        case Qt::Key_F7: command = CmdCheckSyntax; break;
        case Qt::Key_B: command = CmdInsertVariable; break;
        case Qt::Key_L: command = CmdInsertFilePath; break;
        case Qt::Key_D: command = CmdInsertFolderPath; break;
        case Qt::Key_R: command = CmdInsertFileReference; break;
        default: break;
        }
        // Shift or Alt held as well means another key combination, which is passed on. Zero stands
        // for no command, so Ctrl keys not listed here also continue below.
        if (command && !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
            OnCommand(command);
            event->accept();
            return;
        }
    }
    // Tab or Ctrl+Space inserts a pending completion. With only m_swallow set, the key is consumed
    // without effect, once, since the flag is cleared here.
    if ((m_completionTip || m_swallow) && (key == Qt::Key_Tab || (key == Qt::Key_Space && ctrl))) {
        if (m_completionTip)
            complete();
        m_swallow = false;
        UpdateQuickHelp();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && m_callTip->isVisible()) {
        hideCallTip();
        event->accept();
        return;
    }
    CCodeSenseCtrl::keyPressEvent(event);
    const QString text = event->text();
    // Enter, Backspace and the arrows give no printable text and so skip onCharTyped, as do Ctrl
    // and Alt combinations. When one event brings several characters, the last one, next to the
    // caret, decides.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        onCharTyped(text.at(text.size() - 1));
}
