/*
 * Reads a resource tree into a flat list and builds a section's bytes from such a list. Both
 * directions use the same shape: a directory of types, below it directories of names, below those
 * directories of languages, whose entries lead to 16-byte data entries. Offsets in the directories
 * count from the start of the tree, but a data entry holds a relative virtual address, so the
 * reader needs a function that fetches bytes and the builder needs the section's address. The
 * order set by resourceIdLess decides how the builder sorts types and names.
 */
#include "platform/pe/PeResources.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace pm {

namespace {

// The two flags are the same bit in different words of an entry: kSubdirectory belongs to the
// target, kNamed to the id.
constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint32_t kNamed = 0x80000000u;
// No sound file carries more resource data than this; a tree that claims more
// (data shared by many entries) is taken as damage.
constexpr std::uint64_t kMaxTotalData = 256ull << 20;

Status damagedAt(const char *what, std::uint64_t offset)
{
    char text[160];
    std::snprintf(text, sizeof text, "The resource directory is damaged: %s (byte %llu).", what,
                  static_cast<unsigned long long>(offset));
    return Status::failure(text);
}

// Holds what the recursion shares over a whole tree: the directories already seen and the bytes
// claimed so far. A reader therefore serves one tree only, and the function and list it refers to
// must outlive it.
class TreeReader
{
public:
    TreeReader(ByteView directory, const PeResourceData &dataAt, std::vector<PeResource> &out)
        : m_directory(directory), m_dataAt(dataAt), m_out(out)
    {
    }

    // Level 0 holds types, 1 names and 2 languages. The path carries the current type and name
    // down, to be copied into each resource found at level 2. Resources found before a failure
    // stay in the list.
    Status readLevel(std::uint32_t offset, int level, PeResource &path)
    {
        // Refusing a second visit stops loops, and also a tree that reuses one directory many
        // times to multiply its entries. A target of 0x80000000, for instance, leads back to the
        // root at offset 0 and fails here.
        if (!m_visited.insert(offset).second)
            return damagedAt("a directory is reached twice", offset);
        if (!m_directory.holds(offset, 16))
            return damagedAt("a directory lies outside the resources", offset);
        const std::uint32_t count =
            std::uint32_t(*m_directory.u16(offset + 12)) + *m_directory.u16(offset + 14);
        if (!m_directory.holds(offset + 16ull, 8ull * count))
            return damagedAt("a directory claims more entries than the resources hold", offset);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = offset + 16ull + 8ull * i;
            const std::uint32_t id = *m_directory.u32(at);
            const std::uint32_t target = *m_directory.u32(at + 4);
            PeResourceId key;
            if (id & kNamed) {
                const std::uint32_t nameAt = id & ~kNamed;
                // A name is a 16-bit count of UTF-16 units followed by the units, without an
                // ending zero: a count of 3 means 6 bytes from nameAt + 2.
                const std::optional<std::uint16_t> length = m_directory.u16(nameAt);
                if (!length || !m_directory.holds(nameAt + 2ull, 2ull * *length))
                    return damagedAt("a resource name lies outside the resources", nameAt);
                key = PeResourceId::fromName(std::string(
                    reinterpret_cast<const char *>(m_directory.data() + nameAt + 2), 2u * *length));
            } else {
                key = PeResourceId::fromNumber(id);
            }
            const bool isDirectory = (target & kSubdirectory) != 0;
            if (level < 2) {
                if (!isDirectory)
                    return damagedAt("a type or name entry holds data", at);
                (level == 0 ? path.type : path.name) = std::move(key);
                if (Status status = readLevel(target & ~kSubdirectory, level + 1, path);
                    !status.ok())
                    return status;
                continue;
            }
            if (isDirectory || key.named)
                return damagedAt("a language entry is not a data entry", at);
            if (!m_directory.holds(target, 16))
                return damagedAt("a data entry lies outside the resources", target);
            const std::uint32_t rva = *m_directory.u32(target);
            const std::uint32_t size = *m_directory.u32(target + 4);
            // Added before the data is fetched, so entries that share the same bytes count each
            // time. With 1 MiB per entry, the 257th is refused without being copied.
            m_total += size;
            if (m_total > kMaxTotalData)
                return damagedAt("the data entries claim more bytes than a file holds", target);
            const ByteView data = m_dataAt(rva, size);
            if (data.size() != size)
                return damagedAt("a resource's data lies outside the file", target);
            PeResource resource;
            resource.type = path.type;
            resource.name = path.name;
            resource.language = key.number;
            resource.codePage = *m_directory.u32(target + 8);
            resource.data.assign(reinterpret_cast<const char *>(data.data()), data.size());
            m_out.push_back(std::move(resource));
        }
        return Status::success();
    }

private:
    ByteView m_directory;
    const PeResourceData &m_dataAt;
    std::vector<PeResource> &m_out;
    std::set<std::uint32_t> m_visited;
    std::uint64_t m_total = 0;
};

