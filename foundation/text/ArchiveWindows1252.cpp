/*
 * Adapts the Windows-1252 conversion functions to the archive's text codec interface and hands out
 * one shared codec object.
 */
#include "foundation/text/ArchiveWindows1252.h"

#include "foundation/text/TextCodec.h"

namespace pm {

namespace {

class Windows1252ArchiveCodec final : public ArchiveTextCodec
{
public:
    std::string encode(std::string_view utf8, std::size_t &unmappable) const override
    {
        unmappable = 0;
        return utf8ToWindows1252(utf8, &unmappable, '?');
    }
    std::string decode(std::string_view bytes) const override { return windows1252ToUtf8(bytes); }
    std::string unmappableText(std::string_view utf8) const override
    {
        return windows1252UnmappableText(utf8);
    }
};

} // namespace

const ArchiveTextCodec &windows1252ArchiveCodec()
{
    // Built at the first call and kept to the program's end, so callers may hold on to the
    // reference.
    static const Windows1252ArchiveCodec codec;
    return codec;
}

} // namespace pm
