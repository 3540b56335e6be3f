/*
 * Supplies the radio-button parts of a multi-item screen: the base class gets a shape, and the
 * overrides here create, reset, fill, measure and place the control of a given index. The index
 * ties everything together, since it yields both the control ID and the caption message id. Clicks
 * arrive in OnCtrlMessage, which updates the design variable and the default selection;
 * showItemControls later turns that default into a check mark. The default selection is a control
 * ID, not an index. The archive and XML methods carry the same four fields and have to change
 * together.
 */
#include "project/screens/screens/CPMRScreenRadioButtons.h"

#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/controls/ItemNumberText.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

// The entries are matched to the members of Shape by position, so their order matters.
const pm::MultiItemScreen::Shape kRadioButtonsShape = {
    CPMRScreenRadioButtons::kTypeCode,
    CPMRScreenRadioButtons::kItemLimit,
    CPMRScreenRadioButtons::kItemLimit,
    "NumRadioButtons",
    "Radio",
    true,
    false,
    "Please select one of the following options:",
    "",
};

} // namespace

const pm::ArchiveClass &CPMRScreenRadioButtons::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenRadioButtons>("CPMRScreenRadioButtons",
                                                      CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenRadioButtons = (CPMRScreenRadioButtons::archiveClass(), true);

CPMRScreenRadioButtons::CPMRScreenRadioButtons()
    : MultiItemScreen(kRadioButtonsShape), m_CaptionIds(kItemLimit)
{
    // Run from this constructor because virtual calls made in the base constructor would not reach
    // the overrides of this class. m_CaptionIds already has its 32 entries by now.
    CPMRScreenRadioButtons::ResetToDefaults();
    // Only a new screen gets these; a reset keeps them.
    m_Cols = 4;
    m_Distribute = 1;
    m_DefaultSelection = kNoItem;
    m_Variable = "%RadioSelection%";
}

CPMRScreenRadioButtons::~CPMRScreenRadioButtons() = default;

void CPMRScreenRadioButtons::InitItemMessageIds()
{
    // Fills all 32 entries, however many radio buttons are in use.
    for (int index = 0; index < kItemLimit; ++index)
        m_CaptionIds[static_cast<std::size_t>(index)] = captionId(index);
}

std::string CPMRScreenRadioButtons::captionId(int index) const
{
    // Message numbers count from 1: index 0 gives number 1 and index 31 gives number 32.
    return pm::numberedText("IDS_CTRL_RADIO_BUTTON_", index + 1);
}

CPMRCtrlRadioButton *CPMRScreenRadioButtons::radioButton(int index) const
{
    // Index 3 is the control with ID 607. The result can be null, so callers that use the pointer
    // themselves check it.
    return itemControl<CPMRCtrlRadioButton>(kRadioBaseId, index);
}

pm::MultiItemScreen::MessagePairs CPMRScreenRadioButtons::itemMessages(int index, bool) const
{
    return {{captionId(index), pm::numberedText("Option ", index + 1)}};
}

void CPMRScreenRadioButtons::createItemControls(int index)
{
    auto radio = std::make_unique<CPMRCtrlRadioButton>();
    radio->m_ID = kRadioBaseId + index;
    radio->m_Visible = 0;
    radio->m_Enabled = 0;
    radio->m_CheckState = 0;
    // All of them form one group.
    radio->m_Group = 1;
    // The range spans all 32 possible IDs, 604 to 635, even when fewer buttons are in use.
    radio->m_StartID = kRadioBaseId;
    radio->m_EndID = kRadioLastId;
    radio->SetText(messageText(captionId(index)));
    // The list takes ownership here, so every field has to be set before this line.
    appendItemControl(std::move(radio));
}

void CPMRScreenRadioButtons::resetItemControls(int index)
{
    resetItemText(radioButton(index), captionId(index));
}

void CPMRScreenRadioButtons::showItemControls(int index)
{
    CPMRCtrlRadioButton *radio = radioButton(index);
    // Uses the stored id rather than captionId, so InitItemMessageIds must have filled this entry
    // first.
    showItemText(radio, m_CaptionIds[static_cast<std::size_t>(index)]);
    if (radio) {
        // The field only; no window exists yet.
        radio->m_CheckState = radio->m_ID == m_DefaultSelection ? 1 : 0;
    }
}

int CPMRScreenRadioButtons::GetItemsHeight(pm::ScreenWindow *parent)
{
    return boxColumnsHeight<CPMRCtrlRadioButton>(parent, m_Cols, kRadioBaseId);
}

void CPMRScreenRadioButtons::placeItems(Frame &frame)
{
    placeBoxColumns<CPMRCtrlRadioButton>(frame, m_Cols, m_Distribute, kRadioBaseId, 0);
}

void CPMRScreenRadioButtons::OnCtrlMessage(CScreenCtrlMsg *message)
{
    // A null message, another kind of message or an ID outside 604 to 635 skips this block but
    // still reaches the base class below.
    if (message && message->m_MsgID == CScreenCtrlMsg::kClick
        && message->m_CtrlID >= kRadioBaseId && message->m_CtrlID <= kRadioLastId) {
        const int id = message->m_CtrlID;
        auto *radio = dynamic_cast<CPMRCtrlRadioButton *>(FindControlById(id));
        if (radio && radio->m_Enabled && radio->GetCheck())
            SetDesignVariable(m_Variable, pm::formatInt(id));
        // Also a click the variable did not take becomes the default.
        m_DefaultSelection = id;
    }
    CPMRScreenNavigateBtnsBase::OnCtrlMessage(message);
}

void CPMRScreenRadioButtons::serializeTypeFields(pm::Archive &ar)
{
    // The archive stores no field names, so both branches must list the same fields in the same
    // order.
    if (ar.isStoring())
        ar << m_Cols << m_Distribute << m_DefaultSelection << m_Variable;
    else
        ar >> m_Cols >> m_Distribute >> m_DefaultSelection >> m_Variable;
}

void CPMRScreenRadioButtons::loadTypeFields(CXmlDocument &doc)
{
    ReadXmlInt(doc, "Cols", m_Cols);
    ReadXmlInt(doc, "Distribute", m_Distribute);
    ReadXmlInt(doc, "DefaultSelection", m_DefaultSelection);
    ReadXmlString(doc, "Variable", m_Variable);
}

void CPMRScreenRadioButtons::saveTypeFields(CXmlDocument &doc) const
{
    WriteXmlInt(doc, "Cols", m_Cols);
    WriteXmlInt(doc, "Distribute", m_Distribute);
    WriteXmlInt(doc, "DefaultSelection", m_DefaultSelection);
    WriteXmlString(doc, "Variable", m_Variable);
}
