/*
 * Puts the facts of the project file into a loaded report template and finds image files for it.
 * The markers are replaced in the text inherited from the generator, so the template has to be
 * loaded first. The document is only read, through a reference that must outlive the report.
 */
#include "reports/CPMR60ProjectReport.h"

#include "document/CDesignDoc.h"
#include "foundation/files/FileSystemInfo.h"
#include "platform/HostFile.h"
#include "scripting/conversion/HtmlText.h"
#include "reports/ReportText.h"

void CPMR60ProjectReport::FillProjectFileMarkers()
{
    const std::string path = m_doc.GetPathName();
    if (path.empty()) {
        for (const char *marker :
             {"PROJ_FILE_NAME", "PROJ_FILE_SIZE", "PROJ_FILE_CREATED", "PROJ_FILE_MODIFIED"})
            ReplaceMarker(marker, "Unsaved Project");
    } else {
        // Paths and project texts can hold characters that mean something in HTML, so they are
        // escaped here, because the marker replacement inserts values as given.
        ReplaceMarker("PROJ_FILE_NAME", pm::escapeHtmlText(path));
        pm::FileStatus status;
        // The path may name a file that has since been moved or deleted; the name is then still
        // shown.
        if (GetFileStatus(path, status)) {
            ReplaceMarker("PROJ_FILE_CREATED", pm::reportLongDate(status.creationTime));
            ReplaceMarker("PROJ_FILE_MODIFIED", pm::reportLongDate(status.lastWriteTime));
            ReplaceMarker("PROJ_FILE_SIZE", std::to_string(status.size));
        } else {
            for (const char *marker :
                 {"PROJ_FILE_CREATED", "PROJ_FILE_MODIFIED", "PROJ_FILE_SIZE"})
                ReplaceMarker(marker, "Unknown");
        }
    }
    const CProjectData &project = m_doc.m_Content.m_ProjectData;
    ReplaceMarker("PROJ_FILE_DESC", pm::escapeHtmlText(project.m_ProjFileDesc));
    ReplaceMarker("PROJ_FILE_AUTHOR", pm::escapeHtmlText(project.m_ProjFileAuthor));
    ReplaceMarker("PROJ_FILE_COMPANY", pm::escapeHtmlText(project.m_ProjFileCompany));
    ReplaceMarker("PROJ_FILE_NOTES", pm::escapeHtmlText(project.m_ProjFileNotes));
}

// An empty name skips both lookups and comes back empty.
std::string CPMR60ProjectReport::GetImagePath(const std::string &file) const
{
    if (!file.empty() && pm::pathExists(pm::HostPath::fromStoredText(file)))
        return file;
    // The program's folder stays as it stands; the name below it may be
    // written with either separator.
    const pm::HostPath images = pm::HostPath::fromNative(m_doc.ProgramFolder()) / "Images";
    // The lookup accepts either separator, while the returned path joins the name exactly as
    // given.
    if (!file.empty() && pm::pathExists(pm::StoredPathResolver(images).resolve(pm::StoredPath(file))))
        return m_doc.ProgramFolder() + "/Images/" + file;
    return file;
}
