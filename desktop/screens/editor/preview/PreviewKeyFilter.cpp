/*
 * Sorts the key presses an application-wide event filter sees into preview actions. A key becomes
 * a virtual-key code, `ClassifyPreviewKey` picks the action from it and the Ctrl and Alt state,
 * and the result is a message to the canvas, an offer to the controls or no interference.
 * Returning true stops Qt from delivering the key.
 */
#include "desktop/screens/editor/preview/PreviewKeyFilter.h"

#include "desktop/screens/editor/core/preview/PreviewKeys.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "project/screens/controls/CScreenCtrlMsg.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace pm {

namespace {

// The virtual-key code of a Qt key, 0 for keys the table does not name.
int virtualKeyOf(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return VK_RETURN;
    if (key == Qt::Key_Escape)
        return VK_ESCAPE;
    // Qt's codes for these keys equal the virtual-key codes: A is 0x41 in both.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    return 0;
}

} // namespace

PreviewKeyFilter::PreviewKeyFilter(std::function<void(int)> post,
                                   std::function<bool(char)> mnemonic)
    : m_post(std::move(post)), m_mnemonic(std::move(mnemonic))
{
}

bool PreviewKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // While the copy of Enter is being sent below, this filter sees it too; without the flag it
    // would forward it again without end.
    if (m_forwarding || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int virtualKey = virtualKeyOf(key->key());
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const bool alt = key->modifiers() & Qt::AltModifier;
    switch (ClassifyPreviewKey(virtualKey, ctrl, alt)) {
    case PreviewKeyAction::EnterThenDispatch: {
        m_post(CScreenCanvasWnd::kPressDefaultButton);
        // The key goes on to its window once, without coming back here.
        const std::unique_ptr<QEvent> copy(event->clone());
        m_forwarding = true;
        QApplication::sendEvent(watched, copy.get());
        m_forwarding = false;
        return true;
    }
    case PreviewKeyAction::SelectAll:
        m_post(CScreenCanvasWnd::kSelectAll);
        return true;
    case PreviewKeyAction::Cancel:
        m_post(CScreenCanvasWnd::kEscape);
        return true;
    case PreviewKeyAction::Mnemonic:
        // A key without a code, such as F4, is not offered and goes on to its window.
        return virtualKey != 0 && m_mnemonic(static_cast<char>(virtualKey));
    case PreviewKeyAction::Dispatch:
        break;
    }
    return false;
}

} // namespace pm
