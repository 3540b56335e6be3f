/*
 * Keeps the caption both as given, in m_text, and as a Qt string in the group box's title.
 */
#include "desktop/screens/editor/windows/buttons/CBWGroupBox.h"

namespace pm {

CBWGroupBox::CBWGroupBox(bool designMode) : m_designMode(designMode) {}

void CBWGroupBox::OnCreate(const WindowCreateParams &params)
{
    SetWindowText(params.text);
}

void CBWGroupBox::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    setTitle(toQString(text));
}

} // namespace pm
