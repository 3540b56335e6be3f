/*
 * Moves radio button, combo box and edit field records to and from a binary archive and XML. The
 * archive form carries no field names, so it depends on storing and loading in the same order,
 * while the XML form finds each field by its name. On the XML side, saving opens a child element
 * and closes it again; loading goes through RecordScope, which uses EnterRecordElement to find the
 * element and restores the document's position afterwards.
 */
#include "desktop/screens/properties/core/items/ItemRecords.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace pm {

// The child is tried first and the current element second, so a caller may stand either on the
// parent or on the record itself.
bool EnterRecordElement(CXmlDocument &doc, const char *name, bool &entered)
{
    // Cleared before anything can fail, so a caller that steps out only when this is set stays
    // correct on every return path.
    entered = false;
    if (doc.GetChildPosition() > 0 && doc.GetChildElementName() == name) {
        // When stepping in fails, `entered` is still false and the caller does not leave an
        // element it never went into.
        if (!doc.EnterElement())
            return false;
        entered = true;
        return true;
    }
    // Here the document already stands on the record. `entered` stays false although the result
    // may be true, since stepping out would move the caller off its own element.
    return doc.GetCurrentPosition() > 0
           && doc.GetElementNameAt(doc.GetCurrentPosition()) == name;
}

} // namespace pm

namespace {

// The caller's element is current again after reading.
class RecordScope
{
public:
    RecordScope(CXmlDocument &doc, const char *name) : m_doc(doc)
    {
        m_ok = pm::EnterRecordElement(doc, name, m_entered);
    }
    ~RecordScope()
    {
        // Runs on every way out of a LoadXml, the early return included. It depends on m_entered
        // and not on m_ok, because a record found as the current element is ok without having been
        // entered.
        if (m_entered)
            m_doc.LeaveElement();
    }
    // A copy would step out a second time when destroyed, leaving the document one level too high.
    RecordScope(const RecordScope &) = delete;
    RecordScope &operator=(const RecordScope &) = delete;
    bool ok() const { return m_ok; }

private:
    CXmlDocument &m_doc;
    bool m_entered = false;
    bool m_ok = false;
};

// Leaves the document inside the new element, so the fields written next become its children. The
// caller must match it with one LeaveElement, or the following record would be nested in this one.
void beginRecord(CXmlDocument &doc, const char *name)
{
    doc.AddElementEx(name, {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
}

} // namespace

// --- Radio buttons

void CRadioElement::Serialize(pm::Archive &ar)
{
    // Stands before the branch so that the version comes first in both directions.
    ar.serializeRecordVersion();
    // The two chains must name the same fields in the same order. If only one had m_Enabled and
    // m_Visible swapped, a record stored as enabled 1, visible 0 would come back as enabled 0,
    // visible 1.
    if (ar.isStoring())
        ar << m_ID << m_Enabled << m_Visible << m_Caption;
    else
        ar >> m_ID >> m_Enabled >> m_Visible >> m_Caption;
}

bool CRadioElement::SaveXml(CXmlDocument &doc) const
{
    beginRecord(doc, "RadioButton");
    WriteXmlInt(doc, "ID", m_ID);
    WriteXmlUInt(doc, "Enabled", m_Enabled);
    WriteXmlUInt(doc, "Visible", m_Visible);
    WriteXmlString(doc, "Caption", m_Caption);
    doc.LeaveElement();
    return true;
}

bool CRadioElement::LoadXml(CXmlDocument &doc)
{
    RecordScope scope(doc, "RadioButton");
    if (!scope.ok())
        return false;
    // The results of the reads are ignored on purpose of the keep-its-value rule: in a newly made
    // record, a missing ID leaves -99.
    ReadXmlInt(doc, "ID", m_ID);
    ReadXmlByte(doc, "Enabled", m_Enabled);
    ReadXmlByte(doc, "Visible", m_Visible);
    ReadXmlString(doc, "Caption", m_Caption);
    return true;
}

// --- Combo boxes

void CComboElement::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // A field added here has to go into both chains, and into SaveXml and LoadXml as well, or it
    // would be lost in undo or on the clipboard.
    if (ar.isStoring())
        ar << m_ID << m_Enabled << m_Visible << m_Sorted << m_Caption << m_Variable
           << m_DefaultText << m_Items << m_Lines << m_ComboType;
    else
        ar >> m_ID >> m_Enabled >> m_Visible >> m_Sorted >> m_Caption >> m_Variable
            >> m_DefaultText >> m_Items >> m_Lines >> m_ComboType;
}

bool CComboElement::SaveXml(CXmlDocument &doc) const
{
    beginRecord(doc, "ComboBox");
    WriteXmlInt(doc, "ID", m_ID);
    WriteXmlUInt(doc, "Enabled", m_Enabled);
    WriteXmlUInt(doc, "Visible", m_Visible);
    WriteXmlUInt(doc, "Sorted", m_Sorted);
    WriteXmlString(doc, "Caption", m_Caption);
    WriteXmlString(doc, "Variable", m_Variable);
    WriteXmlString(doc, "DefaultText", m_DefaultText);
    WriteXmlString(doc, "Items", m_Items);
    WriteXmlInt(doc, "Lines", m_Lines);
    WriteXmlInt(doc, "ComboType", m_ComboType);
    doc.LeaveElement();
    return true;
}

bool CComboElement::LoadXml(CXmlDocument &doc)
{
    RecordScope scope(doc, "ComboBox");
    if (!scope.ok())
        return false;
    ReadXmlInt(doc, "ID", m_ID);
    ReadXmlByte(doc, "Enabled", m_Enabled);
    ReadXmlByte(doc, "Visible", m_Visible);
    ReadXmlByte(doc, "Sorted", m_Sorted);
    ReadXmlString(doc, "Caption", m_Caption);
    ReadXmlString(doc, "Variable", m_Variable);
    ReadXmlString(doc, "DefaultText", m_DefaultText);
    ReadXmlString(doc, "Items", m_Items);
    ReadXmlInt(doc, "Lines", m_Lines);
    ReadXmlInt(doc, "ComboType", m_ComboType);
    return true;
}

// --- Edit fields

void CEditElement::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // Flags and strings are mixed in this order, m_Visible coming after m_ButtonText, so the
    // fields must not be regrouped by type in one chain alone.
    if (ar.isStoring())
        ar << m_ID << m_Enabled << m_ShowButton << m_ButtonText << m_Visible << m_DefaultText
           << m_LabelText << m_Mask << m_Placeholder << m_Variable << m_InputStyle
           << m_Alignment << m_StartNewRow << m_Columns;
    else
        ar >> m_ID >> m_Enabled >> m_ShowButton >> m_ButtonText >> m_Visible >> m_DefaultText
            >> m_LabelText >> m_Mask >> m_Placeholder >> m_Variable >> m_InputStyle
            >> m_Alignment >> m_StartNewRow >> m_Columns;
}

