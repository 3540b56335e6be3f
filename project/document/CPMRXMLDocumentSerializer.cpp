/*
 * Turns a project into an XML document and back, driven in both directions by one table of
 * sections. SetData has to hand over the project's parts first; without them Write and Read refuse
 * to run. Write builds the root, the declaration and the product headers, then lets the sections
 * append themselves in table order. Read checks the product ID before a section may touch the
 * project, then runs the readers in the same order. The first failure ends either run, and its
 * text, which may be empty, is kept in m_errorText.
 */
#include "project/document/CPMRXMLDocumentSerializer.h"

#include "project/variables/CSessionVariableManager.h"
#include "project/document/CPMRDocSerializeData.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "platform/ProgramVersion.h"
#include "screens/model/screens/CDuringInstallingScreenData.h"

#include <filesystem>

namespace {

constexpr const char *kRoot = "DocumentData";
// Put in front of the text of a loaded file that has no processing instruction; Write inserts the
// same declaration as a node instead.
constexpr const char *kDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";
constexpr const char *kProductType = "Pellmoor Project";

// Earlier product generations whose files this version reads as its own.
constexpr std::string_view kAcceptedIDs[] = {
    "{AFB904C4-C255-4540-B97E-A75A34F1FFB0}",
    "{C81040FA-F9D0-4DDB-AB0B-F2696E33974F}",
    "{70A2EE35-89A0-4c85-931E-9B04B00EB038}",
};

// One section of the project file, in file order.
struct Section
{
    // Reported as the failed section when the reader returns false. The functions below spell out
    // their element names themselves, so a renamed section has to be changed in both places.
    const char *name;
    // False stops the whole save. The error text is optional: a writer that leaves it empty makes
    // Write fail with an empty text.
    bool (*write)(CXmlDocument &doc, CPMRDocSerializeData &data, std::string &error);
    // Called with the root as the current element and its children rewound. A reader that enters
    // an element has to leave it again, or the next section would be searched for in the wrong
    // place.
    bool (*read)(CXmlDocument &doc, CPMRDocSerializeData &data, std::string &error);
};

// A null list fails the section without an error text; an empty list is still passed on to be
// written.
bool writeScreens(CXmlDocument &doc, const char *container, const CPMRScreenList *screens)
{
    return screens && WriteXmlObjectList(doc, container, *screens);
}

bool readScreens(CXmlDocument &doc, const char *container, CPMRScreenList *screens)
{
    return screens && ReadXmlScreenList(doc, *screens, container, 0);
}

// The order here is the order of the sections in a saved file. For loading it only decides which
// sections are already filled in when a later one fails.
const Section kSections[] = {
    {"BeforeInstallingScreens",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         return writeScreens(doc, "BeforeInstallingScreens", d.m_beforeScreens);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         return readScreens(doc, "BeforeInstallingScreens", d.m_beforeScreens);
     }},
    {"DuringInstScreenData",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_duringScreens) {
             error = "Invalid during install screens list pointer.";
             return false;
         }
         return d.m_duringScreens->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_duringScreens) {
             error = "Invalid during install screens list pointer.";
             return false;
         }
         // Reset comes before the read so that settings and screens held from before do not mix
         // with those of the file.
         d.m_duringScreens->Reset();
         doc.RewindChildren();
         return d.m_duringScreens->ReadXml(doc);
     }},
    {"AfterInstallingScreens",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         return writeScreens(doc, "AfterInstallingScreens", d.m_afterScreens);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         return readScreens(doc, "AfterInstallingScreens", d.m_afterScreens);
     }},
    {"LangSettings",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         // Unlike the while-installing screens, a missing language list fails without a text of
         // its own.
         if (!d.m_languages)
             return false;
         return pm::writeXmlSection(doc, "LangSettings", *d.m_languages,
                                    [](CXmlDocument &x, const CPMRLanguageMap &language) {
                                        return language.WriteXml(x);
                                    });
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         if (!d.m_languages)
             return false;
         // A language that cannot be read is left out; the others load.
         d.m_languages->clear();
         doc.RewindChildren();
         // A file without this section counts as read and leaves the language list empty, because
         // the list was cleared just before.
         if (!doc.FindNextChildElement("LangSettings") || !doc.EnterElement())
             return true;
         while (doc.FindNextChildElement("Language")) {
             // The list takes ownership only after a successful read; otherwise the object is
             // freed at the end of the pass.
             auto language = std::make_unique<CPMRLanguageMap>();
             if (language->ReadXml(doc))
                 d.m_languages->push_back(std::move(language));
         }
         // Pairs with the EnterElement above and brings the cursor back to the root's level for
         // the sections that follow.
         doc.LeaveElement();
         return true;
     }},
    {"PMR7SessionVars",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_sessionVars) {
             error = "Invalid session var manager pointer.";
             return false;
         }
         return d.m_sessionVars->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_sessionVars) {
             error = "Invalid session var manager pointer.";
             return false;
         }
         // The reader moves the cursor of a copy only.
         CXmlDocument copy(doc);
         // The result is kept first because the built-in values are set up again even when the
         // read failed.
         const bool ok = d.m_sessionVars->ReadXml(copy, true);
         d.m_sessionVars->InitBuiltInValues();
         return ok;
     }},
};

} // namespace

