#include "desktop/screens/properties/StyleGridItems.h"

#include <QLineEdit>

namespace {
const char *boolText(bool value)
{
    return value ? "True" : "False";
}
} // namespace

CStyleYesNoItem::CStyleYesNoItem(std::string caption, std::int32_t *bound)
    : PropertyGridItem(std::move(caption)), m_pBound(bound)
{
    SetConstraints({"True", "False"});
    SetValue(boolText(GetBool()));
}

void CStyleYesNoItem::SetBool(bool value)
{
    if (m_pBound != nullptr)
        *m_pBound = value ? 1 : 0;
    SetValue(boolText(value));
}

void CStyleYesNoItem::SetValueFromText(const std::string &text)
{
    SetBool(text == "True" || text == "1" || text == "Yes");
}

CStyleImageItem::CStyleImageItem(std::string caption, std::string *bound)
    : PropertyGridItem(std::move(caption), bound != nullptr ? *bound : std::string())
{
    BindToString(bound);
}

QWidget *CStyleImageItem::CreateInplaceEditor(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    addInplaceButton(edit);
    return edit;
}

void CStyleImageItem::OnInplaceButtonDown()
{
    Browse();
}

void CStyleImageItem::Browse()
{
    if (!m_onBrowse)
        return;
    // The browser runs windows of its own, in whose event loops the page may
    // fill its grid again; an open editor shows the new value through the grid.
    const std::weak_ptr<const void> alive = Guard();
    const std::string chosen = m_onBrowse(*this);
    if (chosen.empty() || alive.expired())
        return;
    OnValueChanged(chosen);
}
