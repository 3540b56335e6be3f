/*
 * Parses the headers of a PE image once and then answers questions from the stored section table
 * and data directories. A successful read must come first; without it the import and export
 * readers report nothing and the resource readers fail. Tables in the image refer to one another
 * by relative virtual address, so they are reached through rvaView, which turns an address into a
 * bounded view of the file's own bytes. The import and export readers copy names out of those
 * views, while findResource hands back a view that is good only as long as the file's bytes are.
 */
#include "platform/pe/PeFile.h"

#include <cstdarg>
#include <cstdio>

namespace pm {

namespace {

// Longest library or function name accepted; longer ones are taken as damage.
constexpr std::size_t kMaxNameLength = 4096;
// No sound image imports more names than this; a table that claims more is damaged.
constexpr std::size_t kMaxImportedSymbols = 1u << 20;
// The top bit of an import list element says that the low 16 bits are an ordinal. Elements are 4
// bytes wide in a 32-bit image and 8 in a 64-bit one, hence two flags.
constexpr std::uint32_t kOrdinalFlag32 = 0x80000000u;
constexpr std::uint64_t kOrdinalFlag64 = 0x8000000000000000ull;

// The attribute has the compiler check the arguments against the format, as it does for printf.
Status damaged(const char *format, ...) __attribute__((format(printf, 1, 2)));

// vsnprintf cuts the text at 255 characters, so a long name taken from the file shortens the
// message instead of overrunning the buffer.
Status damaged(const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return Status::failure(text);
}

} // namespace

// Every field is reset first, so one object can read several files in turn. m_valid becomes true
// only after the last check; a failure part way can leave header fields filled, which is why the
// table readers test m_valid and not the fields.
Status PeFile::read(ByteView file)
{
    *this = PeFile();
    m_file = file;
    if (file.size() < 64)
        return damaged("Not a PE file: the file holds only %zu bytes.", file.size());
    if (!file.startsWith(0, "MZ"))
        return damaged("Not a PE file: no MZ signature at the start.");
    const std::uint32_t pe = *file.u32(60);
    // The 24 bytes are the 4-byte signature and the 20-byte file header, which covers the fixed
    // reads up to pe + 22 below.
    if (!file.holds(pe, 24))
        return damaged("Not a PE file: the header offset %u lies beyond the end of the file.", pe);
    if (!file.startsWith(pe, std::string_view("PE\0\0", 4)))
        return damaged("Not a PE file: no PE signature at byte %u.", pe);

    m_headerOffset = pe;
    m_machine = *file.u16(pe + 4);
    const std::uint16_t sectionCount = *file.u16(pe + 6);
    const std::uint16_t optionalSize = *file.u16(pe + 20);
    m_characteristics = *file.u16(pe + 22);
    const std::uint64_t optional = pe + 24ull;
    // Two bytes are the least that hold the magic number, which decides the layout of the rest. A
    // header shorter than its full layout is accepted, and the fields it lacks keep their zero
    // defaults.
    if (optionalSize < 2 || !file.holds(optional, optionalSize))
        return damaged("The optional header (%u bytes at byte %llu) does not fit in the file.",
                       optionalSize, static_cast<unsigned long long>(optional));
    const std::uint16_t magic = *file.u16(optional);
    if (magic != 0x10B && magic != 0x20B)
        return damaged("Unknown optional header kind 0x%04X at byte %llu.", magic,
                       static_cast<unsigned long long>(optional));
    m_is64 = magic == 0x20B;

    // The 64-bit layout widens the image base and the four stack and heap
    // sizes, which moves everything after them 16 bytes further.
    const std::uint64_t shift = m_is64 ? 16 : 0;
    // Reading through a view of just the optional header makes a field beyond its declared size
    // come back absent, where a read from the file would pick up section table bytes.
    const ByteView header = file.from(optional, optionalSize);
    // Byte 68 serves both layouts: the wider image base of the 64-bit one takes the room of a
    // field it drops, and the stack and heap sizes come later.
    m_subsystem = header.u16(68).value_or(0);
    if (auto declared = header.u32(92 + shift)) {
        // The declared count is cut to the 16 slots of m_directories. In a 64-bit header the count
        // is at byte 108 and the directories start at 112; slots without a whole 8-byte entry in
        // the header stay zero.
        std::uint32_t count = *declared < PeDirectoryCount ? *declared : PeDirectoryCount;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = 96 + shift + 8ull * i;
            if (!header.holds(at, 8))
                break;
            m_directories[i] = {*header.u32(at), *header.u32(at + 4)};
        }
    }

