#pragma once

#include "desktop/common/grid/PropertyGridItem.h"

#include <cstdint>
#include <functional>
#include <string>

// A yes/no item of the Style page: "True" or "False", picked from a list,
// written through to a bound whole number (1 or 0).
class CStyleYesNoItem : public pm::PropertyGridItem
{
public:
    CStyleYesNoItem(std::string caption, std::int32_t *bound);

    bool GetBool() const { return m_pBound != nullptr && *m_pBound != 0; }
    void SetBool(bool value);
    void SetValueFromText(const std::string &text) override;

private:
    std::int32_t *m_pBound;
};

// An image item of the Style page: the image's name, typed in or chosen with
// the browse button, written through to the bound name.
class CStyleImageItem : public pm::PropertyGridItem
{
public:
    CStyleImageItem(std::string caption, std::string *bound);

    // What the browse button runs (the page's image browser): the new value,
    // or an empty text for none. A new value goes through OnValueChanged.
    std::function<std::string(CStyleImageItem &)> m_onBrowse;
    // Runs the browse button's action (as pressing it does).
    void Browse();

    QWidget *CreateInplaceEditor(QWidget *parent) override;
    void OnInplaceButtonDown() override;
};
