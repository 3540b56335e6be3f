/*
 * Builds small PE images from scratch and edits existing ones held in a string. When writing, an
 * image's sections and directories go through writePeImage, which lays the headers into a zeroed
 * buffer, appends the padded sections and sets the checksum at the end. When editing, the file is
 * parsed, headerPlaces turns the result into absolute offsets, and the bytes are patched at those
 * offsets. replacePeResources runs dropCertificateTable first and parses again afterwards. Both
 * paths take the resource bytes from buildResourceSection, which needs the section's address
 * beforehand, so the address is settled before the section is built.
 */
#include "platform/pe/PeWriter.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstdio>

namespace pm {

namespace {

// Leaves room for the DOS stub text, which starts at 0x4E and is 39 bytes long, so it ends at
// 0x75.
constexpr std::uint32_t kPeOffset = 0x80;
constexpr std::uint32_t kResourceCharacteristics = 0x40000040u; // initialised data, readable
constexpr unsigned kCertificateDirectory = 4;

// Rounds up to a multiple: 0x201 with alignment 0x200 gives 0x400, and 0x400 stays 0x400. The
// addition is 32-bit, so a caller with values from a file must first make sure that value +
// alignment does not wrap.
std::uint32_t alignUp(std::uint32_t value, std::uint32_t alignment)
{
    // An alignment of zero would divide by zero below.
    if (alignment == 0)
        return value;
    return (value + alignment - 1) / alignment * alignment;
}

// Does no bounds check; the four bytes at `offset` must exist.
std::uint32_t get32(const std::string &bytes, std::size_t offset)
{
    return readLe32(bytes.data() + offset);
}

// `format` must hold exactly one conversion that takes an unsigned. Text beyond 199 characters is
// cut.
Status failure(const char *format, unsigned value)
{
    char text[200];
    std::snprintf(text, sizeof text, format, value);
    return Status::failure(text);
}

// The header fields the writers patch, found from a read PeFile.
struct HeaderPlaces
{
    std::uint32_t optional = 0;
    std::uint32_t optionalSize = 0;
    std::uint32_t sectionTable = 0;
    std::uint32_t directories = 0;
    std::uint32_t directoryCount = 0;