bool CEditElement::SaveXml(CXmlDocument &doc) const
{
    beginRecord(doc, "EditField");
    WriteXmlInt(doc, "ID", m_ID);
    WriteXmlUInt(doc, "Enabled", m_Enabled);
    WriteXmlUInt(doc, "ShowButton", m_ShowButton);
    WriteXmlString(doc, "ButtonText", m_ButtonText);
    WriteXmlUInt(doc, "Visible", m_Visible);
    WriteXmlString(doc, "DefaultText", m_DefaultText);
    WriteXmlString(doc, "LabelText", m_LabelText);
    WriteXmlString(doc, "Mask", m_Mask);
    WriteXmlString(doc, "Placeholder", m_Placeholder);
    WriteXmlString(doc, "Variable", m_Variable);
    WriteXmlInt(doc, "InputStyle", m_InputStyle);
    WriteXmlInt(doc, "Alignment", m_Alignment);
    WriteXmlUInt(doc, "StartNewRow", m_StartNewRow);
    WriteXmlInt(doc, "Columns", m_Columns);
    doc.LeaveElement();
    return true;
}

bool CEditElement::LoadXml(CXmlDocument &doc)
{
    RecordScope scope(doc, "EditField");
    if (!scope.ok())
        return false;
    ReadXmlInt(doc, "ID", m_ID);
    ReadXmlByte(doc, "Enabled", m_Enabled);
    ReadXmlByte(doc, "ShowButton", m_ShowButton);
    ReadXmlString(doc, "ButtonText", m_ButtonText);
    ReadXmlByte(doc, "Visible", m_Visible);
    ReadXmlString(doc, "DefaultText", m_DefaultText);
    ReadXmlString(doc, "LabelText", m_LabelText);
    ReadXmlString(doc, "Mask", m_Mask);
    ReadXmlString(doc, "Placeholder", m_Placeholder);
    ReadXmlString(doc, "Variable", m_Variable);
    ReadXmlInt(doc, "InputStyle", m_InputStyle);
    ReadXmlInt(doc, "Alignment", m_Alignment);
    ReadXmlByte(doc, "StartNewRow", m_StartNewRow);
    // A record pasted without a width would fail its dialog's range check at
    // once; it takes the width the screen gives such a field.
    if (!ReadXmlInt(doc, "Columns", m_Columns))
        m_Columns = kDefaultColumns;
    // A missing width is not a refusal; only a wrong element name or a failed step into the
    // element gives false.
    return true;
}
