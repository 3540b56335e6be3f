/*
 * Two grid items that write edits through to a bound variable: the yes/no item keeps its number
 * and text in step in SetBool, the image item uses its base's string binding and adds a browse
 * button.
 */
#include "desktop/screens/properties/StyleGridItems.h"

#include <QLineEdit>

#include <optional>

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
    // The bound number decides the first text: 0 or no binding shows "False", any other number,
    // such as 5, "True".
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
    // Case counts: "true" is none of the three accepted words and is stored as 0.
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
    // The browser runs windows of its own, whose owner it knows.
    RunRowDialog([this](QWidget *) -> std::optional<std::string> {
        std::string chosen = m_onBrowse(*this);
        if (chosen.empty())
            return std::nullopt;
        return chosen;
    });
}
