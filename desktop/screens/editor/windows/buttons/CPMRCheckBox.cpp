/*
 * Adds the caption, the model and the reporting of clicks to the shared check mark button. The
 * check state lives in the base's store, and clicks and DestroyWindow() copy it to the model. The
 * label is drawn and measured from m_caption, which SetCaptionCopy() changes without touching
 * m_text.
 */
#include "desktop/screens/editor/windows/buttons/CPMRCheckBox.h"

#include "desktop/screens/editor/core/controls/ControlMessages.h"

#include "project/screens/controls/CPMRCtrlCheckBox.h"

#include <QTimer>

namespace pm {

CPMRCheckBox::CPMRCheckBox()
{
    // The signal is named through its base because the class's own clicked() hides it; the lambda
    // calls the latter.
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { clicked(); });
}

void CPMRCheckBox::OnCreate(const WindowCreateParams &params)
{
    m_text = params.text;
    m_caption = params.text;
}

void CPMRCheckBox::SetCaptionCopy(std::string_view text)
{
    m_caption = std::string(text);
    FitWidthToLabel();
}

void CPMRCheckBox::SetColours(const CheckBoxColours &c)
{
    // Starts from the defaults so that the fields not set below still hold usable colours.
    WindowColours colours = DefaultWindowColours(WindowKind::CheckBox, false);
    colours.background = c.boxFill;
    colours.text = c.checkMark;
    colours.label = c.caption;
    colours.disabledLabel = c.disabledCaption;
    colours.edges = c.edges;
    SetMarkColours(colours);
}

bool CPMRCheckBox::MaximumWidth(int &width) const
{
    const auto *model = dynamic_cast<const CPMRCtrlCheckBox *>(m_owner);
    // On false the caller's width stays untouched.
    if (!model || !model->m_ClipToWidth)
        return false;
    width = model->m_ClipWidth;
    return true;
}

std::uint64_t CPMRCheckBox::BackgroundKey() const
{
    return Screen() ? Screen()->BackgroundGeneration() : 0;
}

void CPMRCheckBox::PostClick()
{
    QTimer::singleShot(0, this, [this] {
        if (IsWindow())
            click();
    });
}

void CPMRCheckBox::clicked()
{
    // Any state but 0 turns to 0, so 2 becomes 0 and then 1. The toggle comes before the reporting
    // test, so an unreported click still changes the box.
    StoreCheck(StoredCheck() ? 0 : 1);
    if (!Reporting())
        return;
    // The model is updated before the message goes out, so whoever handles it finds the new state
    // there.
    if (auto *model = dynamic_cast<CPMRCtrlCheckBox *>(m_owner))
        model->m_Checked = StoredCheck();
    ControlMessages::Deliver(m_owner,
                             ControlMessages::Checked(m_owner->GetID(), StoredCheck() != 0));
}

void CPMRCheckBox::DestroyWindow()
{
    // The state has to be saved before the base destroys the window.
    if (IsWindow()) {
        if (auto *model = dynamic_cast<CPMRCtrlCheckBox *>(m_owner))
            model->m_Checked = StoredCheck();
    }
    ScreenWidget::DestroyWindow();
}

} // namespace pm