std::size_t alignSize(std::size_t value, std::size_t alignment)
{
    // Rounds up to a multiple: 13 with alignment 8 gives 20 / 8 * 8 = 16, and 16 stays 16.
    return (value + alignment - 1) / alignment * alignment;
}

struct IdLess
{
    bool operator()(const PeResourceId &a, const PeResourceId &b) const
    {
        return resourceIdLess(a, b);
    }
};

} // namespace

// Puts names before numbers, numbers in ascending order, and a name before any longer one that
// starts with it. Named entries have to come first because a directory stores just two counts,
// named and numbered, with no mark where one group ends.
bool resourceIdLess(const PeResourceId &a, const PeResourceId &b)
{
    if (a.named != b.named)
        return a.named;
    if (!a.named)
        return a.number < b.number;
    // Compare UTF-16 units, not bytes: the low byte comes first in the file.
    const std::size_t units = std::min(a.nameUtf16.size(), b.nameUtf16.size()) / 2;
    for (std::size_t i = 0; i < units; ++i) {
        // Joins two bytes, low one first. The bytes FF 00 are unit 0x00FF and sort before 00 01,
        // which is 0x0100, though a comparison by bytes would say the opposite.
        const auto unit = [](const std::string &s, std::size_t at) {
            return static_cast<std::uint16_t>(static_cast<unsigned char>(s[2 * at]) |
                                              static_cast<unsigned char>(s[2 * at + 1]) << 8);
        };
        if (unit(a.nameUtf16, i) != unit(b.nameUtf16, i))
            return unit(a.nameUtf16, i) < unit(b.nameUtf16, i);
    }
    return a.nameUtf16.size() < b.nameUtf16.size();
}

Status readResourceTree(ByteView directory, const PeResourceData &dataAt,
                        std::vector<PeResource> &resources)
{
    resources.clear();
    TreeReader reader(directory, dataAt, resources);
    PeResource path;
    return reader.readLevel(0, 0, path);
}

