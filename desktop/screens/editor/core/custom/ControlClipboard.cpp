// The editor's control clipboard: one "Control" element per control under the
// root "PMR80_CB_CONTROL", with its rectangle and its kind's settings but no
// texts (those stay in the screen's language tables).
#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include "foundation/text/ClipboardText.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Clipboard.h"

namespace pm {

namespace {

// A pasted control moved off the one whose ID it had.
constexpr int kCollisionOffset = 6;

} // namespace

std::string CustomScreenEditor::ControlClipboardText(const CPMRCtrlBase &control)
{
    CXmlDocument doc;
    doc.AddElementEx(kControlClipboardRoot);
    control.SaveXml(doc, true);
    return doc.GetDocument();
}

bool CustomScreenEditor::CopyControls()
{
    const CPMRCtrlBase *control = GetFirstSelectedControl();
    if (!control)
        return false;
    clipboard().setText(ControlClipboardText(*control));
    return true;
}

bool CustomScreenEditor::CutControls()
{
    if (!CopyControls())
        return false;
    DeleteSelection();
    return true;
}

bool CustomScreenEditor::CanPaste()
{
    return IsXmlTextOf(clipboard().text(), kControlClipboardRoot);
}

int CustomScreenEditor::PasteControls(bool atLastRightClick)
{
    return PasteControlText(clipboard().text(), atLastRightClick);
}

int CustomScreenEditor::PasteControlText(std::string_view text, bool atLastRightClick)
{
    CXmlDocument doc;
    if (text.empty() || !doc.SetDocument(text))
        return 0;
    doc.RewindDocument();
    if (!doc.FindNextElement() || doc.GetElementNameAt(doc.GetCurrentPosition())
                                      != kControlClipboardRoot)
        return 0;
    int pasted = 0;
    while (doc.FindNextChildElement("Control")) {
        // Each control is read from a document of its own, so that a damaged
        // one cannot disturb the others.
        const std::string markup = doc.GetChildMarkup();
        CXmlDocument own;
        if (!own.SetDocument(markup))
            continue;
        own.RewindDocument();
        if (!own.FindNextElement() || own.GetElementNameAt(own.GetCurrentPosition()) != "Control")
            continue;
        doc.EnterElement();
        doc.RewindChildren();
        const bool hasType = doc.FindNextChildElement("Type");
        const int type = hasType ? crtStrtol(doc.GetChildText(), 10) : 0;
        doc.LeaveElement();
        std::unique_ptr<CPMRCtrlBase> control = hasType ? CreateControlOfType(type) : nullptr;
        if (!control)
            continue;
        // The control reads itself as the child of a root of its own.
        CXmlDocument wrapped;
        if (!wrapped.SetDocument("<" + std::string(kControlClipboardRoot) + ">" + markup + "</"
                                 + std::string(kControlClipboardRoot) + ">"))
            continue;
        wrapped.RewindDocument();
        if (!wrapped.FindNextElement() || !control->LoadXml(wrapped))
            continue;
        control->m_Type = type;
        // A pasted button is one the author places, never one the screen
        // lays out in its footer (which the editor could not select).
        if (auto *button = dynamic_cast<CPMRCtrlButton *>(control.get()))
            button->m_FTButton = 0;
        control->m_Selected = 0;
        control->m_DesignMode = 0;
        Rect rect = control->GetRect();
        if (rect.width() <= 0 || rect.height() <= 0) {
            const Size size = control->GetDefaultSize();
            rect = Rect::fromExtent(rect.left, rect.top, size.cx, size.cy);
        }
        if (atLastRightClick) {
            rect = Rect::fromExtent(m_lastRightClick.x + ScrollPos().x - m_frame.area.left,
                                    m_lastRightClick.y + ScrollPos().y - m_frame.area.top,
                                    rect.width(), rect.height());
        }
        // An ID outside the type's range would name another type's control.
        if (!IsIdInTypeRange(type, control->m_ID))
            control->m_ID = 0;
        if (control->m_ID != 0 && m_screen.FindControlById(control->m_ID)) {
            control->m_ID = 0;
            rect = rect.offsetBy(kCollisionOffset, kCollisionOffset);
        }
        control->m_Rect = rect;
        CPMRCtrlBase *placed = place(std::move(control));
        if (!placed)
            continue;
        m_screenSelected = false;
        DeselectAll();
        Select(placed);
        notifySelection(nullptr, true);
        ++pasted;
    }
    return pasted;
}

} // namespace pm