    // The section table follows the optional header's declared size, not the size its layout would
    // suggest, so optionalSize has to be used here.
    const std::uint64_t table = optional + optionalSize;
    if (!file.holds(table, 40ull * sectionCount))
        return damaged(
            "The section table (%u sections at byte %llu) runs past the end of the file.",
            sectionCount, static_cast<unsigned long long>(table));
    m_sections.reserve(sectionCount);
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = table + 40ull * i;
        PeSection section;
        const auto *raw = reinterpret_cast<const char *>(file.data() + at);
        std::size_t nameLength = 0;
        // A name that fills all 8 bytes has no ending zero, so the length is bounded here as well
        // as by a zero byte.
        while (nameLength < 8 && raw[nameLength] != '\0')
            ++nameLength;
        section.name.assign(raw, nameLength);
        section.virtualSize = *file.u32(at + 8);
        section.virtualAddress = *file.u32(at + 12);
        section.rawSize = *file.u32(at + 16);
        section.rawPointer = *file.u32(at + 20);
        section.characteristics = *file.u32(at + 36);
        m_sections.push_back(std::move(section));
    }
    m_valid = true;
    return Status::success();
}

PeDataDirectory PeFile::dataDirectory(unsigned index) const
{
    return index < PeDirectoryCount ? m_directories[index] : PeDataDirectory{};
}

std::optional<std::uint64_t> PeFile::rvaToOffset(std::uint32_t rva) const
{
    for (const PeSection &section : m_sections) {
        // Only the part of a section that is both mapped and stored counts: beyond the raw size
        // there are no file bytes, beyond the virtual size the bytes are padding. With virtual
        // address 0x1000, virtual size 0x1800, raw size 0x1000 and raw pointer 0x400, address
        // 0x1234 gives offset 0x634, while 0x2100 is in no section. The 64-bit extent also keeps
        // the sum in the test from wrapping.
        const std::uint64_t extent =
            section.virtualSize < section.rawSize ? section.virtualSize : section.rawSize;
        if (section.virtualAddress <= rva && rva < section.virtualAddress + extent)
            return std::uint64_t(section.rawPointer) + (rva - section.virtualAddress);
    }
    return std::nullopt;
}

ByteView PeFile::rvaView(std::uint32_t rva) const
{
    for (const PeSection &section : m_sections) {
        // The section is chosen by the same rule as in rvaToOffset; the two must stay in step, or
        // an offset and a view for one address would disagree.
        const std::uint64_t extent =
            section.virtualSize < section.rawSize ? section.virtualSize : section.rawSize;
        if (section.virtualAddress <= rva && rva < section.virtualAddress + extent) {
            const std::uint64_t into = rva - section.virtualAddress;
            // The length is what remains of the section after the address, so a table or name
            // can't run on into the next section's bytes.
            return m_file.from(std::uint64_t(section.rawPointer) + into, extent - into);
        }
    }
    return {};
}

std::optional<std::string> PeFile::nameAt(std::uint32_t rva) const
{
    // The search for the ending zero stops at the end of the section or at the length limit,
    // whichever comes first, so an unterminated name comes back absent.
    return rvaView(rva).cString(0, kMaxNameLength);
}

std::vector<std::string> PeFile::importedModuleNames() const
{
    std::vector<std::string> names;
    const PeDataDirectory directory = dataDirectory(PeImportDirectory);
    if (!m_valid || directory.size == 0)
        return names;
    const ByteView table = rvaView(directory.address);
    // Each library has a 20-byte entry with the address of its name at byte 12. A name address of
    // zero ends the table, whatever the other fields hold.
    for (std::uint64_t at = 0; table.holds(at, 20); at += 20) {
        const std::uint32_t nameRva = *table.u32(at + 12);
        if (nameRva == 0)
            break;
        std::optional<std::string> name = nameAt(nameRva);
        if (!name)
            break;
        names.push_back(std::move(*name));
    }
    return names;
}