    // The checksum has the same offset in PE32 and PE32+, because the wider fields that shift the
    // layout lie on both sides of it but cancel out before it.
    std::uint32_t checksum() const { return optional + 64; }
    std::uint32_t directory(unsigned index) const { return directories + 8 * index; }
};

// Needs a PeFile whose read succeeded: the optional header's size is dereferenced without a test.
HeaderPlaces headerPlaces(const PeFile &pe)
{
    HeaderPlaces places;
    const std::uint32_t pe32 = pe.headerOffset();
    // The optional header follows the 4-byte signature and the 20-byte file header.
    places.optional = pe32 + 24;
    places.optionalSize = *pe.file().u16(pe32 + 20);
    places.sectionTable = places.optional + places.optionalSize;
    // In PE32+ the four stack and heap sizes take 8 bytes instead of 4, which moves what follows
    // them by 16.
    const std::uint32_t shift = pe.is64Bit() ? 16 : 0;
    places.directories = places.optional + 96 + shift;
    // Counts the whole 8-byte entries that the optional header's size leaves room for: 224 bytes
    // in PE32 give (224 - 96) / 8 = 16. The comparison keeps the unsigned subtraction from
    // wrapping for a short header.
    const std::uint32_t fit =
        places.optionalSize > 96 + shift ? (places.optionalSize - 96 - shift) / 8 : 0;
    const std::uint32_t declared = pe.file().u32(places.optional + 92 + shift).value_or(0);
    // The smallest of the three counts wins, so an index below directoryCount lies inside the
    // optional header even when the declared count is too large.
    places.directoryCount = std::min({declared, fit, std::uint32_t(PeDirectoryCount)});
    return places;
}

} // namespace

std::uint32_t PeImage::nextSectionAddress() const
{
    // Starting at one alignment unit keeps the first page for the headers. A section at 0x1000
    // with 0x1234 bytes ends at 0x2234, so the next address is 0x3000.
    std::uint32_t next = kPeSectionAlignment;
    for (const PeImageSection &section : sections)
        next = std::max(next, alignUp(section.virtualAddress +
                                          static_cast<std::uint32_t>(section.bytes.size()),
                                      kPeSectionAlignment));
    return next;
}

std::size_t PeImage::addResourceSection(const std::vector<PeResource> &resources,
                                        PeResourceSection *built)
{
    // The address must be taken before the push below, which would move it on.
    const std::uint32_t rva = nextSectionAddress();
    PeResourceSection section = buildResourceSection(resources, rva);
    directories[PeResourceDirectory] = {rva, static_cast<std::uint32_t>(section.bytes.size())};
    // The bytes are copied here, since `section` may still be moved out to the caller.
    sections.push_back({".rsrc", rva, section.bytes, kResourceCharacteristics});
    if (built)
        *built = std::move(section);
    return sections.size() - 1;
}

std::string writePeImage(const PeImage &image, PeImageLayout *layout)
{
    // Both sizes leave 128 bytes for the directories: 240 = 112 + 128 and 224 = 96 + 128.
    const std::uint16_t optionalSize = image.is64 ? 240 : 224;
    const std::uint32_t tableOffset = kPeOffset + 24 + optionalSize;
    // Room for two more section headers, so a later resource rewrite can append one.
    const std::uint32_t headersSize = alignUp(
        tableOffset + 40 * static_cast<std::uint32_t>(image.sections.size() + 2), kPeFileAlignment);

    // Fields that are not written below rely on this zero fill.
    std::string file(headersSize, '\0');
    // MZ header: a relocation table at 64 marks a new-format executable.
    file[0] = 'M';
    file[1] = 'Z';
    putLe16(file, 2, 0x90);
    putLe16(file, 4, 3);
    putLe16(file, 8, 4);
    putLe16(file, 24, 0x40);
    putLe32(file, 60, kPeOffset);
    const std::string stub = "This program cannot be run in DOS mode.";
    file.replace(0x4E, stub.size(), stub);

    // The explicit length keeps the two zero bytes, at which a plain literal would end.
    file.replace(kPeOffset, 4, std::string("PE\0\0", 4));
    putLe16(file, kPeOffset + 4, image.is64 ? 0x8664 : 0x014C);
    putLe16(file, kPeOffset + 6, static_cast<std::uint16_t>(image.sections.size()));
    putLe16(file, kPeOffset + 20, optionalSize);
    std::uint16_t characteristics = image.is64 ? 0x0022 : 0x0102;
    if (image.isDll)
        characteristics |= 0x2000;
    putLe16(file, kPeOffset + 22, characteristics);

    const std::uint32_t opt = kPeOffset + 24;
    const std::uint32_t shift = image.is64 ? 16 : 0;
    putLe16(file, opt, image.is64 ? 0x20B : 0x10B);
    file[opt + 2] = 14;
    // Sections with bit 0x20 in their characteristics count as code, the others as data, each by
    // its padded size in the file.
    std::uint32_t codeSize = 0, dataSize = 0;
    for (const PeImageSection &section : image.sections) {
        const std::uint32_t raw =
            alignUp(static_cast<std::uint32_t>(section.bytes.size()), kPeFileAlignment);
        (section.characteristics & 0x20 ? codeSize : dataSize) += raw;
    }
    putLe32(file, opt + 4, codeSize);
    putLe32(file, opt + 8, dataSize);
    putLe32(file, opt + 16, image.entryPoint);
    putLe32(file, opt + 20, 0x1000);
    // The 64-bit image base is written as two halves, giving 0x140000000. In PE32 the base is a
    // single word at offset 28, because offset 24 holds another field there.
    if (image.is64) {
        putLe32(file, opt + 24, 0x40000000u);
        putLe32(file, opt + 28, 0x1);
    } else {
        putLe32(file, opt + 28, 0x00400000u);
    }
    putLe32(file, opt + 32, kPeSectionAlignment);
    putLe32(file, opt + 36, kPeFileAlignment);
    putLe16(file, opt + 40, 6);
    putLe16(file, opt + 48, 6);
    // The image ends where a further section would begin, which is already a multiple of the
    // section alignment.
    putLe32(file, opt + 56, image.nextSectionAddress());
    putLe32(file, opt + 60, headersSize);
    putLe16(file, opt + 68, image.subsystem);
    putLe16(file, opt + 70, 0x8140);
    putLe32(file, opt + 72, 0x100000);
    // Each size before a field adds 4 bytes in PE32+, hence the growing shifts of 4, 8 and 12. The
    // upper halves stay zero.
    putLe32(file, opt + 76 + (image.is64 ? 4 : 0), 0x1000);
    putLe32(file, opt + 80 + (image.is64 ? 8 : 0), 0x100000);
    putLe32(file, opt + 84 + (image.is64 ? 12 : 0), 0x1000);
    putLe32(file, opt + 92 + shift, PeDirectoryCount);
    const std::uint32_t directories = opt + 96 + shift;
    for (unsigned i = 0; i < PeDirectoryCount; ++i) {
        putLe32(file, directories + 8 * i, image.directories[i].address);
        putLe32(file, directories + 8 * i + 4, image.directories[i].size);
    }

    PeImageLayout where;
    for (std::size_t i = 0; i < image.sections.size(); ++i) {
        const PeImageSection &section = image.sections[i];
        const std::uint32_t header = tableOffset + 40 * static_cast<std::uint32_t>(i);
        // The headers and each earlier section were padded to the file alignment, so the current
        // end of the file is an aligned offset.
        const std::uint32_t rawPointer = static_cast<std::uint32_t>(file.size());
        const std::uint32_t rawSize =
            alignUp(static_cast<std::uint32_t>(section.bytes.size()), kPeFileAlignment);
        // Replaces as many bytes as it inserts, at most 8, so nothing behind the name moves and a
        // shorter name keeps its zero padding.
        file.replace(header, std::min<std::size_t>(section.name.size(), 8), section.name, 0, 8);
        putLe32(file, header + 8, static_cast<std::uint32_t>(section.bytes.size()));
        putLe32(file, header + 12, section.virtualAddress);
        putLe32(file, header + 16, rawSize);
        putLe32(file, header + 20, rawPointer);
        putLe32(file, header + 36, section.characteristics);
        file += section.bytes;
        file.resize(rawPointer + rawSize, '\0');
        where.rawPointers.push_back(rawPointer);
    }
    // Comes after the last change to the bytes, since the sum covers the whole file.
    putLe32(file, opt + 64, computePeChecksum(file, opt + 64));

    where.peOffset = kPeOffset;
    where.optionalHeaderOffset = opt;
    where.sectionTableOffset = tableOffset;
    where.dataDirectoryOffset = directories;
    if (layout)
        *layout = std::move(where);
    return file;
}

// Adds the file as little-endian 16-bit words, folds each carry back in, and adds the file's size
// at the end. `checksumOffset` must be even, or the loop would never meet it and would count the
// old checksum too.
std::uint32_t computePeChecksum(const std::string &file, std::uint32_t checksumOffset)
{
    std::uint64_t sum = 0;
    const std::size_t size = file.size();
    for (std::size_t at = 0; at < size; at += 2) {
        // The field's own two words are left out, so the result does not depend on the value
        // stored there before.
        if (at == checksumOffset || at == checksumOffset + 2)
            continue;
        std::uint32_t word = static_cast<unsigned char>(file[at]);
        // In a file of odd length the last byte is a word with a zero upper half.
        if (at + 1 < size)
            word |= std::uint32_t(static_cast<unsigned char>(file[at + 1])) << 8;
        sum += word;
        // 0xFFFF + 2 = 0x10001 becomes 1 + 1 = 2, so the sum stays within 16 bits.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + size);
}

Status dropCertificateTable(std::string &file, bool *changed)
{
    // Set before the first return, so a failure and a file without a certificate table both report
    // no change.
    if (changed)
        *changed = false;
    PeFile pe;
    if (Status status = pe.read(ByteView(file.data(), file.size())); !status.ok())
        return status;
    const HeaderPlaces places = headerPlaces(pe);
    if (places.directoryCount <= kCertificateDirectory)
        return Status::success();
    const PeDataDirectory certificate = pe.dataDirectory(kCertificateDirectory);
    if (certificate.address == 0 && certificate.size == 0)
        return Status::success();
    // The certificate table's address is a file offset, not an RVA.
    if (std::uint64_t(certificate.address) + certificate.size == file.size())
        file.resize(certificate.address);
    // A table that does not end exactly at the end of the file keeps its bytes and loses just its
    // entry.
    putLe32(file, places.directory(kCertificateDirectory), 0);
    putLe32(file, places.directory(kCertificateDirectory) + 4, 0);
    putLe32(file, places.checksum(), computePeChecksum(file, places.checksum()));
    if (changed)
        *changed = true;
    return Status::success();
}

// Checks the layout, picks the place for the section, builds it, then rewrites the file's tail and
// patches the headers. The certificate table goes first, as its bytes would otherwise be carried
// along as overlay; a failure after that step returns a file already without it.
Status replacePeResources(std::string &file, const std::vector<PeResource> &resources)
{
    if (Status status = dropCertificateTable(file); !status.ok())
        return status;
    // The step above may have shortened the string, so the file is parsed afresh.
    PeFile pe;
    if (Status status = pe.read(ByteView(file.data(), file.size())); !status.ok())
        return status;
    const HeaderPlaces places = headerPlaces(pe);
    // Passing this test also means that the directory count was readable, so the header fields
    // dereferenced below, which lie before it, are in the file.
    if (places.directoryCount <= PeResourceDirectory)
        return Status::failure("The file's header has no place for resources.");
    const ByteView bytes(file.data(), file.size());
    const std::uint32_t sectionAlignment = *bytes.u32(places.optional + 32);
    const std::uint32_t fileAlignment = *bytes.u32(places.optional + 36);
    const std::uint32_t headersSize = *bytes.u32(places.optional + 60);
    // A power of two shares no bit with its predecessor: 0x200 & 0x1FF is 0, while 0x300 & 0x2FF
    // is 0x200.
    if (fileAlignment == 0 || sectionAlignment == 0 || (fileAlignment & (fileAlignment - 1)) ||
        (sectionAlignment & (sectionAlignment - 1)))
        return Status::failure("The file's section alignments are damaged.");

    const std::vector<PeSection> &sections = pe.sections();
    if (sections.empty())
        return Status::failure("The file has no sections.");
    // The section that ends last in memory and the one that ends last in the file.
    std::size_t lastInMemory = 0, lastInFile = 0;
    std::uint64_t memoryEnd = 0, fileEnd = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const PeSection &s = sections[i];
        // The larger of the two sizes counts: address 0x3000 with virtual size 0x234 and raw size
        // 0x400 ends at 0x3400.
        const std::uint64_t inMemory =
            std::uint64_t(s.virtualAddress) + std::max(s.virtualSize, s.rawSize);
        if (inMemory >= memoryEnd) {
            memoryEnd = inMemory;
            lastInMemory = i;
        }
        // A section without raw data takes no room in the file, so its pointer is ignored.
        const std::uint64_t inFile = s.rawSize ? std::uint64_t(s.rawPointer) + s.rawSize : 0;
        if (inFile >= fileEnd) {
            fileEnd = inFile;
            lastInFile = i;
        }
    }
    // Also keeps the substr below in range; an end equal to the file's size gives an empty
    // overlay.
    if (fileEnd > file.size())
        return failure("The file ends inside its sections (%u bytes).",
                       static_cast<unsigned>(file.size()));
    const std::string overlay = file.substr(static_cast<std::size_t>(fileEnd));

    // The resource section is rewritten where it lies when it is the last one
    // both in memory and in the file; otherwise a new one is appended.
    const PeDataDirectory old = pe.dataDirectory(PeResourceDirectory);
    // The value sections.size() means that no section can be reused, and it is also the table slot
    // an appended header takes.
    std::size_t index = sections.size();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const PeSection &s = sections[i];
        // Being last in both orders lets the section grow without moving another one. The
        // directory must also point at the section's very start, as the rebuilt bytes begin with
        // the root directory.
        if (old.address && s.virtualAddress == old.address && i == lastInMemory &&
            i == lastInFile)
            index = i;
    }
    const bool append = index == sections.size();
    std::uint32_t rva = 0, rawPointer = 0, oldRawSize = 0;
    if (append) {
        const std::uint32_t header =
            places.sectionTable + 40 * static_cast<std::uint32_t>(sections.size());
        // The new header must end before the first section data. With the table at 392 and data at
        // 512, a third header (472 to 512) just fits and a fourth does not.
        std::uint32_t firstRaw = headersSize;
        for (const PeSection &s : sections) {
            if (s.rawSize && s.rawPointer < firstRaw)
                firstRaw = s.rawPointer;
        }
        if (header + 40 > firstRaw || sections.size() >= 0xFFFF)
            return Status::failure(
                "The file's headers have no room for one more section.");
        // Leaves a whole alignment unit free, so rounding up cannot wrap.
        if (memoryEnd > 0xFFFFFFFFull - sectionAlignment)
            return Status::failure("The file's sections fill its address space.");
        rva = alignUp(static_cast<std::uint32_t>(memoryEnd), sectionAlignment);
        rawPointer = alignUp(static_cast<std::uint32_t>(fileEnd), fileAlignment);
    } else {
        rva = sections[index].virtualAddress;
        rawPointer = sections[index].rawPointer;
        oldRawSize = sections[index].rawSize;
    }

