/*
 * Holds the progress flag and the ordered screens shown during installation, and carries both
 * through the archive and XML. The archive restores screens through the object list, whereas the
 * XML reader must learn each screen's type before it can ask the project services to make the
 * object that then reads itself. The reader and writer leave each element they enter, so the
 * caller's place in the document is kept.
 */
#include "project/screens/screens/CDuringInstallingScreenData.h"

#include "project/screens/screens/ScreenProjectServices.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

// Screens of the list are made as while-installing screens.
constexpr int kWhileInstalling = 1;

} // namespace

const pm::ArchiveClass &CDuringInstallingScreenData::archiveClass()
{
    // Built on the first call, so the registration below can use it during static initialization.
    static const pm::ArchiveClass cls("CDuringInstallingScreenData", 1, true,
                                      pm::ArchiveClass::factoryOf<CDuringInstallingScreenData>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCDuringInstallingScreenData = (CDuringInstallingScreenData::archiveClass(), true);

CDuringInstallingScreenData::CDuringInstallingScreenData()
{
    Reset();
}

CDuringInstallingScreenData::~CDuringInstallingScreenData() = default;

void CDuringInstallingScreenData::Reset()
{
    m_ShowProgress = 1;
    m_Screens.clear();
}

void CDuringInstallingScreenData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        ar << m_ShowProgress;
        ar.writeObjectList(m_Screens);
        return;
    }
    ar >> m_ShowProgress;
    m_Screens.clear();
    ar.readObjectList(m_Screens);
}

bool CDuringInstallingScreenData::WriteXml(CXmlDocument &doc) const
{
    doc.AddElementEx("DuringInstScreenData", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlInt(doc, "ShowProgress", m_ShowProgress);
    doc.AddElementEx("Screens", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    for (const auto &screen : m_Screens)
        screen->SaveXml(doc, true);
    doc.LeaveElement();
    doc.LeaveElement();
    return true;
}

bool CDuringInstallingScreenData::ReadXml(CXmlDocument &doc)
{
    // The cursor may already be on the element; only otherwise is the search restarted from the
    // first child.
    if (doc.GetChildElementName() != "DuringInstScreenData") {
        doc.RewindChildren();
        if (!doc.FindNextChildElement("DuringInstScreenData"))
            return true;
    }
    doc.EnterElement();
    ReadXmlInt(doc, "ShowProgress", m_ShowProgress);
    // "Screens" is expected after "ShowProgress", where the writer puts it.
    if (doc.FindNextChildElement("Screens")) {
        // Cleared only once "Screens" is found, so data without that element keeps the screens
        // already held.
        m_Screens.clear();
        doc.EnterElement();
        while (doc.FindNextChildElement("Screen")) {
            // The type is looked up inside the element, which is then left again, so that "Screen"
            // is once more the current child when the new object's own reader starts. A screen
            // without a type is skipped after leaving, and the loop moves on to the next one.
            doc.EnterElement();
            doc.RewindChildren();
            const bool hasType = doc.FindNextChildElement("Type");
            const int type = hasType ? pm::crtStrtol(doc.GetChildText(), 10) : 0;
            doc.LeaveElement();
            if (!hasType)
                continue;
            std::unique_ptr<CPMRScreenBase> screen =
                pm::screenProjectServices().CreateScreenOfType(type, kWhileInstalling);
            if (screen && screen->LoadXml(doc, true))
                m_Screens.push_back(std::move(screen));
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}