// Walks the same entries as importedModuleNames, but reports an error where that one just stops.
// On failure the list holds the libraries completed before the damage.
Status PeFile::readImports(std::vector<PeImportedModule> &modules) const
{
    modules.clear();
    const PeDataDirectory directory = dataDirectory(PeImportDirectory);
    if (!m_valid || directory.size == 0)
        return Status::success();
    const ByteView table = rvaView(directory.address);
    if (table.empty())
        return damaged("The import table at address 0x%X lies in no section.", directory.address);
    const unsigned thunkSize = m_is64 ? 8 : 4;
    // Counted over all libraries together, because many entries may point at the same long list
    // and each would copy it again.
    std::size_t symbolCount = 0;
    for (std::uint64_t at = 0; table.holds(at, 20); at += 20) {
        const std::uint32_t nameRva = *table.u32(at + 12);
        if (nameRva == 0)
            break;
        PeImportedModule module;
        std::optional<std::string> name = nameAt(nameRva);
        if (!name)
            return damaged(
                "The name of imported library %zu (address 0x%X) lies outside the file.",
                modules.size() + 1, nameRva);
        module.name = std::move(*name);

        // The lookup list; old linkers leave it out and only fill the address list.
        std::uint32_t thunksRva = *table.u32(at);
        // The lookup list is preferred since the address list of a bound image holds real
        // addresses in place of names and ordinals.
        if (thunksRva == 0)
            thunksRva = *table.u32(at + 16);
        const ByteView thunks = rvaView(thunksRva);
        // Only a zero element ends the list, so the bounds check comes first in each round. If
        // thunksRva lies in no section the view is empty and the first round already fails.
        for (std::uint64_t t = 0;; t += thunkSize) {
            if (!thunks.holds(t, thunkSize))
                return damaged("The names imported from %s run past the end of their section.",
                               module.name.c_str());
            const std::uint64_t thunk = m_is64 ? *thunks.u64(t) : *thunks.u32(t);
            if (thunk == 0)
                break;
            if (++symbolCount > kMaxImportedSymbols)
                return damaged("The import table names more than %zu functions.",
                               kMaxImportedSymbols);
            PeImportedSymbol symbol;
            // In a 32-bit image 0x80000011 means ordinal 17, while 0x00003050 is the address of a
            // hint and a name.
            if (thunk & (m_is64 ? kOrdinalFlag64 : kOrdinalFlag32)) {
                symbol.byOrdinal = true;
                symbol.ordinal = static_cast<std::uint16_t>(thunk & 0xFFFF);
            } else {
                // A 16-bit hint comes first and the zero-ended name follows at byte 2. Both are
                // checked before use, as the address may lie in no section.
                const ByteView hintName = rvaView(static_cast<std::uint32_t>(thunk & 0x7FFFFFFF));
                std::optional<std::uint16_t> hint = hintName.u16(0);
                std::optional<std::string> symbolName = hintName.cString(2, kMaxNameLength);
                if (!hint || !symbolName)
                    return damaged(
                        "A name imported from %s (address 0x%llX) lies outside the file.",
                        module.name.c_str(), static_cast<unsigned long long>(thunk));
                symbol.hint = *hint;
                symbol.name = std::move(*symbolName);
            }
            module.symbols.push_back(std::move(symbol));
        }
        modules.push_back(std::move(module));
    }
    return Status::success();
}

