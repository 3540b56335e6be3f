#pragma once

#include "project/screens/windows/ScreenWindow.h"

#include <cstdint>

namespace pm {

enum ComboBoxStyles : std::uint32_t {
    CBS_DROPDOWN = 0x2,
    CBS_DROPDOWNLIST = 0x3,
    CBS_SORT = 0x100,
};

// CB_ERR
constexpr int kComboError = -1;

// The combo box window with its edit child. Before it reports a change of the
// user's choice it calls its owner's EmptyCtrlNotifyHook(0).
class ComboBoxWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::ComboBox; }

    virtual void SetColours(Colour background, Colour text) = 0;
    // Remakes the background brush as a solid brush of `colour`.
    virtual void SetBackgroundBrush(Colour colour) = 0;

    // CB_ADDSTRING and CB_INSERTSTRING (index -1 appends): the new item's index
    // or kComboError.
    virtual int AddString(std::string_view text) = 0;
    virtual int InsertString(int index, std::string_view text) = 0;
    // CB_FINDSTRINGEXACT: searches after `startAfter` (-1: from the first
    // item), wrapping round; kComboError when none matches.
    virtual int FindStringExact(int startAfter, std::string_view text) const = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetLBText(int index) const = 0;
    virtual int SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual void SetItemData(int index, std::uintptr_t data) = 0;
    virtual std::uintptr_t GetItemData(int index) const = 0;
    // CB_GETITEMHEIGHT: -1 the selection field, 0 the list items.
    virtual int GetItemHeight(int index) const = 0;
    virtual void ResetContent() = 0;
    // CB_SETEDITSEL.
    virtual void SetEditSel(int start, int end) = 0;
};

} // namespace pm
