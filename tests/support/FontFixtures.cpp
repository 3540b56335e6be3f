/*
 * Builds small TrueType fonts and collections as byte strings, and points fontconfig at a folder
 * of them or back at the starting configuration. makeTrueTypeFont collects its tables by tag,
 * writes the directory and the padded tables after it, and patches the whole-file checksum last.
 * makeTrueTypeCollection takes such fonts apart again by the fixed layout of their directories.
 * The configuration functions share the FONTCONFIG_FILE value remembered at the first request,
 * which therefore has to come before the variable is changed.
 */
#include "support/FontFixtures.h"

#include "support/TestSupport.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <string_view>

namespace pm::test {

namespace {

// Appends numbers high byte first, as TrueType stores them, and returns itself for chaining. u16
// keeps the low 16 bits of its argument, so wider expressions can be passed; u32(0x00010000)
// becomes the bytes 00 01 00 00.
struct Bytes
{
    std::string data;

    Bytes &u16(std::uint32_t v)
    {
        data.push_back(static_cast<char>((v >> 8) & 0xff));
        data.push_back(static_cast<char>(v & 0xff));
        return *this;
    }
    Bytes &u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
    Bytes &zeros(std::size_t n)
    {
        data.append(n, '\0');
        return *this;
    }
};

std::uint32_t readU32(std::string_view data, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return v;
}

// Sums big-endian 32-bit words modulo 2^32 over a zero-padded copy. The outer % 4 makes the
// padding 0 instead of 4 when the size already fits: 5 bytes get 3 more, 8 get none.
std::uint32_t checksum(std::string_view data)
{
    std::string padded(data);
    padded.append((4 - padded.size() % 4) % 4, '\0');
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4)
        sum += readU32(padded, i);
    return sum;
}

void setU32(std::string &data, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// The offset table of `count` tables: version, count, search range, entry selector, range shift.
void offsetTable(Bytes &out, std::uint32_t version, std::uint16_t count)
{
    // Finds the largest power of two not above count. For 10 tables power ends at 8 and selector
    // at 3, which gives a search range of 128 and a range shift of 160 - 128 = 32.
    std::uint16_t power = 1;
    std::uint16_t selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    out.u32(version).u16(count).u16(power * 16u).u16(selector).u16(count * 16u - power * 16u);
}

std::string nameTable(const FontFixture &fixture)
{
    // Family "Test" with subfamily "Bold" gives the full name "Test Bold" and the PostScript name
    // "TestBold"; "Regular" is left out of both.
    const std::string full
        = fixture.family + (fixture.subfamily == "Regular" ? "" : " " + fixture.subfamily);
    std::string postscript;
    for (char c : full)
        if (c != ' ')
            postscript.push_back(c);
    const std::pair<std::uint16_t, std::string> names[] = {
        {1, fixture.family}, {2, fixture.subfamily}, {4, full}, {6, postscript}};
    Bytes table;
    // The strings start after the 6-byte header and four 12-byte records, at 54. Another name
    // would change both the count and this offset.
    table.u16(0).u16(4).u16(6 + 12 * 4);
    std::string strings;
    for (const auto &[id, text] : names) {
        table.u16(3).u16(1).u16(0x0409).u16(id).u16(static_cast<std::uint32_t>(text.size() * 2))
            .u16(static_cast<std::uint32_t>(strings.size()));
        for (char c : text) {
            // A zero high byte makes UTF-16BE out of ASCII only; each byte of a multi-byte
            // character would become a character of its own.
            strings.push_back('\0');
            strings.push_back(c);
        }
    }
    return table.data + strings;
}

std::string os2Table(const FontFixture &fixture)
{
    const bool bold = fixture.weight >= 700;
    Bytes t;
    t.u16(4).u16(500).u16(fixture.weight).u16(5).u16(fixture.fsType);
    t.u16(650).u16(600).u16(0).u16(75).u16(650).u16(600).u16(0).u16(350).u16(50).u16(250);
    t.u16(0).zeros(10);              // family class, panose
    t.u32(1).u32(0).u32(0).u32(0);   // Unicode ranges: Basic Latin
    t.data += "PMTF";                // vendor
    // The regular bit excludes the other two: weight 700 with italic gives 0x21, weight 400
    // upright gives 0x40.
    t.u16((fixture.italic ? 0x01 : 0) | (bold ? 0x20 : 0) | (!fixture.italic && !bold ? 0x40 : 0));
    t.u16(0x20).u16(0x7e);           // first and last character
    t.u16(800).u16(static_cast<std::uint16_t>(-200)).u16(0).u16(800).u16(200);
    t.u32(1).u32(0);                 // code pages: Latin 1
    t.u16(500).u16(700).u16(0).u16(0x20).u16(1);
    return t.data;
}

} // namespace

std::string makeTrueTypeFont(const FontFixture &fixture)
{
    // The map's order is the ascending tag order the directory needs. Both loops below walk it, so
    // the offsets written first match the data appended later.
    std::map<std::string, std::string> tables;
    tables["OS/2"] = os2Table(fixture);
    // cmap: one Windows Unicode subtable of format 4 with only the end segment.
    tables["cmap"] = Bytes().u16(0).u16(1).u16(3).u16(1).u32(12)
                         .u16(4).u16(24).u16(0).u16(2).u16(2).u16(0).u16(0)
                         .u16(0xffff).u16(0).u16(0xffff).u16(1).u16(0).data;
    tables["glyf"] = std::string(4, '\0');
    const std::uint16_t macStyle = (fixture.weight >= 700 ? 1 : 0) | (fixture.italic ? 2 : 0);
    // The third 32-bit field, 8 bytes in, is the checksum adjustment and has to stay 0 until the
    // font is complete.
    tables["head"] = Bytes().u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0x000B)
                         .u16(1000).zeros(16).u16(0).u16(static_cast<std::uint16_t>(-200)).u16(500)
                         .u16(800).u16(macStyle).u16(8).u16(2).u16(0).u16(0).data;
    tables["hhea"] = Bytes()
                         .u32(0x00010000)
                         .u16(800)
                         .u16(static_cast<std::uint16_t>(-200))
                         .u16(0)
                         .u16(500)
                         .u16(0)
                         .u16(0)
                         .u16(500)
                         .u16(1)
                         .u16(0)
                         .u16(0)
                         .zeros(8)
                         .u16(0)
                         .u16(1)
                         .data;
    tables["hmtx"] = Bytes().u16(500).u16(0).data;
    tables["loca"] = Bytes().u16(0).u16(0).data;
    tables["maxp"] = Bytes().u32(0x00010000).u16(1).zeros(8).u16(1).zeros(16).data;
    tables["name"] = nameTable(fixture);
    tables["post"] = Bytes().u32(0x00030000).u32(0).u16(static_cast<std::uint16_t>(-100)).u16(50)
                         .zeros(20).data;