// An export table counts as present when its address is not zero. The directory's size serves only
// to tell forwarders from ordinary addresses, so it is not tested here.
Status PeFile::readExports(PeExportTable &exports) const
{
    exports = PeExportTable();
    const PeDataDirectory directory = dataDirectory(PeExportDirectory);
    if (!m_valid || directory.address == 0)
        return Status::success();
    const ByteView table = rvaView(directory.address);
    if (!table.holds(0, 40))
        return damaged("The export table at address 0x%X lies outside the file.",
                       directory.address);

    if (const std::uint32_t nameRva = *table.u32(12); nameRva != 0) {
        std::optional<std::string> name = nameAt(nameRva);
        if (!name)
            return damaged("The export table's library name (address 0x%X) lies outside the file.",
                           nameRva);
        exports.moduleName = std::move(*name);
    }
    exports.ordinalBase = *table.u32(16);
    const std::uint32_t functionCount = *table.u32(20);
    const std::uint32_t nameCount = *table.u32(24);
    // The functions list is indexed by ordinal minus the base. The other two run side by side:
    // element i of names belongs to element i of ordinals, which is an index into functions
    // without the base added.
    const ByteView functions = rvaView(*table.u32(28));
    const ByteView names = rvaView(*table.u32(32));
    const ByteView ordinals = rvaView(*table.u32(36));
    // Counts are checked against the lists' bytes before anything is sized by them.
    if (!functions.holds(0, 4ull * functionCount))
        return damaged("The export table claims %u functions, more than its list holds.",
                       functionCount);
    if (!names.holds(0, 4ull * nameCount) || !ordinals.holds(0, 2ull * nameCount))
        return damaged("The export table claims %u names, more than its lists hold.", nameCount);

    // Fills in everything but the name, for both passes below. With base 10, index 3 becomes
    // ordinal 13. It relies on the caller having checked the index against functionCount.
    const auto entryFor = [&](std::uint32_t index, PeExport &entry) -> Status {
        entry.ordinal = exports.ordinalBase + index;
        entry.address = *functions.u32(4ull * index);
        // An address inside the export table itself names another library's function.
        if (entry.address >= directory.address &&
            entry.address - directory.address < directory.size) {
            std::optional<std::string> forwarder = nameAt(entry.address);
            if (!forwarder)
                return damaged("The forwarder of export ordinal %u lies outside the file.",
                               entry.ordinal);
            entry.forwarder = std::move(*forwarder);
        }
        return Status::success();
    };

    // Marks the functions reached by name, so the second pass adds only those left over. Its size
    // comes from the file, but the list check above has bounded it.
    std::vector<bool> named(functionCount, false);
    exports.entries.reserve(nameCount);
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        const std::uint32_t nameRva = *names.u32(4ull * i);
        const std::uint16_t index = *ordinals.u16(2ull * i);
        std::optional<std::string> name = nameAt(nameRva);
        if (!name)
            return damaged("Export name %u (address 0x%X) lies outside the file.", i + 1, nameRva);
        if (index >= functionCount)
            return damaged("Export %s refers to function %u of %u.", name->c_str(), index,
                           functionCount);
        PeExport entry;
        entry.name = std::move(*name);
        if (Status status = entryFor(index, entry); !status.ok())
            return status;
        // Several names may share one function. Each gets an entry of its own, and the mark keeps
        // the function from appearing once more without a name.
        named[index] = true;
        exports.entries.push_back(std::move(entry));
    }
    for (std::uint32_t index = 0; index < functionCount; ++index) {
        // A zero address is a gap in the ordinal range, not an export. With base 1 and addresses
        // for indexes 0 and 2 only, ordinals 1 and 3 are listed and 2 is left out.
        if (named[index] || *functions.u32(4ull * index) == 0)
            continue;
        PeExport entry;
        if (Status status = entryFor(index, entry); !status.ok())
            return status;
        exports.entries.push_back(std::move(entry));
    }
    return Status::success();
}

