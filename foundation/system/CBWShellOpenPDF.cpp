/*
 * Opens a document through the desktop and turns a failure into a text that is kept and, if asked,
 * shown. Open checks the file before it calls the desktop, and both kinds of failure meet in the
 * same message step. A success leaves the text of an earlier failure in place, so the result must
 * be checked before that text is used.
 */
#include "foundation/system/CBWShellOpenPDF.h"

#include "platform/DesktopOpen.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>

namespace {

const char *const NoViewerText = "Windows cannot find a PDF file viewer on your system.\r\n"
                                 "You can download Adobe Acrobat Reader for free from:\r\n"
                                 "https://get.adobe.com/reader/";

} // namespace

CBWShellOpenPDF::~CBWShellOpenPDF() = default;

std::string CBWShellOpenPDF::ErrorTextForCode(int code)
{
    // Related codes share one text here. Codes 27 and 31 both concern the file association, so
    // they give the hint about a viewer.
    switch (code) {
    case 0:
    case 8:
        return "The operating system is out of memory or resources.";
    case 2:
    case 3:
        return "The specified file was not found.";
    case 5:
        return "You do not have access permission to open that file.";
    case 11:
        return "The .exe file is invalid (non-Win32\xC2\xAE .exe or error in .exe image).";
    case 26:
        return "The document is already in use and is locked by another user.";
    case 27:
    case 31:
        return NoViewerText;
    case 28:
    case 29:
    case 30:
        return "DDE Error";
    default:
        return "Unknown";
    }
}

bool CBWShellOpenPDF::Open(const pm::HostPath &file, std::string_view title, bool showErrors)
{
    const std::string &path = file.native();
    struct stat info {};
    // A file that cannot be looked at gets a message with its path, and the desktop is not asked
    // at all.
    if (const pm::Status looked = pm::lookAtFile(file, info); !looked.ok()) {
        m_lastError = "File not found: " + path + pm::refusedLinkNote(looked);
    } else {
        const int code = pm::openWithDesktop(path);
        // Here 0 means success, although the table above has a text for 0; Open returns before
        // that text could be used.
        if (code == 0)
            return true;
        m_lastError = ErrorTextForCode(code);
    }

    // The text is stored by now, so a caller that shows nothing can still fetch it.
    if (showErrors) {
        const std::string name = title.empty() ? std::string("PDF Document") : std::string(title);
        pm::userInteraction().showMessage("Failed to open " + name + ":\r\n\r\n" + m_lastError,
                                          "Error", pm::MessageIcon::Warning);
    }
    return false;
}