    Bytes font;
    offsetTable(font, 0x00010000, static_cast<std::uint16_t>(tables.size()));
    std::size_t at = 12 + 16 * tables.size();
    std::size_t headAt = 0;
    for (const auto &[tag, data] : tables) {
        font.data += tag;
        font.u32(checksum(data)).u32(static_cast<std::uint32_t>(at))
            .u32(static_cast<std::uint32_t>(data.size()));
        if (tag == "head")
            headAt = at;
        // Rounds up to a multiple of 4, 5 to 8, and must agree with the zeros appended after each
        // table below.
        at += (data.size() + 3) / 4 * 4;
    }
    for (const auto &entry : tables) {
        font.data += entry.second;
        font.zeros((4 - entry.second.size() % 4) % 4);
    }
    // The sum is taken while the adjustment is still 0, so storing the difference there brings the
    // sum of the whole file to 0xB1B0AFBA.
    setU32(font.data, headAt + 8, 0xB1B0AFBA - checksum(font.data));
    return font.data;
}

// Each font must start with its offset table and hold offsets counted from its own start. For two
// fonts of 10 tables the directories begin at 20 and 192 and the table data at 364.
std::string makeTrueTypeCollection(const std::vector<std::string> &fonts)
{
    Bytes header;
    header.data = "ttcf";
    header.u32(0x00010000).u32(static_cast<std::uint32_t>(fonts.size()));
    std::size_t directories = 12 + 4 * fonts.size();
    std::size_t dataAt = directories;
    for (const std::string &font : fonts) {
        header.u32(static_cast<std::uint32_t>(dataAt));
        dataAt += 12
            + 16
                * ((static_cast<unsigned char>(font[4]) << 8)
                   | static_cast<unsigned char>(font[5]));
    }
    std::string directoryBytes;
    std::string tableBytes;
    for (const std::string &font : fonts) {
        const std::size_t count
            = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
        directoryBytes += font.substr(0, 12);
        for (std::size_t i = 0; i < count; ++i) {
            std::string record = font.substr(12 + 16 * i, 16);
            const std::uint32_t offset = readU32(record, 8);
            const std::uint32_t length = readU32(record, 12);
            // Offsets in a collection count from the start of the whole file, and dataAt is by now
            // the end of the last directory.
            setU32(record, 8, static_cast<std::uint32_t>(dataAt + tableBytes.size()));
            directoryBytes += record;
            tableBytes += font.substr(offset, length);
            tableBytes.append((4 - length % 4) % 4, '\0');
        }
    }
    return header.data + directoryBytes + tableBytes;
}

namespace {

// FONTCONFIG_FILE as the program started, before any fixture fonts.
const std::string &startingFontConfiguration()
{
    static const std::string file = [] {
        const char *conf = std::getenv("FONTCONFIG_FILE");
        return std::string(conf ? conf : "");
    }();
    return file;
}

void readFontConfiguration(const std::string &file)
{
    if (file.empty())
        ::unsetenv("FONTCONFIG_FILE");
    else
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
    FcInitReinitialize();
}

} // namespace

// The starting value has to be remembered before setenv replaces it. The folder and the extra
// lines go into the XML unescaped, so they must already be valid there.
void useFontFolder(const std::string &fontFolder, const std::string &extra)
{
    (void)startingFontConfiguration();
    const std::string conf = sandboxRoot() + "/fixture-fonts.conf";
    writeBytes(conf,
               "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + fontFolder + "</dir>\n<cachedir>"
                   + sandboxRoot() + "/fontconfig-cache</cachedir>\n" + extra + "</fontconfig>\n");
    readFontConfiguration(conf);
}

void useStartingFonts()
{
    readFontConfiguration(startingFontConfiguration());
}

} // namespace pm::test
