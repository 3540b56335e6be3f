#pragma once

#include "platform/SaveFile.h"
#include "platform/Paths.h"

#include "project/content/ProjectContent.h"

#include <cstddef>
#include <string>
#include <string_view>

class CXmlDocument;

// Writes and reads the project file: the declaration, the root
// "DocumentData", the product headers and the project's sections in their
// fixed order, which the project writes and reads itself. Failures are results
// with their text in GetErrorText.
class CPMRXMLDocumentSerializer
{
public:
    static constexpr const char *kProductID = "{AFB904C4-C255-4540-B97E-A75A34F1FFB0}";

    CPMRXMLDocumentSerializer() = default;
    virtual ~CPMRXMLDocumentSerializer() = default;

    // The project to write or to read into (not owned) and what its sections
    // take besides; null leaves the serializer uninitialized. Clears the
    // error text.
    void SetData(pm::ProjectContent *content, const pm::ProjectContent::XmlOptions &options = {});

    // Writes a new project file through the save helper, with its options (a
    // link at the path, the file's mode): a failed save leaves the previous
    // file as it was.
    bool SaveToFile(const pm::HostPath &path, const pm::SaveOptions &options = {});
    // `digest`, when given, receives the digest of the bytes read.
    bool LoadFromFile(const pm::HostPath &path, pm::ContentDigest *digest = nullptr);
    // Builds the project file in `doc`.
    bool Write(CXmlDocument &doc);
    // Reads a loaded project file.
    bool Read(CXmlDocument &doc);
    // Checks "ProductID" and takes "ProductVersion"; `doc` is on the root.
    bool CheckHeaders(CXmlDocument &doc);

    std::string GetErrorText() const { return m_errorText; }
    // What the XML document said of a file that would not parse, with its
    // byte offset ("Root element has sibling at offset 18"); "" otherwise.
    const std::string &GetXmlProblem() const { return m_xmlProblem; }
    // Why the file could not be written, in the save helper's words (the file
    // and the system's reason, or the link or folder refused); "" otherwise.
    const std::string &GetSaveProblem() const { return m_saveProblem; }
    // The byte offset the XML document named for that problem (0 when none).
    std::size_t GetXmlOffset() const { return m_xmlOffset; }
    // The "ProductVersion" of the file read last.
    const std::string &GetProductVersion() const { return m_productVersion; }
    // The section whose reading failed last ("" when none did); names the
    // failure when its reader gave no text.
    const std::string &GetFailedSection() const { return m_failedSection; }

private:
    bool fail(std::string text);

    std::string m_productVersion;
    bool m_initialized = false;
    pm::ProjectContent *m_content = nullptr;
    pm::ProjectContent::XmlOptions m_options;
    std::string m_errorText;
    std::string m_failedSection;
    std::string m_xmlProblem;
    std::string m_saveProblem;
    std::size_t m_xmlOffset = 0;
};
