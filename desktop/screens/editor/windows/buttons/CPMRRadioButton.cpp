/*
 * Adds group behaviour to the shared check mark button. A click first settles the check, for the
 * whole group where there is a model, and then reports the state that resulted. Arrow keys take
 * another path: the key filter passes them to the owner, which moves through the group. Mouse
 * presses and double clicks only maintain a flag that tells clicked() to drop the second click of
 * a pair.
 */
#include "desktop/screens/editor/windows/buttons/CPMRRadioButton.h"

#include "desktop/screens/editor/core/controls/ControlMessages.h"

#include "project/screens/controls/CPMRCtrlRadioButton.h"

#include <QKeyEvent>
#include <QTimer>

namespace pm {

CPMRRadioButton::CPMRRadioButton()
{
    SetRadioLook(true);
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { clicked(); });
    // True means the key was used up here; any key but the four arrows gives false and is left to
    // others.
    m_filter.runKey = [this](QKeyEvent &key) {
        int virtualKey = 0;
        switch (key.key()) {
        case Qt::Key_Left:
            virtualKey = VK_LEFT;
            break;
        case Qt::Key_Up:
            virtualKey = VK_UP;
            break;
        case Qt::Key_Right:
            virtualKey = VK_RIGHT;
            break;
        case Qt::Key_Down:
            virtualKey = VK_DOWN;
            break;
        default:
            return false;
        }
        m_owner->NavigateRadioGroup(virtualKey, this);
        return true;
    };
}

void CPMRRadioButton::OnCreate(const WindowCreateParams &params)
{
    m_text = params.text;
}

void CPMRRadioButton::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    FitWidthToLabel();
}

void CPMRRadioButton::SetColours(const RadioButtonColours &c)
{
    WindowColours colours = DefaultWindowColours(WindowKind::RadioButton, false);
    colours.background = c.background;
    colours.text = c.text;
    colours.label = c.bodyText;
    colours.disabledLabel = c.disabledText;
    // The order follows the fields of EdgeColours: highlight, light, shadow, dark shadow.
    colours.edges = {c.highlight, c.light, c.shadow, c.darkShadow};
    SetMarkColours(colours);
}

bool CPMRRadioButton::MaximumWidth(int &width) const
{
    const auto *model = dynamic_cast<const CPMRCtrlRadioButton *>(m_owner);
    if (!model || !model->m_ClipToWidth)
        return false;
    width = model->m_ClipWidth;
    return true;
}

std::uint64_t CPMRRadioButton::BackgroundKey() const
{
    return Screen() ? Screen()->BackgroundGeneration() : 0;
}

void CPMRRadioButton::CheckInGroup(int first, int last)
{
    // The parent is given the whole ID range and this button's ID: in a group of 10 to 12, button
    // 11 asks for (10, 12, 11). Without a parent only this button's own state is set.
    if (ScreenParentWidget *parent = Screen())
        parent->CheckRadioButton(first, last, m_id);
    else
        StoreCheck(1);
}

void CPMRRadioButton::PostClick()
{
    QTimer::singleShot(0, this, [this] {
        if (IsWindow())
            click();
    });
}

void CPMRRadioButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Comes before the flag is set, because QWidget handles a double click by calling
    // mousePressEvent(), which clears the flag.
    CheckMarkButton::mouseDoubleClickEvent(event);
    // The second click of a double click is no click of a radio button.
    m_secondOfDouble = true;
}

void CPMRRadioButton::mousePressEvent(QMouseEvent *event)
{
    // A double click released outside the button brings no clicked signal and would leave the flag
    // set; clearing it at each press keeps the next mouse click from being dropped.
    m_secondOfDouble = false;
    CheckMarkButton::mousePressEvent(event);
}

void CPMRRadioButton::clicked()
{
    if (m_secondOfDouble) {
        m_secondOfDouble = false;
        return;
    }
    const auto *model = dynamic_cast<const CPMRCtrlRadioButton *>(m_owner);
    // A button already checked skips the group update but still reports below.
    if (!StoredCheck()) {
        if (model)
            CheckInGroup(model->m_StartID, model->m_EndID);
        else
            StoreCheck(1);
    }
    // The state is read again here, after the group update, so the message carries the result.
    if (Reporting())
        ControlMessages::Deliver(m_owner,
                                 ControlMessages::Checked(m_owner->GetID(), StoredCheck() != 0));
}

} // namespace pm
