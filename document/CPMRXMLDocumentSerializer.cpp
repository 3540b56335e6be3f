/*
 * Turns a project's parts into one XML document and back, with the table kSections driving both
 * directions. SaveToFile builds the document in memory through Write and then stores it;
 * LoadFromFile parses the file, puts a declaration in front where there is none, and hands over to
 * Read, which checks the headers before it touches the parts. SetData has to come first, because
 * Read and Write refuse to run without the parts it points to. The section functions share one
 * document cursor and expect it on the root element, so a function that enters a container leaves
 * it again. The first failure ends a run, and its text is kept in m_errorText.
 */
#include "document/CPMRXMLDocumentSerializer.h"

#include "project/build/CBuildConfigManager.h"
#include "document/CPMRDocSerializeData.h"
#include "project/files/CPMRPackage.h"
#include "document/CProjectData.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVariableManager.h"
#include "scripting/scripts/CGlobalIncludeLuaFileList.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "platform/ProgramVersion.h"
#include "screens/model/screens/CDuringInstallingScreenData.h"

#include <filesystem>

namespace {

// The writer creates this element and the reader looks for it, so another name here makes existing
// project files unreadable.
constexpr const char *kRoot = "DocumentData";
// Put before the text of a file that has no declaration. Write sets the same version and encoding
// attribute by attribute, so both have to change together.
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
    // Used only to report which section failed to read. The functions spell their element names
    // themselves, so a renamed section has to be changed in both places.
    const char *name;
    // Plain function pointers, so the lambdas of the table can capture nothing: what a section
    // works on comes in through `data`, and its failure text goes out through `error`.
    bool (*write)(CXmlDocument &doc, CPMRDocSerializeData &data, std::string &error);
    bool (*read)(CXmlDocument &doc, CPMRDocSerializeData &data, std::string &error);
};

// A null list fails without a text, here and in readScreens. On reading, m_failedSection is then
// what tells the caller where it stopped.
bool writeScreens(CXmlDocument &doc, const char *container, const CPMRScreenList *screens)
{
    return screens && WriteXmlObjectList(doc, container, *screens);
}

bool readScreens(CXmlDocument &doc, const char *container, CPMRScreenList *screens)
{
    return screens && ReadXmlScreenList(doc, *screens, container, 0);
}

// Sets the text and gives false in one statement, as fail() does for the class; the section
// functions have no serializer to call that on.
bool missing(std::string &error, const char *text)
{
    error = text;
    return false;
}

