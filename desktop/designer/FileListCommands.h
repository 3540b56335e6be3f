#pragma once

#include <QObject>

#include <functional>
#include <string>

class CDesignView;
class CMainFrame;
class DesktopClipboard;

namespace pm {

// The file lists' commands on the main window: Add Files, Add Folder
// Reference, Delete, Cut, Copy, Paste, Select All, Invert Selection, Open
// File and Calculate File CRC run on the active list, whose context menu
// shows the window's own commands. A project file dropped alone opens
// through `openProject`. Lives as long as the window's views.
class FileListCommands : public QObject
{
    Q_OBJECT

public:
    // The frame's file views must exist. A change of `clipboard` re-checks
    // which commands can be chosen.
    FileListCommands(CMainFrame &frame, std::function<bool(const std::string &)> openProject,
                     DesktopClipboard *clipboard);

    // The list of the active tab; null without one.
    CDesignView *ActiveView() const;

private:
    void bind(int id, void (CDesignView::*command)());

    CMainFrame &m_frame;
};

} // namespace pm