    const PeResourceSection built = buildResourceSection(resources, rva);
    const std::uint32_t size = static_cast<std::uint32_t>(built.bytes.size());
    // Checked in 64 bits before the section's bytes or headers are touched; the margins cover the
    // rounding done later.
    if (std::uint64_t(rva) + built.bytes.size() > 0xFFFFFFFFull - sectionAlignment ||
        std::uint64_t(rawPointer) + built.bytes.size() + fileAlignment > 0xFFFFFFFFull)
        return Status::failure("The resources do not fit in the file's address space.");
    const std::uint32_t rawSize = alignUp(size, fileAlignment);

    // When rewriting, this cuts off the old section and all behind it. When appending, it also
    // fills the gap up to the aligned offset, such as 0x1A10 to 0x1C00.
    file.resize(rawPointer, '\0');
    file += built.bytes;
    file.resize(std::size_t(rawPointer) + rawSize, '\0');
    // The overlay now starts at the new section's padded end, so its file offset may change.
    file += overlay;

    const std::uint32_t header = places.sectionTable + 40 * static_cast<std::uint32_t>(index);
    if (append) {
        // The slot may hold leftover bytes, and not every field of the header is written below.
        file.replace(header, 40, std::string(40, '\0'));
        file.replace(header, 5, ".rsrc");
        putLe32(file, header + 36, kResourceCharacteristics);
        putLe16(file, pe.headerOffset() + 6, static_cast<std::uint16_t>(sections.size() + 1));
    }
    putLe32(file, header + 8, size);
    putLe32(file, header + 12, rva);
    putLe32(file, header + 16, rawSize);
    putLe32(file, header + 20, rawPointer);

    // oldRawSize is 0 for an appended section. Rewriting 0x400 bytes as 0x600 turns a total of
    // 0x2000 into 0x2200.
    putLe32(file, places.optional + 8, get32(file, places.optional + 8) - oldRawSize + rawSize);
    // The resource section is last in memory in both cases: the image ends with it.
    putLe32(file, places.optional + 56, alignUp(rva + size, sectionAlignment));
    putLe32(file, places.directory(PeResourceDirectory), rva);
    putLe32(file, places.directory(PeResourceDirectory) + 4, size);
    putLe32(file, places.checksum(), computePeChecksum(file, places.checksum()));
    return Status::success();
}

} // namespace pm
