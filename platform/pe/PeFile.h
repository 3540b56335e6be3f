#pragma once

#include "platform/Status.h"
#include "platform/ByteView.h"
#include "platform/pe/PeResources.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pm {

struct PeSection
{
    std::string name; // up to 8 bytes, as stored
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawPointer = 0;
    std::uint32_t characteristics = 0;
};

struct PeDataDirectory
{
    std::uint32_t address = 0;
    std::uint32_t size = 0;
};

// Data-directory indexes the program reads.
enum PeDirectoryIndex : unsigned {
    PeExportDirectory = 0,
    PeImportDirectory = 1,
    PeResourceDirectory = 2,
    PeDirectoryCount = 16,
};

struct PeImportedSymbol
{
    std::string name; // empty when imported by ordinal
    std::uint16_t hint = 0;
    std::uint16_t ordinal = 0;
    bool byOrdinal = false;
};

struct PeImportedModule
{
    std::string name; // 8-bit, as stored in the file
    std::vector<PeImportedSymbol> symbols;
};

struct PeExport
{
    std::string name; // empty when exported by ordinal only
    std::uint32_t ordinal = 0;
    std::uint32_t address = 0;
    std::string forwarder; // "OTHER.Function" when the entry forwards to another library
};

struct PeExportTable
{
    std::string moduleName;
    std::uint32_t ordinalBase = 0;
    std::vector<PeExport> entries; // named entries in the file's order, then ordinal-only ones
};

// The headers of a PE file (32-bit PE32 or 64-bit PE32+) and readers for the
// tables the program needs. It never owns the bytes: the caller keeps the file's
// bytes alive while the PeFile is used. Every offset, size and count taken from
// the file is checked against it, so a truncated or lying file gives an error
// naming the damaged place.
class PeFile
{
public:
    // Reads and checks the DOS stub, the PE signature, the file and optional
    // headers and the section table. Nothing else of the file is touched.
    [[nodiscard]] Status read(ByteView file);

    bool isValid() const { return m_valid; }
    bool is64Bit() const { return m_is64; }
    std::uint32_t headerOffset() const { return m_headerOffset; }
    std::uint16_t machine() const { return m_machine; }
    std::uint16_t characteristics() const { return m_characteristics; }
    std::uint16_t subsystem() const { return m_subsystem; }
    const std::vector<PeSection> &sections() const { return m_sections; }
    ByteView file() const { return m_file; }

    // An entry the optional header does not hold reads as address 0, size 0.
    PeDataDirectory dataDirectory(unsigned index) const;

    // The file offset of a relative virtual address: the first section whose
    // range (its virtual address plus the smaller of its virtual and raw sizes)
    // holds the address decides. Absent when no section holds it.
    std::optional<std::uint64_t> rvaToOffset(std::uint32_t rva) const;
    // The bytes of the file from `rva` to the end of the section that holds it
    // (and never past the end of the file); empty when no section holds it.
    ByteView rvaView(std::uint32_t rva) const;
    // A zero-ended 8-bit name at `rva`; absent when it does not lie in the file.
    std::optional<std::string> nameAt(std::uint32_t rva) const;

    // The names of the imported libraries, in the import table's order. The walk
    // ends at the zero entry, at a name that lies in no section, or where the
    // table leaves the file: what the system loader would see of it.
    std::vector<std::string> importedModuleNames() const;
    // The imported libraries with the names or ordinals imported from each.
    [[nodiscard]] Status readImports(std::vector<PeImportedModule> &modules) const;
    // The export table; an image without one gives an empty table and success.
    [[nodiscard]] Status readExports(PeExportTable &exports) const;
    bool hasExportTable() const { return dataDirectory(PeExportDirectory).address != 0; }

    // The data of a resource by numeric type: the entry with `nameId` when
    // present, else the first name; the first language.
    [[nodiscard]] Status findResource(std::uint32_t typeId, std::uint32_t nameId,
                                      ByteView &data) const;

    // Every resource of the file: each type, name and language with its data.
    // A file without resources gives an empty list and success; a damaged tree
    // fails with a text that names the damage.
    [[nodiscard]] Status readResources(std::vector<PeResource> &resources) const;

private:
    ByteView m_file;
    bool m_valid = false;
    bool m_is64 = false;
    std::uint32_t m_headerOffset = 0;
    std::uint16_t m_machine = 0;
    std::uint16_t m_characteristics = 0;
    std::uint16_t m_subsystem = 0;
    std::array<PeDataDirectory, PeDirectoryCount> m_directories{};
    std::vector<PeSection> m_sections;
};

} // namespace pm
