// Feeds arbitrary bytes to the template report engine as a template file:
// it is loaded, its repeat blocks are read and filled, and its markers are
// replaced by values that hold markers of their own.
#include "FuzzSupport.h"

#include "reports/CHTMLProjectReportGenerator.h"
#include "scripting/conversion/HtmlText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("template.htm", data, size);
    CHTMLProjectReportGenerator report;
    report.m_TemplatePath = path;
    if (!report.LoadTemplateFile())
        return 0;
    for (const char *name : {"FILES", "files", "", "ROWS"}) {
        const std::string row = report.GetRepeatBlock(name);
        report.AddRepeatRow(row, {{"NAME", "*NAME*"}, {"", "x"}, {"SIZE", "<!--*SIZE*-->"}}, name);
    }
    for (const char *marker : {"PROJ_FILE_NAME", "proj_file_size", "", "*"})
        report.ReplaceMarker(marker, std::string("<!--*") + marker + "*-->");
    (void)pm::htmlToWindows1252(pm::escapeHtmlText(report.m_Text));
    report.m_OutputPath = pm::fuzz::privateFolder() + "/out.htm";
    (void)report.Save();
    return 0;
}
