/*
 * Fills an action definition from XML and gives it out again as prototype text or as the signature
 * for an action record. Loading shares one document cursor with the arguments, so each level must
 * leave the cursor on the element where it found it.
 */
#include "scripting/actions/CActionTemplate.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"

namespace {

// Removes trailing commas and blanks.
void trimListEnd(std::string &text)
{
    // This takes off the ", " that GetPrototype adds after the last argument. Without arguments
    // the text ends in "(" and stays whole.
    while (!text.empty() && (text.back() == ',' || text.back() == ' '))
        text.pop_back();
}

} // namespace

bool CActionTemplate::LoadXml(CXmlDocument &doc)
{
    m_Arguments.clear();
    // The cursor may stand on the "Action" child or already inside it. Only the first case enters,
    // but both leave at the end, so either way the cursor finishes at the parent's level.
    if (doc.GetChildElementName() == "Action") {
        if (!doc.EnterElement())
            return false;
    } else if (doc.GetElementNameAt(doc.GetCurrentPosition()) != "Action") {
        return false;
    }
    if (!ReadXmlString(doc, "Name", m_Name)) {
        doc.LeaveElement();
        return false;
    }
    ReadXmlString(doc, "Description", m_Description);
    ReadXmlString(doc, "ReturnValueType", m_ReturnValueType);
    doc.RewindChildren();
    if (doc.FindNextChildElement("Arguments") && doc.EnterElement()) {
        while (doc.FindNextChildElement("Arg")) {
            auto argument = std::make_unique<CActionArgument>();
            if (argument->LoadXml(doc))
                m_Arguments.push_back(std::move(argument));
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

std::string CActionTemplate::GetPrototype() const
{
    std::string text;
    if (!m_ReturnValueType.empty())
        text += m_ReturnValueType + " ";
    text += m_Name + "(";
    for (const auto &argument : m_Arguments) {
        text += argument->m_Type + " " + argument->m_Name;
        if (!argument->m_Default.empty())
            text += " = " + argument->m_Default;
        text += ", ";
    }
    trimListEnd(text);
    return text + ")";
}

pm::ActionSignature CActionTemplate::GetSignature() const
{
    pm::ActionSignature signature;
    signature.name = m_Name;
    signature.returnValueType = m_ReturnValueType;
    // The parameter takes the easy mode default, the value for a new action, not m_Default, which
    // is prototype text.
    for (const auto &argument : m_Arguments)
        signature.parameters.push_back({argument->m_Type, argument->m_EasyModeDefault});
    return signature;
}
