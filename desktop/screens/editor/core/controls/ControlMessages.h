#pragma once

#include "project/screens/controls/CScreenCtrlMsg.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CPMRCtrlBase;

namespace pm {

// The message ids a control window reports to its screen.
enum ControlMessageId : int {
    kMsgClick = 110,
    kMsgTextChanged = 115,
    kMsgSelectionChanged = 130,
    kMsgPackageCheckChanged = 135,
    kMsgCanvasTimer = 150,
    kMsgScrolled = 155,
    kMsgScrolledToEnd = 160,
};

// A vertical scroll bar as the edit windows read it: the range, the page and
// the position, in the desktop's sense (the last value shown is max).
struct ScrollPosition
{
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

// What the package tree reports about one of its items.
struct PackageItemReport
{
    int type = 0;
    int nCtrlID = 0;
    std::string packageId;
    int state = 0;
    std::int64_t size = 0;
    std::string description;
    bool expanded = false;
    bool totalSizeVisible = false;
};

// Builds the control messages the windows of a screen report, detail by
// detail in the order the screen's script sees them. A text detail is escaped
// here, once, so that the script line made from it stays a valid Lua string.
class ControlMessages
{
public:
    static void AddText(CScreenCtrlMsg &message, std::string name, std::string_view text);
    static void AddBoolean(CScreenCtrlMsg &message, std::string name, bool value);
    static void AddNumber(CScreenCtrlMsg &message, std::string name, std::int64_t value);

    // 110 without details (push button, billboard).
    static std::unique_ptr<CScreenCtrlMsg> Click(int controlId);
    // 110 with "Checked" (check box, radio button).
    static std::unique_ptr<CScreenCtrlMsg> Checked(int controlId, bool checked);
    // 115 with "Text".
    static std::unique_ptr<CScreenCtrlMsg> TextChanged(int controlId, std::string_view text);
    // 130 with "CurSel" (1-based, -1 for none) and "Text" (empty for none);
    // `index` is the 0-based selection, -1 when nothing is selected.
    static std::unique_ptr<CScreenCtrlMsg> ComboSelection(int controlId, int index,
                                                          std::string_view text);
    // 130 without details (list boxes).
    static std::unique_ptr<CScreenCtrlMsg> ListSelection(int controlId);
    // Whether the last page of the text is in view.
    static bool LastPageInView(const ScrollPosition &scroll);
    // 160 when the last page is in view, else 155; "Text" either way.
    static std::unique_ptr<CScreenCtrlMsg> Scrolled(int controlId, const ScrollPosition &scroll,
                                                    std::string_view text);
    // 130 or 135 with the item's details.
    static std::unique_ptr<CScreenCtrlMsg> PackageItem(int controlId, int messageId,
                                                       const PackageItemReport &item);

    // Hands the message to the model's screen and deletes it; 0 without a model.
    static int Deliver(CPMRCtrlBase *model, std::unique_ptr<CScreenCtrlMsg> message);
};

} // namespace pm
