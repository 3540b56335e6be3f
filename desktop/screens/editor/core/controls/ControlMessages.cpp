/*
 * Turns what happens in a control window into a message for the screen. A builder creates the
 * message with its control and message id and adds details through AddText, AddBoolean and
 * AddNumber; the caller then passes it to Deliver, which hands it to the model. Nothing is stored
 * between calls, and ownership moves with the unique_ptr from builder to Deliver.
 */
#include "desktop/screens/editor/core/controls/ControlMessages.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/LuaStrings.h"

namespace pm {

void ControlMessages::AddText(CScreenCtrlMsg &message, std::string name, std::string_view text)
{
    // The text must arrive here unescaped: escaping it beforehand would double the escapes.
    message.AddDetail(CScreenCtrlMsgDetail::KindText, std::move(name), EscapeLuaString(text));
}

void ControlMessages::AddBoolean(CScreenCtrlMsg &message, std::string name, bool value)
{
    // Details travel as text, so the value is spelled as the Lua literal.
    message.AddDetail(CScreenCtrlMsgDetail::KindBoolean, std::move(name),
                      value ? "true" : "false");
}

void ControlMessages::AddNumber(CScreenCtrlMsg &message, std::string name, std::int64_t value)
{
    message.AddDetail(CScreenCtrlMsgDetail::KindNumber, std::move(name), formatInt(value));
}

std::unique_ptr<CScreenCtrlMsg> ControlMessages::Click(int controlId)
{
    return std::make_unique<CScreenCtrlMsg>(controlId, kMsgClick);
}

std::unique_ptr<CScreenCtrlMsg> ControlMessages::Checked(int controlId, bool checked)
{
    auto message = std::make_unique<CScreenCtrlMsg>(controlId, kMsgClick);
    AddBoolean(*message, "Checked", checked);
    return message;
}

std::unique_ptr<CScreenCtrlMsg> ControlMessages::TextChanged(int controlId, std::string_view text)
{
    auto message = std::make_unique<CScreenCtrlMsg>(controlId, kMsgTextChanged);
    AddText(*message, "Text", text);
    return message;
}

std::unique_ptr<CScreenCtrlMsg> ControlMessages::ComboSelection(int controlId, int index,
                                                                std::string_view text)
{
    auto message = std::make_unique<CScreenCtrlMsg>(controlId, kMsgSelectionChanged);
    // Any negative index counts as no selection, and the text passed with it is ignored, so the
    // script never gets -1 together with an item's text.
    const bool none = index < 0;
    // Index 0 is reported as 1. The index is widened before the addition, so the largest int does
    // not overflow.
    AddNumber(*message, "CurSel", none ? -1 : std::int64_t{index} + 1);
    AddText(*message, "Text", none ? std::string_view{} : text);
    return message;
}

std::unique_ptr<CScreenCtrlMsg> ControlMessages::ListSelection(int controlId)
{
    return std::make_unique<CScreenCtrlMsg>(controlId, kMsgSelectionChanged);
}

bool ControlMessages::LastPageInView(const ScrollPosition &scroll)
{
    // With max 99 and page 20, position 80 is the end (99 < 100) but 79 is not (99 < 99 fails).
    // The sum is formed in 64 bits so that it cannot overflow. A scroll bar with all values zero
    // does not count as at the end.
    return std::int64_t{scroll.max} < std::int64_t{scroll.pos} + scroll.page;
}

std::unique_ptr<CScreenCtrlMsg>
ControlMessages::Scrolled(int controlId, const ScrollPosition &scroll, std::string_view text)
{
    const int id = LastPageInView(scroll) ? kMsgScrolledToEnd : kMsgScrolled;
    auto message = std::make_unique<CScreenCtrlMsg>(controlId, id);
    AddText(*message, "Text", text);
    return message;
}

std::unique_ptr<CScreenCtrlMsg> ControlMessages::PackageItem(int controlId, int messageId,
                                                             const PackageItemReport &item)
{
    // The message id is taken as given; the caller chooses between a selection change and a check
    // change.
    auto message = std::make_unique<CScreenCtrlMsg>(controlId, messageId);
    AddNumber(*message, "Type", item.type);
    AddNumber(*message, "nCtrlID", item.nCtrlID);
    AddText(*message, "strCtrlID", item.packageId);
    AddNumber(*message, "State", item.state);
    AddNumber(*message, "Size", item.size);
    AddText(*message, "Description", item.description);
    AddBoolean(*message, "Expanded", item.expanded);
    AddBoolean(*message, "TotalSizeVisible", item.totalSizeVisible);
    return message;
}

int ControlMessages::Deliver(CPMRCtrlBase *model, std::unique_ptr<CScreenCtrlMsg> message)
{
    if (!model || !message)
        return 0;
    // The message is passed by reference and destroyed when this function returns, so the receiver
    // must not keep its address.
    return model->NotifyScreen(*message);
}

} // namespace pm
