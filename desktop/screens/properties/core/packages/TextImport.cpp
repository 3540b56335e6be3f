/*
 * Turns a text file into UTF-8 for import, or into a message ready to show. ImportTextFile lets
 * CBWTextFile read and detect the encoding, and sends text that came back as unmarked UTF-8
 * through DecodeUnmarkedUtf16 for a second look. A failed read ends early with ok false and
 * TextImportError's sentence in error.
 */
#include "desktop/screens/properties/core/packages/TextImport.h"

#include "foundation/files/CBWTextFile.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/TextCodec.h"

// The reader enforces the limit, so changing one constant alone stops the build.
static_assert(CBWTextFile::kMaxFileSize == pm::kTextImportLimit);

namespace pm {

namespace {

// Every second byte zero, and some text in the others: ASCII-range UTF-16LE.
bool looksLikeUnmarkedUtf16(std::string_view bytes)
{
    // UTF-16 uses two-byte units, so an odd length rules it out; this also keeps bytes[i + 1] in
    // range.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    bool letters = false;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (bytes[i + 1] != '\0')
            return false;
        if (bytes[i] != '\0')
            letters = true;
    }
    // Zeros alone are no evidence of text, so such a file keeps its bytes.
    return letters;
}

} // namespace

std::string TextImportError(int code, std::string_view path, std::string_view note)
{
    const std::string quoted = "Error: The specified file: '" + std::string(path) + "' ";
    const std::string end = std::string(note) + ".";
    switch (code) {
    case CBWTextFile::ReadNotFound:
        return quoted + "could not be found" + end;
    case CBWTextFile::ReadCannotOpen:
        return quoted + "could not be opened" + end;
    case CBWTextFile::ReadTooLarge:
        return quoted + "is to large to read" + end;
    default:
        return quoted + "could not be read" + end;
    }
}

std::string DecodeUnmarkedUtf16(std::string_view text)
{
    // The four bytes H 0 i 0 become "Hi", while plain "Hi" fails on its second byte and is copied
    // unchanged.
    return looksLikeUnmarkedUtf16(text) ? utf16leToUtf8(text) : std::string(text);
}

TextImportResult ImportTextFile(std::string_view path)
{
    TextImportResult result;
    std::string text;
    CBWTextFile::Format format;
    const pm::HostPath file = pm::HostPath::fromNative(path);
    const int code = CBWTextFile::ReadFile(file, text, &format);
    if (code != CBWTextFile::ReadOk) {
        result.error = TextImportError(code, path, refusedReadNote(file));
        return result;
    }
    // Text read as UTF-8 without a mark holds the file's bytes as they are.
    if (format.encoding == CBWTextFile::Encoding::Utf8 && !format.byteOrderMark)
        text = DecodeUnmarkedUtf16(text);
    result.ok = true;
    result.text = std::move(text);
    return result;
}

} // namespace pm
