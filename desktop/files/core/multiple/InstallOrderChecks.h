#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CMultiPropInstallOrder;

namespace pm {

// The two fields of the install-order dialog.
enum class InstallOrderField { First, Second };

// The verdict on the install-order dialog's fields: valid, or the message
// (caption "Invalid Parameters") and the field that gets the focus.
struct InstallOrderCheck
{
    bool valid = true;
    std::string message;
    InstallOrderField field = InstallOrderField::First;
};

// A field's number as the dialog reads it: leading digits after an optional
// sign; an empty text or a lone sign is 0. Held at the 32-bit limits.
std::int32_t ParseInstallOrderText(std::string_view text);

// Checks the fields for `mode` against the holder's collected orders: each
// number is a number within the 32-bit range, and no order the change would
// write leaves that range: adding and subtracting are checked against both
// the smallest and the largest order, renumbering against the last number it
// writes. `lastEdited` is the field a renumbering's range failure points at.
InstallOrderCheck CheckInstallOrderFields(int mode, std::string_view first,
                                          std::string_view second,
                                          const CMultiPropInstallOrder &holder,
                                          InstallOrderField lastEdited);

} // namespace pm
