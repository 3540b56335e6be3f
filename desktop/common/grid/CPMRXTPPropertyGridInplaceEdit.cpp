/*
 * Adapts the standard edit to a grid row by overriding three of its hooks: the context menu, the
 * command of a key, and the text about to be inserted. The menu and the keys both consult the
 * edit's own insertion flags, gathered afresh at each call, so a flag changed later counts from
 * the next menu or key press. Inserted text is escaped according to m_bLuaText.
 */
#include "desktop/common/grid/CPMRXTPPropertyGridInplaceEdit.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/interaction/QtText.h"

#include <QKeyEvent>
#include <QMenu>

CPMRXTPPropertyGridInplaceEdit::CPMRXTPPropertyGridInplaceEdit(QWidget *parent)
    : CPMREdit(parent)
{
    setFrame(false);
}

static pm::InplaceEditSwitches switchesOf(const CPMREdit &edit)
{
    pm::InplaceEditSwitches switches;
    switches.insertVariable = edit.m_bInsertVariable;
    switches.checkSpelling = edit.m_bSpellCheck;
    switches.insertFilePath = edit.m_bInsertFilePath;
    switches.insertFolderPath = edit.m_bInsertFolderPath;
    switches.insertFileReference = edit.m_bInsertFileReference;
    return switches;
}

std::unique_ptr<QMenu> CPMRXTPPropertyGridInplaceEdit::CreateContextMenu()
{
    // The base class builds the whole menu; only its first entry with a submenu, taken as the
    // Insert one, is altered here.
    std::unique_ptr<QMenu> menu = CPMREdit::CreateContextMenu();
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QMenu *insert = actions[i]->menu();
        if (!insert)
            continue;
        if (!pm::inplaceEditHasInsertMenu(switchesOf(*this))) {
            // The submenu and the separator before it.
            if (i > 0 && actions[i - 1]->isSeparator())
                menu->removeAction(actions[i - 1]);
            // The list walked is a copy, so taking the separator out of the menu leaves index i
            // pointing at the submenu's entry.
            menu->removeAction(actions[i]);
            break;
        }
        // The grid's keys: Ctrl+I for a file path, none for a file reference.
        for (QAction *command : insert->actions()) {
            // The part after the tab is only shown as the shortcut; commandOfKey is what maps the
            // key itself.
            if (command->data().toInt() == ID_INSERT_FILE_PATH)
                command->setText(QStringLiteral("File &Path\tCtrl+I"));
            else if (command->data().toInt() == ID_INSERT_FILE_REFERENCE)
                command->setText(QStringLiteral("File &Reference"));
        }
        break;
    }
    return menu;
}

// Returns the command's identifier, or 0 when the key stands for none.
int CPMRXTPPropertyGridInplaceEdit::commandOfKey(const QKeyEvent &event) const
{
    // Ctrl must be held without Alt, Shift or Meta: Ctrl+V pastes, Ctrl+Shift+V gives 0.
    if (!(event.modifiers() & Qt::ControlModifier) ||
        (event.modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)))
        return 0;
    if (event.key() < Qt::Key_A || event.key() > Qt::Key_Z)
        return 0;
    // Qt's letter keys are consecutive, so Key_C, two after Key_A, becomes 'C'. The range check
    // above keeps the result within A to Z.
    const char key = static_cast<char>('A' + (event.key() - Qt::Key_A));
    switch (pm::inplaceEditCommandOfKey(key, switchesOf(*this))) {
    case pm::InplaceEditCommand::Copy:
        return ID_EDIT_COPY;
    case pm::InplaceEditCommand::Cut:
        return ID_EDIT_CUT;
    case pm::InplaceEditCommand::Paste:
        return ID_EDIT_PASTE;
    case pm::InplaceEditCommand::SelectAll:
        return ID_EDIT_SELECT_ALL;
    case pm::InplaceEditCommand::InsertVariable:
        return ID_INSERT_VARIABLE;
    case pm::InplaceEditCommand::InsertFolderPath:
        return ID_INSERT_FOLDER_PATH;
    case pm::InplaceEditCommand::InsertFilePath:
        return ID_INSERT_FILE_PATH;
    case pm::InplaceEditCommand::None:
        break;
    }
    return 0;
}

QString CPMRXTPPropertyGridInplaceEdit::insertedText(const QString &text) const
{
    return pm::toQString(pm::insertedGridText(pm::toUtf8(text), m_bLuaText));
}
