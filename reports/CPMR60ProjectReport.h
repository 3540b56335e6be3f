#pragma once

#include "reports/CHTMLProjectReportGenerator.h"

#include <cstdint>
#include <string>

class CDesignDoc;

// A report template filled from the project: the project file's markers
// (name, size, times, description, author, company, notes).
class CPMR60ProjectReport : public CHTMLProjectReportGenerator
{
public:
    explicit CPMR60ProjectReport(const CDesignDoc &doc) : m_doc(doc) {}

    // Replaces "PROJ_FILE_NAME", "PROJ_FILE_SIZE", "PROJ_FILE_CREATED",
    // "PROJ_FILE_MODIFIED", "PROJ_FILE_DESC", "PROJ_FILE_AUTHOR",
    // "PROJ_FILE_COMPANY" and "PROJ_FILE_NOTES"; the project's texts are
    // escaped, so they show as text.
    void FillProjectFileMarkers();
    // The file when it exists; else the program's "Images" folder's file of
    // that name when that exists; else the file as given.
    std::string GetImagePath(const std::string &file) const;
    static std::string GetBoolText(std::int64_t flag) { return flag ? "TRUE" : "FALSE"; }

private:
    const CDesignDoc &m_doc;
};