// A container with one element per entry, each written by the entry.
template <class List, class WriteItem>
bool writeContainer(CXmlDocument &doc, const char *container, const List &list, WriteItem write)
{
    // An empty list still writes its container. The new element has to be entered, or the entries
    // would land beside it under the root.
    if (!doc.AddElementEx(container, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    bool ok = true;
    // One entry that cannot be written ends the loop and fails the whole save, so no file is
    // stored with an entry silently left out. Reading is more lenient: see readContainer.
    for (const auto &entry : list) {
        ok = write(doc, *entry);
        if (!ok)
            break;
    }
    // Left after a failed entry too, so that the cursor is back on the root in either case and the
    // next section becomes a sibling of this one.
    doc.LeaveElement();
    return ok;
}

// Replaces the list with the entries of the container that read; a missing
// container is an empty list.
template <class T, class ReadItem>
bool readContainer(CXmlDocument &doc, const char *container, const char *item,
                   std::vector<std::unique_ptr<T>> &list, ReadItem read)
{
    // Cleared before the container is looked for, so entries of an earlier project do not survive
    // when the file has no such container.
    list.clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement(container) || !doc.EnterElement())
        return true;
    // An entry that fails to read is dropped and the loop goes on: of three entries with a bad
    // second one, the list gets the first and the third, in file order, and the section still
    // succeeds.
    while (doc.FindNextChildElement(item)) {
        auto entry = std::make_unique<T>();
        if (read(doc, *entry))
            list.push_back(std::move(entry));
    }
    doc.LeaveElement();
    return true;
}

// The file options matter only on writing; readFiles takes none.
bool writeFiles(CXmlDocument &doc, const char *container, const CSetupFileDataList *files,
                const CPMRDocSerializeData &d, std::string &error)
{
    if (!files)
        return missing(error, "Invalid pointer to file data.");
    return writeContainer(doc, container, *files, [&](CXmlDocument &x, const CSetupFileData &f) {
        return f.WriteXml(x, d.m_fileOptions) != 0;
    });
}

bool readFiles(CXmlDocument &doc, const char *container, CSetupFileDataList *files,
               std::string &error)
{
    if (!files)
        return missing(error, "Invalid pointer to file data.");
    return readContainer(doc, container, "FileData", *files,
                         [](CXmlDocument &x, CSetupFileData &f) { return f.ReadXml(x) != 0; });
}

// The order here is the order of the sections in the file and the order in which the parts are
// filled on reading. Each section checks its own pointer, so a part left null in the data fails
// the run when its turn comes, after the sections before it have been handled.
const Section kSections[] = {
    {"ArchiveFiles",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         return writeFiles(doc, "ArchiveFiles", d.m_archiveFiles, d, error);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         return readFiles(doc, "ArchiveFiles", d.m_archiveFiles, error);
     }},
    {"ExternalFiles",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         return writeFiles(doc, "ExternalFiles", d.m_externalFiles, d, error);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         return readFiles(doc, "ExternalFiles", d.m_externalFiles, error);
     }},
    {"BeforeInstallingScreens",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         return writeScreens(doc, "BeforeInstallingScreens", d.m_beforeScreens);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         return readScreens(doc, "BeforeInstallingScreens", d.m_beforeScreens);
     }},
    {"DuringInstScreenData",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_duringScreens)
             return missing(error, "Invalid during install screens list pointer.");
         return d.m_duringScreens->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_duringScreens)
             return missing(error, "Invalid during install screens list pointer.");
         // Reset before reading, so that the screen data of an earlier project does not mix with
         // what this file gives.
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
    {"Packages",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_packages)
             return missing(error, "Invalid package list pointer.");
         return writeContainer(doc, "Packages", *d.m_packages,
                               [](CXmlDocument &x, const CPMRPackage &p) { return p.WriteXml(x) != 0; });
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_packages)
             return missing(error, "Invalid package list pointer.");
         return readContainer(doc, "Packages", "Package", *d.m_packages,
                              [](CXmlDocument &x, CPMRPackage &p) { return p.ReadXml(x) != 0; });
     }},
    {"UninstallData",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_uninstallData)
             return missing(error, "Invalid uninstall data pointer.");
         return d.m_uninstallData->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_uninstallData)
             return missing(error, "Invalid uninstall data pointer.");
         return d.m_uninstallData->ReadXml(doc);
     }},
    {"ProjectData",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_projectData)
             return missing(error, "Invalid project data pointer.");
         return d.m_projectData->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_projectData)
             return missing(error, "Invalid project data pointer.");
         // The installed plugins are handed to the reader alone; writing the project data does not
         // need them.
         return d.m_projectData->ReadXml(doc, d.m_installedPlugins);
     }},
    {"LangSettings",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         if (!d.m_languages)
             return false;
         return writeContainer(doc, "LangSettings", *d.m_languages,
                               [](CXmlDocument &x, const CPMRLanguageMap &l) { return l.WriteXml(x); });
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &) {
         if (!d.m_languages)
             return false;
         return readContainer(doc, "LangSettings", "Language", *d.m_languages,
                              [](CXmlDocument &x, CPMRLanguageMap &l) { return l.ReadXml(x); });
     }},
    {"PMR7SessionVars",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_sessionVars)
             return missing(error, "Invalid session var manager pointer.");
         return d.m_sessionVars->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_sessionVars)
             return missing(error, "Invalid session var manager pointer.");
         // The reader moves the cursor of a copy only.
         CXmlDocument copy(doc);
         // The result is held back because the built-in values are set up after the read whether
         // it succeeded or not.
         const bool ok = d.m_sessionVars->ReadXml(copy, true);
         d.m_sessionVars->InitBuiltInValues();
         return ok;
     }},
    {"BuildConfigurations",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_buildConfigs)
             return missing(error, "Invalid build config manager pointer.");
         return d.m_buildConfigs->WriteXml(doc);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_buildConfigs)
             return missing(error, "Invalid build config manager pointer.");
         return d.m_buildConfigs->ReadXml(doc);
     }},
    {"GlobalScriptIncludes",
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_globalIncludes)
             return missing(error, "Invalid includes list pointer.");
         return WriteGlobalScriptIncludesSection(doc, *d.m_globalIncludes);
     },
     [](CXmlDocument &doc, CPMRDocSerializeData &d, std::string &error) {
         if (!d.m_globalIncludes)
             return missing(error, "Invalid includes list pointer.");
         // Whatever this reader finds, the section counts as read; only a null list fails it.
         ReadGlobalScriptIncludesSection(doc, *d.m_globalIncludes);
         return true;
     }},
};

} // namespace

// Keeps the pointer, not a copy, so the data must outlive the last Read or Write. Null puts the
// serializer back into the state in which both refuse. The error texts are cleared here and not by
// a later success, so call this before each run whose errors are to be told.
void CPMRXMLDocumentSerializer::SetData(CPMRDocSerializeData *data)
{
    m_initialized = data != nullptr;
    m_data = data;
    m_errorText.clear();
    m_failedSection.clear();
    m_xmlProblem.clear();
}

