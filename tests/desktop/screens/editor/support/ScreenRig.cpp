/*
 * Builds, shows and observes custom screens for the editor's tests. A test makes a screen with a
 * selected language, places controls on it and hands a list of screens to the preview rig, which
 * runs them over a window of its own. While a recorder lives, what the screens send to their
 * script hook lands in its two lists, with control messages decoded to short texts that a test can
 * compare.
 */
#include "ScreenRig.h"

#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/windows/ScreenWindow.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace pm::test {

namespace {

// Gives the text between two marks: empty when the first is missing, the whole rest when only the
// second is.
std::string between(std::string_view text, std::string_view from, std::string_view to)
{
    const auto start = text.find(from);
    if (start == std::string_view::npos)
        return {};
    const auto begin = start + from.size();
    const auto end = text.find(to, begin);
    return std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos
                                                                         : end - begin));
}

} // namespace

// For example, e_CtrlID=121;e_MsgID=2;e_Details={Text = "a;b";}; becomes 121:2 Text=a;b. Without
// details only the two numbers come back.
std::string DecodeCtrlPrefix(std::string_view prefix)
{
    std::string out = between(prefix, "e_CtrlID=", ";") + ":" + between(prefix, "e_MsgID=", ";");
    const auto open = prefix.find("e_Details={");
    if (open == std::string_view::npos)
        return out;
    // 11 is the length of the mark e_Details={ itself.
    std::string_view details = prefix.substr(open + 11);
    // name = value; ... }; with text values between quotes (escaped inside).
    while (!details.empty() && details.front() != '}') {
        const auto equals = details.find(" = ");
        if (equals == std::string_view::npos)
            break;
        out += " " + std::string(details.substr(0, equals)) + "=";
        details.remove_prefix(equals + 3);
        if (!details.empty() && details.front() == '"') {
            // Quoted values are scanned by character because they may contain semicolons. A
            // backslash skips the character after it, so an escaped quote does not end the value.
            std::size_t i = 1;
            while (i < details.size() && details[i] != '"')
                i += details[i] == '\\' ? 2 : 1;
            out += std::string(details.substr(1, i - 1));
            // Steps past the closing quote and the semicolon, but never beyond the end when the
            // text breaks off.
            details.remove_prefix(std::min(details.size(), i + 2));
        } else {
            const auto semi = details.find(';');
            out += std::string(details.substr(0, semi));
            details.remove_prefix(semi == std::string_view::npos ? details.size() : semi + 1);
        }
    }
    return out;
}

// The hook is a member declared before the scope that refers to it, so it is built first and
// destroyed last. The callback holds this, so the recorder must stay at its address.
ScriptRecorder::ScriptRecorder() : m_scope(m_hook)
{
    m_hook.run = [this](std::string_view, std::string_view label, std::string_view prefix) {
        if (label.size() >= 15 && label.substr(label.size() - 15) == "On Ctrl Message")
            messages.push_back(DecodeCtrlPrefix(prefix));
        else
            events.emplace_back(label);
    };
}

void ScriptRecorder::clear()
{
    messages.clear();
    events.clear();
}

// Gives null when the factory knows no such type.
std::unique_ptr<CPMRScreenBase> MakeCustomScreen(int type)
{
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
    if (!screen)
        return nullptr;
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = "English";
    table->m_map.m_primary = 9;
    table->m_map.m_default = 1;
    screen->AddLanguage(std::move(table));
    // The local pointer is empty after the move, so the table is reached as the last one in the
    // screen's list. It has to be selected before the default texts are set, because SetMessage
    // names no language.
    screen->m_LanguageManager.SelectLanguageFile(screen->GetLanguages().back().get());
    screen->m_Name = "Custom";
    CPMRMessageIDList defaults;
    screen->GetDefaultMessages(defaults);
    for (const auto &message : defaults)
        screen->m_LanguageManager.SetMessage(message->m_id, message->m_text);
    return screen;
}

// Gives null for a screen that keeps no custom controls. The text goes to the selected language
// under the control's message ID and to the control itself; a control without such an ID gets only
// the latter.
CPMRCtrlBase *Place(CPMRScreenBase &screen, int type, Rect rect, std::string_view text)
{
    auto *records = dynamic_cast<CustomCtrlRecords *>(&screen);
    if (!records)
        return nullptr;
    std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
    control->m_Rect = rect;
    CPMRCtrlBase *placed = records->AddControl(std::move(control));
    if (!text.empty()) {
        const std::string id = placed->GetTextMessageId();
        if (!id.empty())
            screen.m_LanguageManager.SetMessage(id, text);
        placed->SetText(text);
    }
    return placed;
}

PreviewRig::PreviewRig()
{
    owner.resize(200, 100);
    owner.show();
}

PreviewRig::~PreviewRig()
{
    // Closes the preview while both the owner window and the controller still exist.
    controller.Close();
}

bool PreviewRig::Show(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
                      std::string_view start)
{
    // Zero from Run means success. The result is also false when the window does not become active
    // within the guard time.
    if (controller.Run(&screens, &owner, start, true) != 0 || !controller.Canvas())
        return false;
    QWidget *canvas = controller.Canvas();
    QApplication::setActiveWindow(canvas);
    return QTest::qWaitForWindowActive(canvas, pm::test::kEventGuardMs);
}

QWidget &PreviewRig::Canvas()
{
    return *controller.Canvas();
}

// Null when the control has no live window or the window is not a widget.
QWidget *WidgetOf(const CPMRCtrlBase &control)
{
    return dynamic_cast<QWidget *>(control.GetWnd());
}

} // namespace pm::test