// Walks the three levels of the tree, type, then name, then language, reading just the directories
// on its way. The result is a view into the file and is empty on failure.
Status PeFile::findResource(std::uint32_t typeId, std::uint32_t nameId, ByteView &data) const
{
    data = {};
    const PeDataDirectory directory = dataDirectory(PeResourceDirectory);
    if (!m_valid || directory.address == 0)
        return Status::failure("The file has no resources.");
    const ByteView resources = rvaView(directory.address);
    if (!resources.holds(0, 16))
        return damaged("The resource directory at address 0x%X lies outside the file.",
                       directory.address);

    // A directory holds its named entries first, then those with numbers; an
    // entry's high bit marks a name or a subdirectory, and offsets count from the
    // start of the resource directory.
    struct Entry
    {
        std::uint32_t id;
        std::uint32_t target;
    };
    const auto readDirectory = [&](std::uint32_t offset, std::vector<Entry> &entries) -> Status {
        entries.clear();
        if (!resources.holds(offset, 16))
            return damaged(
                "A resource directory (byte %u of the resources) lies outside the file.", offset);
        // Named and numbered entries are counted separately in 16 bits each; the sum is taken in
        // 32 bits so that two large counts don't wrap.
        const std::uint32_t count =
            std::uint32_t(*resources.u16(offset + 12)) + *resources.u16(offset + 14);
        if (!resources.holds(offset + 16ull, 8ull * count))
            return damaged("A resource directory claims %u entries, more than the file holds.",
                           count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = offset + 16ull + 8ull * i;
            entries.push_back({*resources.u32(at), *resources.u32(at + 4)});
        }
        return Status::success();
    };

    std::vector<Entry> entries;
    if (Status status = readDirectory(0, entries); !status.ok())
        return status;
    const Entry *type = nullptr;
    for (const Entry &entry : entries) {
        // Entries with a name have the high bit set in id, so a plain number such as 3 can't match
        // one by accident.
        if (entry.id == typeId) {
            type = &entry;
            break;
        }
    }
    if (!type)
        return damaged("The file has no resource of type %u.", typeId);
    if (!(type->target & 0x80000000u))
        return damaged("The resources of type %u are damaged.", typeId);

    std::vector<Entry> namesOfType;
    if (Status status = readDirectory(type->target & 0x7FFFFFFFu, namesOfType); !status.ok())
        return status;
    if (namesOfType.empty())
        return damaged("The file has no resource of type %u.", typeId);
    // The first entry stands until an exact match replaces it, so a missing nameId is no error.
    // The check above guarantees that there is a first entry.
    const Entry *name = &namesOfType.front();
    for (const Entry &entry : namesOfType) {
        if (entry.id == nameId) {
            name = &entry;
            break;
        }
    }
    if (!(name->target & 0x80000000u))
        return damaged("The resources of type %u are damaged.", typeId);

    std::vector<Entry> languages;
    if (Status status = readDirectory(name->target & 0x7FFFFFFFu, languages); !status.ok())
        return status;
    // The third level must lead to a data entry, so here a set high bit is the damage, the reverse
    // of the two levels above.
    if (languages.empty() || (languages.front().target & 0x80000000u))
        return damaged("The resources of type %u are damaged.", typeId);

    const std::uint32_t leaf = languages.front().target;
    if (!resources.holds(leaf, 16))
        return damaged("A resource entry (byte %u of the resources) lies outside the file.", leaf);
    // Unlike the offsets inside the tree, this is a relative virtual address, so it goes through
    // rvaView and may even lie in another section.
    const std::uint32_t dataRva = *resources.u32(leaf);
    const std::uint32_t dataSize = *resources.u32(leaf + 4);
    const ByteView bytes = rvaView(dataRva);
    if (!bytes.holds(0, dataSize))
        return damaged("The resource of type %u (%u bytes at address 0x%X) lies outside the file.",
                       typeId, dataSize, dataRva);
    data = bytes.from(0, dataSize);
    return Status::success();
}

Status PeFile::readResources(std::vector<PeResource> &resources) const
{
    resources.clear();
    if (!m_valid)
        return Status::failure("The file is not a PE file.");
    const PeDataDirectory directory = dataDirectory(PeResourceDirectory);
    if (directory.address == 0)
        return Status::success();
    const ByteView tree = rvaView(directory.address);
    if (tree.empty())
        return damaged("The resource directory at address 0x%X lies outside the file.",
                       directory.address);
    // The tree reader knows nothing of sections, so it gets this function to fetch data by
    // address. A range that is not wholly stored yields fewer bytes than asked for, which the
    // reader detects by comparing sizes.
    return readResourceTree(tree, [this](std::uint32_t rva, std::uint32_t size) {
        return rvaView(rva).from(0, size);
    }, resources);
}

} // namespace pm
