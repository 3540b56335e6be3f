/*
 * Reads the table structure of TrueType and OpenType files and turns one face of a collection into
 * a font file of its own. readDirectory() is the gate for the rest: it checks that the directory
 * and each table lie inside the file, so later code can cut out tables by their records without
 * checking again. The lookups for tables, names and embedding flags build on each other and expect
 * a single font, so a collection must first pass through extractFontFace(). What the lookups
 * return are views into the caller's bytes, valid only as long as those are.
 */
#include "foundation/fonts/TrueTypeFile.h"

#include <algorithm>
#include <vector>

namespace pm {

namespace {

constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kTableRecordSize = 16;
constexpr std::uint32_t kCollectionTag = 0x74746366; // "ttcf"
constexpr std::uint32_t kChecksumMagic = 0xB1B0AFBA;

// There is no bounds check here; callers must make sure that the bytes they ask for exist.
std::uint16_t be16(std::string_view data, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) << 8
                                      | static_cast<unsigned char>(data[at + 1]));
}

std::uint32_t be32(std::string_view data, std::size_t at)
{
    return std::uint32_t(be16(data, at)) << 16 | be16(data, at + 2);
}

void putBe16(std::string &out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xff));
}

void putBe32(std::string &out, std::uint32_t value)
{
    putBe16(out, static_cast<std::uint16_t>(value >> 16));
    putBe16(out, static_cast<std::uint16_t>(value & 0xffff));
}

void setBe32(std::string &out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

// The sum of the big-endian words of `data`, the last one padded with zeros.
std::uint32_t checksum(std::string_view data)
{
    // Overflow is intended: font checksums are sums modulo 2^32, which unsigned arithmetic gives.
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 4 <= data.size(); i += 4)
        sum += be32(data, i);
    // A tail of the two bytes 01 02 counts as the word 0x01020000.
    if (i < data.size()) {
        char last[4] = {};
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(i), data.end(), last);
        sum += be32(std::string_view(last, 4), 0);
    }
    return sum;
}

// Offsets count from the start of the whole file, in a collection too, not from the face's own
// directory.
struct TableRecord
{
    std::uint32_t tag;
    std::uint32_t checksum;
    std::uint32_t offset;
    std::uint32_t length;
};

// The table directory of the offset table at `at`, every table inside the file.
Status readDirectory(std::string_view file, std::size_t at, std::vector<TableRecord> &tables)
{
    // The first test keeps the subtraction in the second from wrapping around; the table check
    // below is built the same way. Adding offset and length instead could overflow where
    // std::size_t has 32 bits.
    if (at > file.size() || file.size() - at < kOffsetTableSize)
        return Status::failure("The font's table directory lies outside the file");
    const std::uint32_t version = be32(file, at);
    if (version != 0x00010000
        && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)
        return Status::failure("Not a TrueType or OpenType font");
    const std::size_t count = be16(file, at + 4);
    if ((file.size() - at - kOffsetTableSize) / kTableRecordSize < count)
        return Status::failure("The font's table directory is cut short");
    tables.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = at + kOffsetTableSize + i * kTableRecordSize;
        const TableRecord table{be32(file, record), be32(file, record + 4), be32(file, record + 8),
                                be32(file, record + 12)};
        if (table.offset > file.size() || file.size() - table.offset < table.length)
            return Status::failure("A table of the font lies outside the file");
        tables.push_back(table);
    }
    return Status::success();
}

} // namespace

