#pragma once

#include "project/screens/windows/ScreenWindow.h"

#include <cstdint>

namespace pm {

enum ListBoxStyles : std::uint32_t {
    LBS_NOTIFY = 0x1,
    LBS_SORT = 0x2,
    LBS_OWNERDRAWFIXED = 0x10,
    LBS_HASSTRINGS = 0x40,
    LBS_NOINTEGRALHEIGHT = 0x100,
    LBS_EXTENDEDSEL = 0x800,
};

// LB_ERR
constexpr int kListError = -1;

// The owner-drawn list window of a list box: a plain list (Kind List) or a
// list with a check box per item (Kind CheckList). When the user toggles an
// item's check box it calls its owner's NotifyItemChange(index, 110).
class ListWindow : public ScreenWindow
{
public:
    virtual void SetColours(Colour background, Colour text) = 0;
    virtual void SetBackgroundBrush(Colour colour) = 0;
    // Check lists only.
    virtual void SetUseSystemColours(bool useSystem) = 0;

    // LB_ADDSTRING and LB_INSERTSTRING (index -1 appends): the new item's index
    // or kListError.
    virtual int AddString(std::string_view text) = 0;
    virtual int InsertString(int index, std::string_view text) = 0;
    // LB_DELETESTRING: the number of items left, or kListError.
    virtual int DeleteString(int index) = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetText(int index) const = 0;
    virtual void ResetContent() = 0;
    // LB_GETSEL, LB_SETSEL (multiple selection), LB_SETCURSEL, LB_GETCURSEL.
    virtual int GetSel(int index) const = 0;
    virtual void SetSel(int index, bool selected) = 0;
    virtual void SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual void SetItemData(int index, std::uintptr_t data) = 0;
    virtual std::uintptr_t GetItemData(int index) const = 0;
    // The check state of an item (check lists).
    virtual void SetCheck(int index, int state) = 0;
    virtual int GetCheck(int index) const = 0;
    // WM_SETREDRAW.
    virtual void SetRedraw(bool redraw) = 0;
    // Sets the horizontal scroll extent to the widest item text.
    virtual void UpdateHorizontalExtent() = 0;
};

} // namespace pm
