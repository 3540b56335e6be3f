/*
 * Fills a code template from a "Template" element, leaving that element on success and on a
 * missing required text alike, so that the caller can go on to the next one.
 */
#include "scripting/scripts/CCodeTemplate.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"

bool CCodeTemplate::LoadXml(CXmlDocument &doc)
{
    if (doc.GetChildElementName() == "Template") {
        m_propertyTable = doc.GetChildAttribute("PropertyTable") == "yes";
        if (!doc.EnterElement())
            return false;
    } else if (doc.GetElementNameAt(doc.GetCurrentPosition()) == "Template") {
        m_propertyTable = doc.GetAttribute("PropertyTable") == "yes";
    } else {
        return false;
    }
    std::string type;
    if (!ReadXmlString(doc, "Name", m_name)) {
        doc.LeaveElement();
        return false;
    }
    // Assigned in both cases, so a missing or different "Type" resets the flag to a plain
    // template.
    m_wrap = ReadXmlString(doc, "Type", type) && type == "wrap";
    if (!ReadXmlString(doc, "Top", m_top)) {
        doc.LeaveElement();
        return false;
    }
    ReadXmlString(doc, "Bottom", m_bottom);
    doc.LeaveElement();
    return true;
}
