#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// The largest file the scrolling-text and licence pages import: 10 MB.
inline constexpr std::uint64_t kTextImportLimit = 10485760;

// What an import gave: the text on success, else the message the page shows
// (caption "Error", stop icon) while its text stays as it was.
struct TextImportResult
{
    bool ok = false;
    std::string text;
    std::string error;
};

// Reads a whole text file for the scrolling-text or licence text, reached as
// every read reaches a file (another user's link on its way is refused): its
// encoding is detected (a byte-order mark, an XML declaration, UTF-8, else
// Windows-1252; UTF-16 without a mark when every second byte is zero) and the
// text is taken whole in that encoding, zero bytes included.
TextImportResult ImportTextFile(std::string_view path);

// The message for a failed read of `path` (a CBWTextFile read code);
// `note` is what the read adds for another user's link on the file's way
// (refusedReadNote), which names the link and its owner.
std::string TextImportError(int code, std::string_view path, std::string_view note = {});

// The text of file bytes that were read as 8-bit text: UTF-16LE without a
// byte-order mark is recognised by its zero high bytes.
std::string DecodeUnmarkedUtf16(std::string_view text);

} // namespace pm
