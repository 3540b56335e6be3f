/*
 * Runs a one-line edit whose context menu and Ctrl keys lead to the same commands.
 * CreateContextMenu stores a command number in each item, commandOfKey maps keys to the same
 * numbers, and both end in OnCommand. The insert commands share one path: note the selected range,
 * run a modal picker, check through a QPointer that the edit still exists, then replace the noted
 * range with insertText. Variable names and the project for file references come from
 * pm::editServices(), while the file and folder pickers start in a folder remembered in the window
 * profile.
 */
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/dialogs/HostFileDialog.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"

#include "desktop/common/controls/EditServices.h"
#include "desktop/common/controls/EditSpelling.h"

#include "scripting/spelling/CSpellChecker.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/Clipboard.h"

#include <QCompleter>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QStringListModel>

// The edit, not the completer, is the parent of the search strings, so they outlive a switch to
// folder suggestions and can be set again later.
CPMREdit::CPMREdit(QWidget *parent)
    : QLineEdit(parent)
    , m_searchStrings(new QStringListModel(this))
    , m_spelling(std::make_unique<pm::EditSpelling>(*this, pm::linkedControlOf(*this)))
{
    auto *completer = new QCompleter(m_searchStrings, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
}

// Defined here because the unique_ptr needs the complete EditSpelling type, which the header only
// declares.
CPMREdit::~CPMREdit() = default;

void CPMREdit::AddSearchStrings(const std::vector<std::string> &strings)
{
    // Texts are added to those already there, duplicates included. They are also collected while
    // folders are being suggested, and show after SetFolderCompletion(false).
    QStringList list = m_searchStrings->stringList();
    for (const std::string &text : strings)
        list << pm::toQString(text);
    m_searchStrings->setStringList(list);
}

void CPMREdit::SetFolderCompletion(bool folders)
{
    if (!folders) {
        completer()->setModel(m_searchStrings);
        return;
    }
    completer()->setModel(pm::readOnlyFileModel(
        completer(), QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives));
}

std::string CPMREdit::GetLastBrowseFolder()
{
    return pm::windowProfile().GetProfileString("Prefs", "LastBWBrowseFolder", "");
}

void CPMREdit::SetLastBrowseFolder(const std::string &folder)
{
    pm::windowProfile().WriteProfileString("Prefs", "LastBWBrowseFolder", folder);
}

// Which items are enabled is worked out once, from the selection, the clipboard and the read-only
// state at this moment, so the menu has to be built anew for each opening.
std::unique_ptr<QMenu> CPMREdit::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool readOnly = isReadOnly();
    const bool selection = hasSelectedText();
    const auto add = [](QMenu &to, const char *text, int command, bool enabled) {
        QAction *action = to.addAction(QString::fromLatin1(text));
        action->setData(command);
        action->setEnabled(enabled);
        return action;
    };
    add(*menu, "&Undo", ID_EDIT_UNDO, isUndoAvailable() && !readOnly);
    menu->addSeparator();
    add(*menu, "Cu&t", ID_EDIT_CUT, selection && !readOnly);
    add(*menu, "&Copy", ID_EDIT_COPY, selection);
    add(*menu, "&Paste", ID_EDIT_PASTE, !pm::clipboard().text().empty() && !readOnly);
    add(*menu, "&Delete", ID_EDIT_CLEAR, selection && !readOnly);
    menu->addSeparator();
    // Grayed when the whole text is selected already (an empty text included).
    add(*menu, "Select &All", ID_EDIT_SELECT_ALL, selectedText().size() != text().size());
    // The submenu is made only when at least one insert feature is on, so it is never empty. The
    // text after each tab is only displayed: the keys themselves are handled in commandOfKey, and
    // the two must be changed together.
    if (m_bInsertVariable || m_bInsertFilePath || m_bInsertFolderPath || m_bInsertFileReference) {
        menu->addSeparator();
        QMenu *insert = menu->addMenu(QStringLiteral("&Insert"));
        if (m_bInsertVariable)
            add(*insert, "&Variable\tCtrl+B", ID_INSERT_VARIABLE, !readOnly);
        if (m_bInsertFilePath)
            add(*insert, "File &Path\tCtrl+F", ID_INSERT_FILE_PATH, !readOnly);
        if (m_bInsertFolderPath)
            add(*insert, "F&older Path\tCtrl+D", ID_INSERT_FOLDER_PATH, !readOnly);
        if (m_bInsertFileReference)
            add(*insert, "File &Reference\tCtrl+R", ID_INSERT_FILE_REFERENCE,
                !readOnly && pm::editServices().FileReferences() != nullptr);
    }
    if (m_bSpellCheck)
        add(*menu, "Check &Spelling", ID_CHECK_SPELLING, !readOnly);
    return menu;
}

void CPMREdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The menu is the edit's child, which the edit deletes should it go while
    // the menu is up; otherwise it goes here, before its command runs: a
    // picker the command runs may outlive the edit (a grid's in-place editor).
    const QPointer<QMenu> menu(CreateContextMenu().release());
    QAction *chosen = menu->exec(event->globalPos());
    // Read before the menu is deleted, since the action goes with it. A dismissed menu gives no
    // action and so 0, which no command uses.
    const int command = chosen != nullptr ? chosen->data().toInt() : 0;
    delete menu.data();
    if (command != 0)
        OnCommand(command);
}

// Commands that change the text, such as Cut and Paste, check the read-only state again here or in
// their own methods, because a Ctrl key or a direct call does not pass through the grayed menu
// items. Unknown numbers are ignored.
void CPMREdit::OnCommand(int command)
{
    switch (command) {
    case ID_EDIT_UNDO:
        undo();
        break;
    case ID_EDIT_CUT:
        // Without a selection del() would remove the character after the caret, so Cut has to test
        // for one first.
        if (hasSelectedText() && !isReadOnly()) {
            pm::clipboard().setText(pm::toUtf8(selectedText()));
            del();
        }
        break;
    case ID_EDIT_COPY:
        if (hasSelectedText())
            pm::clipboard().setText(pm::toUtf8(selectedText()));
        break;
    case ID_EDIT_PASTE:
        if (!isReadOnly())
            insert(pm::toQString(pm::clipboard().text()));
        break;
    case ID_EDIT_CLEAR:
        if (!isReadOnly())
            del();
        break;
    case ID_EDIT_SELECT_ALL:
        selectAll();
        break;
    case ID_INSERT_VARIABLE:
        InsertVariable();
        break;
    case ID_INSERT_FILE_PATH:
        InsertFilePath();
        break;
    case ID_INSERT_FOLDER_PATH:
        InsertFolderPath();
        break;
    case ID_INSERT_FILE_REFERENCE:
        InsertFileReference();
        break;
    case ID_CHECK_SPELLING:
        CheckSpelling();
        break;
    default:
        break;
    }
}

int CPMREdit::commandOfKey(const QKeyEvent &event) const
{
    // Only Ctrl without Alt, Shift or Meta counts: Ctrl+Shift+F gives 0. So does Ctrl+F when its
    // feature is off, which leaves the key to the base class and the window's shortcuts.
    if (!(event.modifiers() & Qt::ControlModifier) ||
        (event.modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)))
        return 0;
    switch (event.key()) {
    case Qt::Key_A:
        return ID_EDIT_SELECT_ALL;
    case Qt::Key_B:
        return m_bInsertVariable ? ID_INSERT_VARIABLE : 0;
    case Qt::Key_D:
        return m_bInsertFolderPath ? ID_INSERT_FOLDER_PATH : 0;
    case Qt::Key_F:
        return m_bInsertFilePath ? ID_INSERT_FILE_PATH : 0;
    case Qt::Key_R:
        return m_bInsertFileReference ? ID_INSERT_FILE_REFERENCE : 0;
    default:
        return 0;
    }
}

