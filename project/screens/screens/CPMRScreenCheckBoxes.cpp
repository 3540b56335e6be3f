/*
 * Supplies the check box part of a multi-item screen: ids, default texts, creation, display and
 * storage for each index. Layout is left to the shared column helpers, which get the column count,
 * the fill direction and the base id from here. captionId ties the steps together, since the
 * stored message, the new control and the reset control all take their text through it.
 */
#include "project/screens/screens/CPMRScreenCheckBoxes.h"

#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/ItemNumberText.h"

#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

const pm::MultiItemScreen::Shape kCheckBoxesShape = {
    CPMRScreenCheckBoxes::kTypeCode,
    CPMRScreenCheckBoxes::kItemLimit,
    CPMRScreenCheckBoxes::kItemLimit,
    "NumCheckBoxes",
    "Check",
    false,
    true,
    "Please select from the following options: ",
    "Note: You may select as many options as you want.\r\n",
};

} // namespace

const pm::ArchiveClass &CPMRScreenCheckBoxes::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenCheckBoxes>("CPMRScreenCheckBoxes",
                                                    CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenCheckBoxes = (CPMRScreenCheckBoxes::archiveClass(), true);

CPMRScreenCheckBoxes::CPMRScreenCheckBoxes() : MultiItemScreen(kCheckBoxesShape)
{
    // InitItemMessageIds dereferences all 32 entries unchecked, so they have to be there before it
    // runs.
    for (int index = 0; index < kItemLimit; ++index)
        m_ItemInfo.push_back(std::make_unique<CCheckBoxInfo>());
    CPMRScreenCheckBoxes::ResetToDefaults();
    // Only a new screen gets these; a reset keeps them.
    m_Cols = 4;
    m_Distribute = 1;
}

CPMRScreenCheckBoxes::~CPMRScreenCheckBoxes()
{
    // Called here, while m_ItemInfo still exists and virtual calls still reach this class's
    // overrides; in a base destructor neither would hold.
    Clear();
}

void CPMRScreenCheckBoxes::InitItemMessageIds()
{
    for (int index = 0; index < kItemLimit; ++index)
        m_ItemInfo[static_cast<std::size_t>(index)]->m_LocCaption = captionId(index);
}

std::string CPMRScreenCheckBoxes::captionId(int index) const
{
    // Index 0 gives IDS_CTRL_BOX ids counted from one, like the option texts and variable names.
    return pm::numberedText("IDS_CTRL_CHECK_BOX_", index + 1);
}

CPMRCtrlCheckBox *CPMRScreenCheckBoxes::checkBox(int index) const
{
    return itemControl<CPMRCtrlCheckBox>(kCheckBoxBaseId, index);
}

pm::MultiItemScreen::MessagePairs CPMRScreenCheckBoxes::itemMessages(int index, bool) const
{
    return {{captionId(index), pm::numberedText("Option ", index + 1)}};
}

void CPMRScreenCheckBoxes::createItemControls(int index)
{
    auto box = std::make_unique<CPMRCtrlCheckBox>();
    box->m_ID = kCheckBoxBaseId + index;
    box->m_Visible = 0;
    box->m_Enabled = 0;
    box->m_Checked = 0;
    // The variable name has no percent signs, unlike the one a combo box gets: index 0 is check1.
    box->m_Variable = pm::numberedText("check", index + 1);
    box->SetText(messageText(captionId(index)));
    appendItemControl(std::move(box));
}

void CPMRScreenCheckBoxes::resetItemControls(int index)
{
    // Checked and Variable keep their values.
    resetItemText(checkBox(index), captionId(index));
}

void CPMRScreenCheckBoxes::showItemControls(int index)
{
    showItemText(checkBox(index), m_ItemInfo[static_cast<std::size_t>(index)]->m_LocCaption);
}

int CPMRScreenCheckBoxes::GetItemsHeight(pm::ScreenWindow *parent)
{
    // Must use the same column count and base id as placeItems, or the height would describe
    // another arrangement than the one placed.
    return boxColumnsHeight<CPMRCtrlCheckBox>(parent, m_Cols, kCheckBoxBaseId);
}

void CPMRScreenCheckBoxes::placeItems(Frame &frame)
{
    // The bottom text keeps at least 5 pixels from the lowest check box.
    placeBoxColumns<CPMRCtrlCheckBox>(frame, m_Cols, m_Distribute, kCheckBoxBaseId, 5);
}

void CPMRScreenCheckBoxes::serializeTypeFields(pm::Archive &ar)
{
    // Columns come before the direction in both branches; the archive values carry no names to
    // sort them out by. A column count is taken as read, without a range check here.
    if (ar.isStoring())
        ar << m_Cols << m_Distribute;
    else
        ar >> m_Cols >> m_Distribute;
}

void CPMRScreenCheckBoxes::loadTypeFields(CXmlDocument &doc)
{
    ReadXmlInt(doc, "Cols", m_Cols);
    ReadXmlInt(doc, "Distribute", m_Distribute);
}

void CPMRScreenCheckBoxes::saveTypeFields(CXmlDocument &doc) const
{
    WriteXmlInt(doc, "Cols", m_Cols);
    WriteXmlInt(doc, "Distribute", m_Distribute);
}
