#pragma once

#include "platform/Status.h"
#include "platform/ByteView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// Resource types the program reads or writes.
enum PeResourceType : std::uint32_t {
    PeIconResource = 3,
    PeIconGroupResource = 14,
    PeVersionResourceType = 16,
    PeManifestResource = 24,
};

// A resource's type or name: a number, or a name kept in the file's UTF-16LE form.
struct PeResourceId
{
    bool named = false;
    std::uint32_t number = 0;
    std::string nameUtf16;

    static PeResourceId fromNumber(std::uint32_t number) { return {false, number, {}}; }
    static PeResourceId fromName(std::string nameUtf16) { return {true, 0, std::move(nameUtf16)}; }
    bool is(std::uint32_t value) const { return !named && number == value; }
    friend bool operator==(const PeResourceId &, const PeResourceId &) = default;
};

// Named entries sort first, by their UTF-16 units, then numbers ascending: the
// order a resource directory keeps its entries in.
bool resourceIdLess(const PeResourceId &a, const PeResourceId &b);

// One resource: a leaf of the type / name / language tree, with its data.
struct PeResource
{
    PeResourceId type;
    PeResourceId name;
    std::uint32_t language = 0;
    std::uint32_t codePage = 0;
    std::string data;
};

// Gives the bytes of a resource's data from its address and size; an empty
// view when they do not lie in the file.
using PeResourceData = std::function<ByteView(std::uint32_t rva, std::uint32_t size)>;

// Walks a whole resource directory (`directory` starts at its root): every
// type, every name and every language, in the file's order. Damage anywhere
// (an entry outside the directory, a subdirectory met twice, a tree deeper
// than three levels, data outside the file) fails with a text that names it.
[[nodiscard]] Status readResourceTree(ByteView directory, const PeResourceData &dataAt,
                                      std::vector<PeResource> &resources);

// The bytes of a resource section that lies at `sectionRva`: the directories,
// the data entries, the names and the data (each aligned to 8). A later entry
// with the same type, name and language replaces an earlier one.
struct PeResourceSection
{
    std::string bytes;
    // Where each resource's data lies in `bytes`, in the order of `resources`
    // (a replaced duplicate gives the offset of the one that replaced it).
    std::vector<std::uint32_t> dataOffsets;
};
PeResourceSection buildResourceSection(const std::vector<PeResource> &resources,
                                       std::uint32_t sectionRva);

} // namespace pm
