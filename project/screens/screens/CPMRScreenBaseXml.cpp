// The screen's XML form: the "Screen" element of project and screen files.

#include "project/screens/screens/CPMRScreenBase.h"

#include "project/screens/controls/ControlFactory.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"

bool CPMRScreenBase::SaveXml(CXmlDocument &doc, bool withLanguages)
{
    RemoveUnusedItemMessages();
    doc.AddElementEx("Screen", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlUInt(doc, "Type", static_cast<std::uint32_t>(m_Type));
    WriteXmlString(doc, "Name", m_Name);
    WriteXmlInt(doc, "BannerStyle", m_BannerStyle);
    WriteXmlString(doc, "TemplateName", m_TemplateName);
    WriteXmlInt(doc, "OverrideProjTheme", m_OverrideProjTheme);
    m_Style.SaveXml(doc);
    SaveTypeXml(doc);
    WriteEventsSection(doc, m_Events);
    doc.AddElementEx("Controls", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    for (const auto &control : m_Controls)
        control->SaveXml(doc, false);
    // A group box leaves the position inside its own "Control": then this
    // steps out of that one only, and what follows nests one level deeper,
    // as stored project files do.
    doc.LeaveElement();
    if (withLanguages) {
        WriteLanguageFileList(doc, m_Languages);
        AddItemMessages();
    }
    doc.LeaveElement();
    return true;
}

bool CPMRScreenBase::LoadXml(CXmlDocument &doc, bool withLanguages)
{
    if (doc.GetChildElementName() != "Screen") {
        doc.RewindChildren();
        if (!doc.FindNextChildElement("Screen"))
            return false;
    }
    doc.EnterElement();
    // Without a type or a name the position goes back out of "Screen", so a
    // reader of a list of screens goes on with the next one.
    doc.RewindChildren();
    if (!doc.FindNextChildElement("Type")) {
        doc.LeaveElement();
        return false;
    }
    m_Type = pm::crtStrtol(doc.GetChildText(), 10);
    if (!ReadXmlString(doc, "Name", m_Name)) {
        doc.LeaveElement();
        return false;
    }
    ReadXmlInt(doc, "BannerStyle", m_BannerStyle);
    ReadXmlString(doc, "TemplateName", m_TemplateName);
    ReadXmlInt(doc, "OverrideProjTheme", m_OverrideProjTheme);
    m_Style.LoadXml(doc);
    // The images were prepared for the old banner style and style.
    FreeImages();
    LoadTypeXml(doc);

    doc.RewindChildren();
    if (doc.FindNextChildElement("Events")) {
        m_Events.clear();
        doc.EnterElement();
        while (doc.FindNextChildElement("Event")) {
            auto event = std::make_unique<CBWEvent>();
            if (event->ReadXml(doc))
                m_Events.push_back(std::move(event));
        }
        doc.LeaveElement();
    }

    doc.RewindChildren();
    if (doc.FindNextChildElement("Controls")) {
        DestroyControlWindows();
        m_Controls.clear();
        doc.EnterElement();
        while (doc.FindNextChildElement("Control")) {
            doc.EnterElement();
            doc.RewindChildren();
            const bool hasType = doc.FindNextChildElement("Type");
            const int type = hasType ? pm::crtStrtol(doc.GetChildText(), 10) : 0;
            doc.LeaveElement();
            if (!hasType)
                continue;
            std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
            if (control && control->LoadXml(doc))
                m_Controls.push_back(std::move(control));
        }
        doc.LeaveElement();
    }

    if (withLanguages) {
        doc.RewindChildren();
        if (doc.FindNextChildElement("Languages")) {
            deleteLanguages();
            ReadLanguageFileList(doc, m_Languages);
        }
        AddItemMessages();
    }

    for (const auto &control : m_Controls)
        control->MoveXmlFilePathToLanguages(*this);

    doc.LeaveElement();
    return true;
}