// Works in two passes: the first adds up the room for tables, data entries and names, the second
// writes them at running positions within that room. The data is appended last, since nothing in
// the tree needs its position beforehand.
PeResourceSection buildResourceSection(const std::vector<PeResource> &resources,
                                       std::uint32_t sectionRva)
{
    // type -> name -> language -> index into `resources`
    using Languages = std::map<std::uint32_t, std::size_t>;
    using Names = std::map<PeResourceId, Languages, IdLess>;
    std::map<PeResourceId, Names, IdLess> tree;
    // Resources with the same type, name and language share one slot, so the last of them wins and
    // the earlier ones' data is not written.
    for (std::size_t i = 0; i < resources.size(); ++i)
        tree[resources[i].type][resources[i].name][resources[i].language] = i;

    // Sizes first: every directory table, then the data entries, the names and the data.
    std::size_t tables = 16 + 8 * tree.size();
    std::size_t leaves = 0;
    std::vector<const PeResourceId *> names;
    for (const auto &[type, namesOfType] : tree) {
        if (type.named)
            names.push_back(&type);
        tables += 16 + 8 * namesOfType.size();
        for (const auto &[name, languages] : namesOfType) {
            if (name.named)
                names.push_back(&name);
            tables += 16 + 8 * languages.size();
            leaves += languages.size();
        }
    }
    // With one numbered type, one name and one language, the three tables take 24 bytes each, the
    // data entry starts at 72 and the data at 88.
    const std::size_t entriesAt = tables;
    std::size_t namesAt = entriesAt + 16 * leaves;
    std::size_t end = namesAt;
    for (const PeResourceId *name : names)
        end += 2 + name->nameUtf16.size() / 2 * 2;

    PeResourceSection section;
    std::string &bytes = section.bytes;
    bytes.assign(end, '\0');
    section.dataOffsets.assign(resources.size(), 0);

    std::size_t nextTable = 0;
    std::size_t nextEntry = entriesAt;
    std::size_t nextName = namesAt;
    // Gives the id word of an entry. A name is written at the next free place and returned as its
    // offset with the high bit set; a number has that bit cleared, or it would be read as a name.
    const auto putName = [&](const PeResourceId &id) -> std::uint32_t {
        if (!id.named)
            return id.number & ~kNamed;
        const std::size_t at = nextName;
        const std::size_t units = id.nameUtf16.size() / 2;
        putLe16(bytes, at, static_cast<std::uint16_t>(units));
        bytes.replace(at + 2, 2 * units, id.nameUtf16, 0, 2 * units);
        nextName += 2 + 2 * units;
        return kNamed | static_cast<std::uint32_t>(at);
    };
    // A directory table with its entries' keys; the targets are filled in later.
    const auto putTable = [&](std::size_t namedCount, std::size_t count) {
        const std::size_t at = nextTable;
        putLe16(bytes, at + 12, static_cast<std::uint16_t>(namedCount));
        putLe16(bytes, at + 14, static_cast<std::uint16_t>(count - namedCount));
        nextTable += 16 + 8 * count;
        return at;
    };
    const auto namedCount = [](const auto &map) {
        return static_cast<std::size_t>(std::count_if(
            map.begin(), map.end(), [](const auto &item) { return item.first.named; }));
    };

    std::vector<std::pair<std::size_t, std::size_t>> leafEntries; // data entry offset, resource
    const std::size_t root = putTable(namedCount(tree), tree.size());
    std::size_t typeSlot = root + 16;
    for (const auto &[type, namesOfType] : tree) {
        // The child table is reserved before the parent's slot is filled, as the slot needs its
        // offset. Tables thus lie in the order of the walk: a type's table, then those of its
        // names, then the next type's.
        const std::size_t typeTable = putTable(namedCount(namesOfType), namesOfType.size());
        putLe32(bytes, typeSlot, putName(type));
        putLe32(bytes, typeSlot + 4, kSubdirectory | static_cast<std::uint32_t>(typeTable));
        typeSlot += 8;
        std::size_t nameSlot = typeTable + 16;
        for (const auto &[name, languages] : namesOfType) {
            const std::size_t nameTable = putTable(0, languages.size());
            putLe32(bytes, nameSlot, putName(name));
            putLe32(bytes, nameSlot + 4, kSubdirectory | static_cast<std::uint32_t>(nameTable));
            nameSlot += 8;
            std::size_t languageSlot = nameTable + 16;
            for (const auto &[language, index] : languages) {
                putLe32(bytes, languageSlot, language & ~kNamed);
                putLe32(bytes, languageSlot + 4, static_cast<std::uint32_t>(nextEntry));
                languageSlot += 8;
                leafEntries.emplace_back(nextEntry, index);
                nextEntry += 16;
            }
        }
    }

    std::map<std::size_t, std::uint32_t> placed; // resource index -> data offset
    // The data is appended here and may move the buffer, so entries are addressed by offset, not
    // by pointer. Each block starts at a multiple of 8.
    for (const auto &[entry, index] : leafEntries) {
        const PeResource &resource = resources[index];
        bytes.resize(alignSize(bytes.size(), 8), '\0');
        const std::size_t at = bytes.size();
        bytes += resource.data;
        placed[index] = static_cast<std::uint32_t>(at);
        // At sectionRva 0x5000, data at offset 88 gets the address 0x5058. The section must
        // therefore be placed at exactly the address given here.
        putLe32(bytes, entry, sectionRva + static_cast<std::uint32_t>(at));
        putLe32(bytes, entry + 4, static_cast<std::uint32_t>(resource.data.size()));
        putLe32(bytes, entry + 8, resource.codePage);
    }
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const PeResource &resource = resources[i];
        // Goes through the tree, not by i, so that duplicates get the offset of the one that was
        // kept: if resources 0 and 2 have the same ids, both report where the data of 2 lies.
        section.dataOffsets[i] = placed[tree[resource.type][resource.name][resource.language]];
    }
    return section;
}

} // namespace pm
