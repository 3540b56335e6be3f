/*
 * Routes the main window's file commands to the file list on the current tab. The constructor
 * gives the lists one shared context menu and project opener, then ties command ids to CDesignView
 * methods. The list is looked up when a command runs, not when it is bound, so switching tabs
 * needs no new binding.
 */
#include "desktop/designer/FileListCommands.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CMainTabbedView.h"
#include "desktop/designer/DesktopClipboard.h"
#include "desktop/files/CDesignView.h"

#include <QAction>

namespace pm {

FileListCommands::FileListCommands(CMainFrame &frame,
                                   std::function<bool(const std::string &)> openProject,
                                   DesktopClipboard *clipboard)
    : m_frame(frame)
{
    QList<QAction *> menu;
    // An id of 0 has no action and goes in as a null entry, which keeps its place in the order.
    for (int id : fileListContextMenu())
        menu.append(id == 0 ? nullptr : frame.action(id));
    // Tab 0 is the archive list and tab 1 the external one; a tab without a view is skipped.
    for (int tab : {0, 1}) {
        if (CDesignView *view = frame.FileView(tab)) {
            view->SetContextMenuActions(menu);
            view->SetProjectOpener(openProject);
        }
    }
    bind(ID_ADD_FILES, &CDesignView::OnEditAddFiles);
    bind(ID_ADD_FOLDER_REFERENCE, &CDesignView::OnEditAddFolderReference);
    bind(ID_DELETE, &CDesignView::OnEditDelete);
    bind(ID_FILE_PROPERTIES, &CDesignView::OnEditProperties);
    bind(ID_EDIT_CUT, &CDesignView::OnEditCut);
    bind(ID_EDIT_COPY, &CDesignView::OnEditCopy);
    bind(ID_EDIT_PASTE, &CDesignView::OnEditPaste);
    bind(ID_SELECT_ALL, &CDesignView::OnEditSelectAll);
    bind(ID_INVERT_SELECTION, &CDesignView::OnEditInvertSelection);
    bind(ID_OPEN_FILE, &CDesignView::OnOpenFile);
    bind(ID_CALCULATE_CRC, &CDesignView::OnCalculateCRC);
    if (clipboard != nullptr)
        connect(clipboard, &DesktopClipboard::changed, &frame, &CMainFrame::UpdateCommandStates);
}

namespace {

CDesignView *activeView(const CMainFrame &frame)
{
    // The cast gives null when the current tab is no file list or there is no tab, so callers must
    // test the result.
    return qobject_cast<CDesignView *>(frame.TabbedView()->currentWidget());
}

} // namespace

CDesignView *FileListCommands::ActiveView() const
{
    return activeView(m_frame);
}

void FileListCommands::bind(int id, void (CDesignView::*command)())
{
    CMainFrame &frame = m_frame;
    // Captures the frame and the method but not this object, so the handler stays usable as long
    // as the frame does. Without an active list the command does nothing.
    frame.setCommandHandler(id, [&frame, command] {
        if (CDesignView *view = activeView(frame))
            (view->*command)();
    });
}

} // namespace pm
