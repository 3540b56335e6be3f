#pragma once

#include "desktop/screens/editor/preview/QtScreenController.h"
#include "desktop/screens/editor/windows/QtScreenWindowFactory.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPMRCtrlBase;

namespace pm::test {

// The control message of an "On Ctrl Message" prefix, as "id:msg Name=value
// ..." (text values as the script receives them, escaped).
std::string DecodeCtrlPrefix(std::string_view prefix);

// Records what the screens hand to their script hook, in order: control
// messages decoded, other events by their label ("Welcome > On Preload").
class ScriptRecorder
{
public:
    ScriptRecorder();

    std::vector<std::string> messages;
    std::vector<std::string> events;
    void clear();

private:
    ScreenScriptHook m_hook;
    ScopedOverride<ScreenScriptHook> m_scope;
};

// The designer's own screen windows for a test.
struct QtWindows
{
    QtScreenWindowFactory factory;
    ScopedScreenWindowFactory installed{factory};
};

// A Custom (or Custom Progress) screen with an English message table
// selected and its default texts; its default events include "On Ctrl
// Message". Its navigation buttons stay.
std::unique_ptr<CPMRScreenBase> MakeCustomScreen(int type = 170);
// Places a control of a type on a Custom screen with its text (when the type
// has one) and gives it back.
CPMRCtrlBase *Place(CPMRScreenBase &screen, int type, Rect rect, std::string_view text = {});

// A screen list shown in the designer's preview without its loop, over a
// window of its own; the preview window is active and shown.
struct PreviewRig
{
    PreviewRig();
    ~PreviewRig();
    // Runs the preview over the list; false when no window came up.
    bool Show(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
              std::string_view start = {});
    QWidget &Canvas();

    QWidget owner;
    QtScreenController controller;
};

// The widget of a control's live window.
QWidget *WidgetOf(const CPMRCtrlBase &control);

} // namespace pm::test