bool CPMRXMLDocumentSerializer::fail(std::string text)
{
    m_errorText = std::move(text);
    return false;
}

bool CPMRXMLDocumentSerializer::SaveToFile(std::string_view path)
{
    if (path.empty())
        return fail("Filename cannot be empty.");
    CXmlDocument doc;
    // A section that fails ends the save here, before anything at `path` is touched.
    if (!Write(doc))
        return false;
    // The old file is replaced only once the new one is complete, so a failed
    // save keeps it; a read-only file is replaced as well.
    if (!doc.SaveFile(path))
        return fail("XML save to file failed.");
    return true;
}

bool CPMRXMLDocumentSerializer::Write(CXmlDocument &doc)
{
    if (!m_initialized || !m_data)
        return fail("Class has not been initialized");
    const std::string empty = std::string("<") + kRoot + ">\r\n</" + kRoot + ">";
    // Replaces whatever `doc` held with an empty root element, so Write can be given a used
    // document.
    if (!doc.SetDocument(empty))
        return fail("Failed to create empty XML document.");
    doc.RewindDocument();
    if (doc.FindNextNode(CXmlDocument::NodeProcessingInstruction) == 0) {
        doc.RewindDocument();
        // Inserted with the cursor rewound to the start, because XML allows the declaration only
        // in front of everything else. The two attributes then go to the node just inserted.
        doc.InsertNodeBefore(CXmlDocument::NodeProcessingInstruction, "xml");
        doc.SetAttribute("version", "1.0");
        doc.SetAttribute("encoding", "iso-8859-1");
    }
    doc.RewindDocument();
    // Leaves the cursor on the root: the headers and the sections are added as children of the
    // element it stands on.
    if (!doc.FindNextElement(kRoot))
        return fail("Failed to find main document element.");
    // CheckHeaders refuses a file without ProductID and takes ProductVersion when it is there;
    // ProductType is not looked at when reading.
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
    // The project's path is a host path as the user gave it: a "\\" in it
    // is part of a name.
    std::error_code ec;
    // The error code overload does not throw: a missing file, a folder and a path that cannot be
    // examined all end in the same message.
    if (!std::filesystem::is_regular_file(std::string(path), ec))
        return fail("File not found.");
    CXmlDocument doc;
    if (!doc.LoadFile(path)) {
        const pm::Status why = pm::xmlLoadStatus(doc, path);
        m_xmlProblem = doc.GetResult();
        // The offset is added only when it is known and the parser's text does not name one
        // already: "bad tag" with offset 120 becomes "bad tag at offset 120", while offset 0 adds
        // nothing.
        if (why.offset() != 0 && m_xmlProblem.find(" at offset ") == std::string::npos)
            m_xmlProblem += " at offset " + std::to_string(why.offset());
        return fail("Invalid XML file.");
    }
    doc.RewindDocument();
    if (doc.FindNextNode(CXmlDocument::NodeProcessingInstruction) == 0) {
        // An undeclared file is read with the declaration in front of its text.
        std::string text = doc.GetDocument();
        // The modified flag is taken off again, so that the declaration added in memory does not
        // count as a change to the document.
        if (doc.SetDocument(std::string(kDeclaration) + "\r\n" + text))
            doc.SetDocumentFlags(doc.GetDocumentFlags() & ~CXmlDocument::DocModified);
    }
    doc.RewindDocument();
    return Read(doc);
}

// The parts are filled in place, one section after another. When a section fails, those before it
// already hold the new content and those after it still hold the old, so the caller must not go on
// with the project as if nothing had happened.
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
        // The child search runs forward from where the last one stopped. Starting afresh for each
        // section finds it wherever it stands, for example Packages placed before ArchiveFiles.
        doc.RewindChildren();
        if (!section.read(doc, *m_data, error)) {
            m_failedSection = section.name;
            return fail(error);
        }
    }
    return true;
}

// Runs before any section is read, so a file with a foreign ID is refused while the project's
// parts are still untouched.
bool CPMRXMLDocumentSerializer::CheckHeaders(CXmlDocument &doc)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement("ProductID"))
        return fail("Failed to find ProductID tag.");
    // The comparison is exact, letter case included: an ID with "4C85" does not match the accepted
    // one written with "4c85".
    const std::string id = doc.GetChildText();
    bool known = false;
    for (const std::string_view accepted : kAcceptedIDs)
        known = known || id == accepted;
    if (!known)
        return fail("Not a Pellmoor 9 project file.");
    // Rewound because the version may stand before the ID. A file without a version is accepted,
    // and m_productVersion then keeps its value.
    doc.RewindChildren();
    if (doc.FindNextChildElement("ProductVersion"))
        m_productVersion = doc.GetChildText();
    return true;
}