bool CPMREdit::event(QEvent *event)
{
    // Our Ctrl keys win over the window's shortcuts while the edit has the focus.
    if (event->type() == QEvent::ShortcutOverride &&
        commandOfKey(*static_cast<QKeyEvent *>(event)) != 0) {
        // Accepting the override makes Qt send the key as an ordinary key press, which
        // keyPressEvent then turns into the command.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CPMREdit::keyPressEvent(QKeyEvent *event)
{
    if (const int command = commandOfKey(*event)) {
        // The command may open a picker during which the edit is deleted, so nothing after this
        // call may touch the edit.
        OnCommand(command);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A right click that brings the focus selects the whole text, so the menu's Cut, Copy and Delete
// apply to all of it. A right click in an edit that already had the focus leaves the selection to
// the base class.
void CPMREdit::mousePressEvent(QMouseEvent *event)
{
    // The press may have brought the focus already (focusInEvent noted it).
    const bool takeFocus =
        event->button() == Qt::RightButton && (!hasFocus() || m_focusByRightClick);
    m_focusByRightClick = false;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QLineEdit::mousePressEvent(event);
    // Selected after the edit's own handling, which may place the caret.
    if (takeFocus)
        selectAll();
}

void CPMREdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus reason tells that the mouse was used but not which button, so the buttons held
    // down are asked for.
    m_focusByRightClick = event->reason() == Qt::MouseFocusReason &&
                          (QGuiApplication::mouseButtons() & Qt::RightButton);
}

void CPMREdit::insertText(const QString &text, int selectionStart, int selectionLength)
{
    // The focus comes first because gaining it can change the selection. With "cd" selected in
    // "abcdef", start 2 and length 2, inserting "X" gives "abXef"; length 0 inserts at the start
    // position.
    setFocus();
    setSelection(selectionStart, selectionLength);
    insert(text); // replaces the selection; Undo takes it back
}

// The pickers below belong to the edit's window, never to the edit itself:
// the edit may be a grid's in-place editor, which its grid deletes as it
// likes, and it may be gone when a picker returns.
void CPMREdit::InsertVariable()
{
    if (isReadOnly())
        return;
    // Names the owner has put in beforehand are used as they are. If the service supplies none, it
    // is asked again next time.
    if (m_VariableNames.empty())
        pm::editServices().GetVariableNames(m_VariableNames);
    CVarListDlg dialog(window());
    dialog.m_List = m_VariableNames;
    dialog.m_strTitle = QStringLiteral("Insert Variable");
    // Noted before the dialog runs, as the selection may have changed by the time it returns.
    // selectionStart() is -1 without a selection, hence the caret position with length 0.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = static_cast<int>(selectedText().size());
    const QPointer<CPMREdit> alive(this);
    if (dialog.exec() == QDialog::Accepted && alive)
        insertText(pm::toQString(dialog.m_strSelected), start, length);
}

void CPMREdit::InsertFilePath()
{
    if (isReadOnly())
        return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = static_cast<int>(selectedText().size());
    const QPointer<CPMREdit> alive(this);
    const pm::HostPath chosen =
        pm::chooseHostPath(window(),
                           {.caption = QStringLiteral("Select File"),
                            .start = pm::HostPath::fromNative(GetLastBrowseFolder()),
                            .nameFilters = {QStringLiteral("All Files (*)")}});
    // An empty path means nothing was chosen. The edit's own members may be used only after the
    // second test.
    if (chosen.empty() || !alive)
        return;
    const QString path = pm::toQString(chosen.native());
    insertText(insertedText(path), start, length);
    // The folder comes from the path as chosen, not from insertedText(), which a derived class may
    // alter.
    SetLastBrowseFolder(pm::toUtf8(pm::folderOfPath(path)));
}

// Opens in the remembered folder but, unlike InsertFilePath, does not itself store the new choice
// there.
void CPMREdit::InsertFolderPath()
{
    if (isReadOnly())
        return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = static_cast<int>(selectedText().size());
    CShellFolderDialog dialog(QStringLiteral("Select Folder"),
                              pm::toQString(GetLastBrowseFolder()), window());
    const QPointer<CPMREdit> alive(this);
    if (dialog.DoModal() == 1 && alive)
        insertText(insertedText(dialog.m_szPath), start, length);
}

void CPMREdit::InsertFileReference()
{
    pm::FileReferenceProject *project = pm::editServices().FileReferences();
    // Ctrl+R arrives here even when the menu item would be grayed for lack of a project, so the
    // null test is needed.
    if (isReadOnly() || !project)
        return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = static_cast<int>(selectedText().size());
    CInsertFileReferenceDlg dialog(*project, window());
    const QPointer<CPMREdit> alive(this);
    if (dialog.exec() == QDialog::Accepted && alive)
        insertText(insertedText(pm::toQString(dialog.m_strResult)), start, length);
}

void CPMREdit::CheckSpelling()
{
    if (!m_bSpellCheck || isReadOnly())
        return;
    // The checker corrects the field itself, as one step of its Undo.
    bool changed = false;
    // When the check returns false it ends without a message. Otherwise the closing message is
    // shown whether or not words were corrected, as changed is not looked at.
    if (!m_spelling->checkControl(changed))
        return;
    m_spelling->showComplete();
}
