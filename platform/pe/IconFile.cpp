/*
 * Converts between two layouts of an icon: the standalone file, whose 16-byte entries locate each
 * image by byte offset, and the group resource, whose 14-byte entries hold a 16-bit resource
 * number instead. parseIconFile checks and copies the images out, buildIconGroup describes that
 * list as a group, and parseIconGroup reads the numbers back. The group holds no image bytes, so
 * the caller must store image i under the number firstId + i.
 */
#include "platform/pe/IconFile.h"

#include "platform/LittleEndian.h"

#include <cstdio>

namespace pm {

Status parseIconFile(ByteView file, std::vector<IconImage> &images)
{
    images.clear();
    if (!file.holds(0, 6))
        return Status::failure("The icon file is too short for an icon header.");
    if (*file.u16(0) != 0 || *file.u16(2) != 1)
        return Status::failure("The file is not an icon file.");
    const std::uint16_t count = *file.u16(4);
    if (count == 0)
        return Status::failure("The icon file holds no images.");
    // Once this holds, the fixed-offset reads of the entries below need no checks of their own.
    // Three images need bytes 6 to 53.
    if (!file.holds(6, 16ull * count))
        return Status::failure("The icon file's directory runs past the end of the file.");
    // Each image lies in the file, so together they take no more than it: a
    // directory that names the same bytes many times over would copy them so.
    std::uint64_t total = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t at = 6 + 16ull * i;
        const std::uint32_t size = *file.u32(at + 8);
        const std::uint32_t offset = *file.u32(at + 12);
        if (size == 0 || !file.holds(offset, size)) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "Image %u of the icon file lies outside the file.", i + 1u);
            return Status::failure(text);
        }
        // Added up before the copy: in a 1000-byte file two images of 600 bytes can each lie
        // inside it, but the second makes 1200 and is refused.
        total += size;
        if (total > file.size()) {
            images.clear();
            return Status::failure("The images of the icon file overlap.");
        }
        IconImage image;
        image.width = *file.u8(at);
        image.height = *file.u8(at + 1);
        image.colorCount = *file.u8(at + 2);
        image.planes = *file.u16(at + 4);
        image.bitCount = *file.u16(at + 6);
        image.data.assign(reinterpret_cast<const char *>(file.data() + offset), size);
        images.push_back(std::move(image));
    }
    return Status::success();
}

std::string buildIconGroup(const std::vector<IconImage> &images, std::uint16_t firstId)
{
    // The zero fill supplies the reserved header word and byte 3 of each entry, which are not
    // written below. Two images give 6 + 28 = 34 bytes.
    std::string group(6 + 14 * images.size(), '\0');
    putLe16(group, 2, 1);
    putLe16(group, 4, static_cast<std::uint16_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage &image = images[i];
        const std::size_t at = 6 + 14 * i;
        group[at] = static_cast<char>(image.width);
        group[at + 1] = static_cast<char>(image.height);
        group[at + 2] = static_cast<char>(image.colorCount);
        putLe16(group, at + 4, image.planes);
        putLe16(group, at + 6, image.bitCount);
        putLe32(group, at + 8, static_cast<std::uint32_t>(image.data.size()));
        // With firstId 5, three images get the numbers 5, 6 and 7.
        putLe16(group, at + 12, static_cast<std::uint16_t>(firstId + i));
    }
    return group;
}

Status parseIconGroup(ByteView group, std::vector<std::uint16_t> &iconIds)
{
    iconIds.clear();
    if (!group.holds(0, 6) || *group.u16(2) != 1)
        return Status::failure("The icon group resource is damaged.");
    const std::uint16_t count = *group.u16(4);
    if (!group.holds(6, 14ull * count))
        return Status::failure("The icon group resource names more icons than it holds.");
    // The number is the last field of an entry, so the second one is read at 6 + 14 + 12 = 32.
    for (std::uint16_t i = 0; i < count; ++i)
        iconIds.push_back(*group.u16(6 + 14ull * i + 12));
    return Status::success();
}

} // namespace pm