Status extractFontFace(std::string_view file, unsigned faceIndex, std::string &font)
{
    if (file.size() < kOffsetTableSize)
        return Status::failure("Not a TrueType or OpenType font");
    if (be32(file, 0) != kCollectionTag) {
        if (faceIndex != 0)
            return Status::failure("The font file holds one face only");
        std::vector<TableRecord> tables;
        if (Status s = readDirectory(file, 0, tables); !s.ok())
            return s;
        // A single font is passed on byte for byte once its directory has proved readable.
        font.assign(file);
        return Status::success();
    }

    const std::uint32_t faces = be32(file, 8);
    // Both the stated number of faces and the real room for offsets must cover the index: a
    // 20-byte file has room for two, so only 0 and 1 can pass.
    if (faceIndex >= faces || (file.size() - kOffsetTableSize) / 4 <= faceIndex)
        return Status::failure("The font collection has no face " + std::to_string(faceIndex));
    std::vector<TableRecord> tables;
    if (Status s = readDirectory(file, be32(file, kOffsetTableSize + 4 * faceIndex), tables);
        !s.ok())
        return s;

    // Offset table and directory first, then each table on a 4-byte boundary
    // in directory order.
    const auto count = static_cast<std::uint16_t>(tables.size());
    // Finds the largest power of two not above the table count, for the binary search fields of
    // the header. Ten tables give power 8 and selector 3, so the fields become 128, 3 and 32.
    std::uint16_t power = 1;
    std::uint16_t selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    std::string out;
    putBe32(out, be32(file, be32(file, kOffsetTableSize + 4 * faceIndex)));
    putBe16(out, count);
    putBe16(out, static_cast<std::uint16_t>(power * 16));
    putBe16(out, selector);
    putBe16(out, static_cast<std::uint16_t>(count * 16 - power * 16));
    // The new offsets are worked out before any table is copied: data starts right behind the
    // directory, at 172 for ten tables.
    std::size_t dataAt = kOffsetTableSize + kTableRecordSize * tables.size();
    std::size_t headAt = std::string::npos;
    for (const TableRecord &table : tables) {
        putBe32(out, table.tag);
        putBe32(out, table.checksum);
        putBe32(out, static_cast<std::uint32_t>(dataAt));
        putBe32(out, table.length);
        // The length test guarantees that the four bytes at offset 8, which are rewritten at the
        // end, belong to the table.
        if (table.tag == 0x68656164 /* head */ && table.length >= 12)
            headAt = dataAt;
        // Rounds up to a multiple of 4: 13 becomes 16 and 12 stays 12. The padding in the copy
        // loop must agree, or the offsets just written would miss their tables.
        dataAt += (table.length + 3u) & ~std::size_t(3);
    }
    // Distinct tables fit in the file; a directory naming one region many
    // times would make the copy grow without bound.
    if (dataAt > file.size() + out.size() + 3 * tables.size())
        return Status::failure("The tables of the font overlap");
    for (const TableRecord &table : tables) {
        out.append(file.substr(table.offset, table.length));
        out.append((4 - table.length % 4) % 4, '\0');
    }
    if (headAt != std::string::npos) {
        // The adjustment field has to be zero while the file is summed. Storing the difference
        // then makes the sum of all words equal the constant, which works because the field is
        // aligned to 4 bytes.
        setBe32(out, headAt + 8, 0);
        setBe32(out, headAt + 8, kChecksumMagic - checksum(out));
    }
    // The caller's string is assigned only here and in the single font case, so a failure leaves
    // it unchanged.
    font = std::move(out);
    return Status::success();
}

bool findFontTable(std::string_view font, std::string_view tag, std::string_view &table)
{
    std::vector<TableRecord> tables;
    // be32() reads four characters of the tag, so other lengths are turned away first.
    if (tag.size() != 4 || !readDirectory(font, 0, tables).ok())
        return false;
    const std::uint32_t wanted = be32(tag, 0);
    for (const TableRecord &record : tables) {
        if (record.tag == wanted) {
            table = font.substr(record.offset, record.length);
            return true;
        }
    }
    return false;
}

bool findFontName(std::string_view font, std::uint16_t nameId, std::string_view &name,
                  FontNamePlatform from)
{
    std::string_view table;
    if (!findFontTable(font, "name", table) || table.size() < 6)
        return false;
    const std::size_t count = be16(table, 2);
    const std::size_t storage = be16(table, 4);
    constexpr std::size_t kNameRecordSize = 12;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 6 + i * kNameRecordSize;
        if (record + kNameRecordSize > table.size())
            return false;
        if (be16(table, record) != from.platform || be16(table, record + 2) != from.encoding
            || be16(table, record + 4) != from.language || be16(table, record + 6) != nameId)
            continue;
        const std::size_t length = be16(table, record + 8);
        // A record's offset counts from the string storage, not from the table: storage at 30 and
        // offset 8 mean byte 38 of the table.
        const std::size_t offset = storage + be16(table, record + 10);
        if (offset > table.size() || table.size() - offset < length)
            return false;
        // The bytes are returned undecoded; their character set follows from the platform and
        // encoding asked for.
        name = table.substr(offset, length);
        return true;
    }
    return false;
}

std::uint16_t fontEmbeddingFlags(std::string_view font)
{
    std::string_view os2;
    // Zero also stands for a missing or short table, so to AddFont() such a font carries no
    // restriction.
    if (!findFontTable(font, "OS/2", os2) || os2.size() < 10)
        return 0;
    return be16(os2, 8);
}

} // namespace pm