// Stores the pointer without taking ownership, so the data and the parts it points at must outlive
// the Write and Read calls. Null puts the object back into the uninitialized state. The error text
// and failed section of an earlier run are dropped here.
void CPMRXMLDocumentSerializer::SetData(CPMRDocSerializeData *data)
{
    m_initialized = data != nullptr;
    m_data = data;
    m_errorText.clear();
    m_failedSection.clear();
}

// Returns false in every case, so that callers can record the text and leave in a single
// statement.
bool CPMRXMLDocumentSerializer::fail(std::string text)
{
    m_errorText = std::move(text);
    return false;
}

// The document is built completely in memory before the disk is touched; if Write fails, its error
// text stands and the file is left alone.
bool CPMRXMLDocumentSerializer::SaveToFile(std::string_view path)
{
    if (path.empty())
        return fail("Filename cannot be empty.");
    CXmlDocument doc;
    if (!Write(doc))
        return false;
    // The old file is replaced only once the new one is complete, so a failed
    // save keeps it; a read-only file is replaced as well.
    if (!doc.SaveFile(path))
        return fail("XML save to file failed.");
    return true;
}

// Replaces whatever the document held. After a failure it keeps the headers and sections added so
// far, so a caller should not use it then.
bool CPMRXMLDocumentSerializer::Write(CXmlDocument &doc)
{
    if (!m_initialized || !m_data)
        return fail("Class has not been initialized");
    const std::string empty = std::string("<") + kRoot + ">\r\n</" + kRoot + ">";
    if (!doc.SetDocument(empty))
        return fail("Failed to create empty XML document.");
    doc.RewindDocument();
    // A result of 0 means that no processing instruction was found, which is the case for the bare
    // root text set above.
    if (doc.FindNextNode(CXmlDocument::NodeProcessingInstruction) == 0) {
        doc.RewindDocument();
        doc.InsertNodeBefore(CXmlDocument::NodeProcessingInstruction, "xml");
        doc.SetAttribute("version", "1.0");
        doc.SetAttribute("encoding", "iso-8859-1");
    }
    // The search runs forward from the cursor, so it starts again at the top. The root must be
    // current here, since the headers and sections are added as its children.
    doc.RewindDocument();
    if (!doc.FindNextElement(kRoot))
        return fail("Failed to find main document element.");
    // CheckHeaders compares this ID with kAcceptedIDs, so a new kProductID has to be listed there
    // too or saved files could not be opened again.
    if (!doc.AddElementEx("ProductID", kProductID, CXmlDocument::AddAsChild)
        || !doc.AddElementEx("ProductVersion", pm::kProgramVersion, CXmlDocument::AddAsChild)
        || !doc.AddElementEx("ProductType", kProductType, CXmlDocument::AddAsChild))
        return fail("Failed to add main document headers.");
    for (const Section &section : kSections) {
        std::string error;
        if (!section.write(doc, *m_data, error))
            return fail(error);
    }
    return true;
}

bool CPMRXMLDocumentSerializer::LoadFromFile(std::string_view path)
{
    if (path.empty())
        return fail("Filename cannot be empty.");
    std::error_code ec;
    // The overload with an error code reports a bad path as false instead of throwing; a directory
    // is refused here as well.
    if (!std::filesystem::is_regular_file(pm::toNativePath(path), ec))
        return fail("File not found.");
    CXmlDocument doc;
    if (!doc.LoadFile(path))
        return fail("Invalid XML file.");
    doc.RewindDocument();
    if (doc.FindNextNode(CXmlDocument::NodeProcessingInstruction) == 0) {
        // An undeclared file is read with the declaration in front of its text.
        std::string text = doc.GetDocument();
        // Setting the text again must not make a freshly loaded document look edited, so the
        // modified bit is taken out.
        if (doc.SetDocument(std::string(kDeclaration) + "\r\n" + text))
            doc.SetDocumentFlags(doc.GetDocumentFlags() & ~CXmlDocument::DocModified);
    }
    doc.RewindDocument();
    return Read(doc);
}

// Root and headers are checked before the first section runs, so a foreign file leaves the project
// as it was. A section that fails later does not undo the ones before it.
bool CPMRXMLDocumentSerializer::Read(CXmlDocument &doc)
{
    if (!m_initialized || !m_data)
        return fail("Class has not been initialized");
    doc.RewindDocument();
    if (!doc.FindNextElement(kRoot))
        return fail("Failed to find main document element.");
    if (!CheckHeaders(doc))
        return false;
    for (const Section &section : kSections) {
        std::string error;
        // Each reader searches from the root's first child, which lets the sections stand in any
        // order in the file.
        doc.RewindChildren();
        if (!section.read(doc, *m_data, error)) {
            // Recorded separately because the error text can be empty.
            m_failedSection = section.name;
            return fail(error);
        }
    }
    return true;
}

// The ID is required and must match an accepted one exactly, including case. The version is only
// noted, so a file without it still loads.
bool CPMRXMLDocumentSerializer::CheckHeaders(CXmlDocument &doc)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement("ProductID"))
        return fail("Failed to find ProductID tag.");
    const std::string id = doc.GetChildText();
    bool known = false;
    for (const std::string_view accepted : kAcceptedIDs)
        known = known || id == accepted;
    if (!known)
        return fail("Not a Pellmoor 9 project file.");
    // Rewound because the version may stand before the ID.
    doc.RewindChildren();
    if (doc.FindNextChildElement("ProductVersion"))
        m_productVersion = doc.GetChildText();
    return true;
}
