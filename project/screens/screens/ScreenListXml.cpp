/*
 * Stores a list of screens as child elements of a named container and rebuilds it from them.
 * Reading looks up each screen's type first, because the type decides which class is made to load
 * the rest.
 */
#include "project/screens/screens/ScreenListXml.h"

#include "project/screens/screens/ScreenProjectServices.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"

bool WriteXmlObjectList(CXmlDocument &doc, std::string_view container,
                        const CPMRScreenList &screens)
{
    doc.AddElementEx(container, {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    for (const auto &screen : screens)
        screen->SaveXml(doc, true);
    doc.LeaveElement();
    return true;
}

bool ReadXmlScreenList(CXmlDocument &doc, CPMRScreenList &screens, std::string_view container,
                       int extra)
{
    screens.clear();
    doc.RewindChildren();
    // A missing container counts as success and leaves the list empty.
    if (!doc.FindNextChildElement(container))
        return true;
    doc.EnterElement();
    while (doc.FindNextChildElement("Screen")) {
        doc.EnterElement();
        doc.RewindChildren();
        const bool hasType = doc.FindNextChildElement("Type");
        const std::uint32_t type = hasType ? pm::crtStrtoul(doc.GetChildText(), 10) : 0;
        // Left before the type is checked, so that a skipped element still leaves the search among
        // the container's children.
        doc.LeaveElement();
        if (!hasType)
            continue;
        std::unique_ptr<CPMRScreenBase> screen =
            pm::screenProjectServices().CreateScreenOfType(static_cast<int>(type), extra);
        // A screen that cannot be made or loaded is dropped, and reading goes on with the next.
        if (screen && screen->LoadXml(doc, true))
            screens.push_back(std::move(screen));
    }
    doc.LeaveElement();
    return true;
}
