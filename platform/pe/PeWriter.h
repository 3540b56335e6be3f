#pragma once

#include "platform/Status.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/PeResources.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// Alignments of the images the program writes.
inline constexpr std::uint32_t kPeFileAlignment = 0x200;
inline constexpr std::uint32_t kPeSectionAlignment = 0x1000;

struct PeImageSection
{
    std::string name; // at most 8 bytes
    std::uint32_t virtualAddress = 0;
    std::string bytes;
    std::uint32_t characteristics = 0;
};

// A small PE32 or PE32+ image: headers, sections at the addresses given (each
// a multiple of kPeSectionAlignment, ascending) and the data directories.
struct PeImage
{
    bool is64 = false;
    bool isDll = false;
    std::uint16_t subsystem = 2; // Windows GUI
    std::uint32_t entryPoint = 0x1000;
    std::vector<PeImageSection> sections;
    std::array<PeDataDirectory, PeDirectoryCount> directories{};

    // The address a section added now would get.
    std::uint32_t nextSectionAddress() const;
    // Adds a resource section built from `resources` at the next address and
    // points the resource directory at it; gives the section's index.
    std::size_t addResourceSection(const std::vector<PeResource> &resources,
                                   PeResourceSection *built = nullptr);
};

// Where the writer put the headers and sections, so a caller can find them again.
struct PeImageLayout
{
    std::uint32_t peOffset = 0;
    std::uint32_t optionalHeaderOffset = 0;
    std::uint32_t sectionTableOffset = 0;
    std::uint32_t dataDirectoryOffset = 0; // file offset of directory 0's address field
    std::vector<std::uint32_t> rawPointers; // each section's file offset
};

// The bytes of the image, with room for more section headers and its checksum set.
std::string writePeImage(const PeImage &image, PeImageLayout *layout = nullptr);

// The image checksum the system's loader compares for drivers and signed files.
std::uint32_t computePeChecksum(const std::string &file, std::uint32_t checksumOffset);

// Clears the certificate table entry of a PE file and drops the table's bytes
// when they lie at the end of the file; the checksum is made anew. `changed`
// tells whether anything was done.
[[nodiscard]] Status dropCertificateTable(std::string &file, bool *changed = nullptr);

// Rebuilds the resources of a PE file with `resources` in place of all it had.
// The new resource section is the last one: a last .rsrc is rewritten where it
// lies, otherwise a section is appended (this needs room for one more section
// header). Sizes, the resource directory and the checksum follow; the
// certificate table is dropped; an overlay after the last section is kept.
[[nodiscard]] Status replacePeResources(std::string &file,
                                        const std::vector<PeResource> &resources);

} // namespace pm
