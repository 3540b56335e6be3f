#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

// Opens a PDF document with the desktop's viewer and keeps the text of the
// last failure.
class CBWShellOpenPDF
{
public:
    CBWShellOpenPDF() = default;
    virtual ~CBWShellOpenPDF();

    // True when the document was opened. On failure the error text is kept and,
    // when asked, shown as a warning titled "Error" that names the document by
    // `title` ("PDF Document" when empty).
    bool Open(const pm::HostPath &file, std::string_view title, bool showErrors);
    const std::string &GetLastErrorText() const { return m_lastError; }

    // The error text for a failure code of the shell's open operation.
    static std::string ErrorTextForCode(int code);

private:
    std::string m_lastError;
};
