/*
 * Turns a project into an XML project file and back. SaveToFile has Write build the whole document
 * in memory and only then hands it to the file; LoadFromFile looks at the path, parses the file,
 * supplies a missing declaration and passes the document to Read, which checks the product headers
 * before the project reads its sections. SetData has to come first, since Write and Read refuse to
 * work without a project. Failures go through fail, which stores the text and gives the false
 * result.
 */
#include "project/content/CPMRXMLDocumentSerializer.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "platform/ProgramVersion.h"

#include <sys/stat.h>

namespace {

constexpr const char *kRoot = "DocumentData";
constexpr const char *kDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";
constexpr const char *kProductType = "Pellmoor Project";

// Earlier product generations whose files this version reads as its own.
constexpr std::string_view kAcceptedIDs[] = {
    "{AFB904C4-C255-4540-B97E-A75A34F1FFB0}",
    "{C81040FA-F9D0-4DDB-AB0B-F2696E33974F}",
    "{70A2EE35-89A0-4c85-931E-9B04B00EB038}",
};

} // namespace

// Call it before each save or load: a success does not clear the texts of an earlier failure. Only
// the pointer is kept, so the project must outlive the calls that use it.
void CPMRXMLDocumentSerializer::SetData(pm::ProjectContent *content,
                                        const pm::ProjectContent::XmlOptions &options)
{
    m_initialized = content != nullptr;
    m_content = content;
    m_options = options;
    m_errorText.clear();
    m_failedSection.clear();
    m_xmlProblem.clear();
    m_saveProblem.clear();
    m_xmlOffset = 0;
}

bool CPMRXMLDocumentSerializer::fail(std::string text)
{
    m_errorText = std::move(text);
    return false;
}

bool CPMRXMLDocumentSerializer::SaveToFile(const pm::HostPath &path,
                                           const pm::SaveOptions &options)
{
    if (path.empty())
        return fail("Filename cannot be empty.");
    CXmlDocument doc;
    if (!Write(doc))
        return false;
    // The old file is replaced only once the new one is complete, so a failed
    // save keeps it; a read-only file is replaced as well.
    if (!doc.SaveFile(path, options)) {
        m_saveProblem = doc.GetResult();
        return fail("XML save to file failed.");
    }
    return true;
}

bool CPMRXMLDocumentSerializer::Write(CXmlDocument &doc)
{
    if (!m_initialized || !m_content)
        return fail("Class has not been initialized");
    const std::string empty = std::string("<") + kRoot + ">\r\n</" + kRoot + ">";
    if (!doc.SetDocument(empty))
        return fail("Failed to create empty XML document.");
    doc.RewindDocument();
    if (doc.FindNextNode(CXmlDocument::NodeProcessingInstruction) == 0) {
        doc.RewindDocument();
        doc.InsertNodeBefore(CXmlDocument::NodeProcessingInstruction, "xml");
        doc.SetAttribute("version", "1.0");
        doc.SetAttribute("encoding", "iso-8859-1");
    }
    // The headers and sections are added as children, so the root has to be the current element;
    // the search for the declaration has moved the position.
    doc.RewindDocument();
    if (!doc.FindNextElement(kRoot))
        return fail("Failed to find main document element.");
    if (!doc.AddElementEx("ProductID", kProductID, CXmlDocument::AddAsChild)
        || !doc.AddElementEx("ProductVersion", pm::kProgramVersion, CXmlDocument::AddAsChild)
        || !doc.AddElementEx("ProductType", kProductType, CXmlDocument::AddAsChild))
        return fail("Failed to add main document headers.");
    std::string error;
    if (!m_content->WriteXml(doc, m_options, error))
        return fail(error);
    return true;
}

bool CPMRXMLDocumentSerializer::LoadFromFile(const pm::HostPath &path, pm::ContentDigest *digest)
{
    if (path.empty())
        return fail("Filename cannot be empty.");
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(path, info);
    if (pm::isRefusedLink(looked))
        return fail(looked.message());
    // A folder or a device counts as not found too: only a regular file goes on to the parser.
    if (!looked.ok() || !S_ISREG(info.st_mode))
        return fail("File not found.");
    CXmlDocument doc;
    if (!doc.LoadFile(path, digest)) {
        const pm::Status why = pm::xmlLoadStatus(doc, path.native());
        m_xmlProblem = doc.GetResult();
        m_xmlOffset = why.offset();
        // The offset is named just once: "Root element has sibling" with offset 18 becomes "Root
        // element has sibling at offset 18", while a text that has it already stays as it is.
        if (why.offset() != 0 && m_xmlProblem.find(" at offset ") == std::string::npos)
            m_xmlProblem += " at offset " + std::to_string(why.offset());
        return fail("Invalid XML file.");
    }
    doc.RewindDocument();
    if (doc.FindNextNode(CXmlDocument::NodeProcessingInstruction) == 0) {
        // An undeclared file is read with the declaration in front of its text.
        std::string text = doc.GetDocument();
        // Setting the text again must not make a file that was just loaded look edited, so the
        // modified flag is taken off.
        if (doc.SetDocument(std::string(kDeclaration) + "\r\n" + text))
            doc.SetDocumentFlags(doc.GetDocumentFlags() & ~CXmlDocument::DocModified);
    }
    doc.RewindDocument();
    return Read(doc);
}

bool CPMRXMLDocumentSerializer::Read(CXmlDocument &doc)
{
    if (!m_initialized || !m_content)
        return fail("Class has not been initialized");
    doc.RewindDocument();
    if (!doc.FindNextElement(kRoot))
        return fail("Failed to find main document element.");
    // The headers come before the project is touched, so a foreign file leaves it as it was. When
    // a section fails later, the sections before it are already replaced.
    if (!CheckHeaders(doc))
        return false;
    std::string error;
    if (!m_content->ReadXml(doc, m_options, error, m_failedSection))
        return fail(error);
    return true;
}

bool CPMRXMLDocumentSerializer::CheckHeaders(CXmlDocument &doc)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement("ProductID"))
        return fail("Failed to find ProductID tag.");
    const std::string id = doc.GetChildText();
    bool known = false;
    // The comparison is exact, including case: "4C85" would not match the "4c85" in the third ID.
    for (const std::string_view accepted : kAcceptedIDs)
        known = known || id == accepted;
    if (!known)
        return fail("Not a Pellmoor 9 project file.");
    doc.RewindChildren();
    // The version is optional: a file without it still loads. "ProductType" is written but not
    // looked at here.
    if (doc.FindNextChildElement("ProductVersion"))
        m_productVersion = doc.GetChildText();
    return true;
}
