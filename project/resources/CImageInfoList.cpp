/*
 * Keeps a list of images keyed by path, ignoring case, together with kind.
 */
#include "project/resources/CImageInfoList.h"

#include "foundation/text/CaseFold.h"
#include "platform/Archive.h"

void CImageInfoList::AddImage(std::string_view path, std::int32_t kind, pm::HostPath file)
{
    // After "a.bmp" with kind 1, "A.BMP" with kind 1 is dropped along with its file, but kind 2
    // gets its own entry.
    if (path.empty() || Find(path, kind))
        return;
    auto image = std::make_unique<CImageInfo>();
    image->m_source = path;
    image->m_kind = kind;
    image->m_file = std::move(file);
    m_images.push_back(std::move(image));
}

CImageInfo *CImageInfoList::FindEntry(std::string_view path, std::int32_t kind) const
{
    for (const auto &image : m_images) {
        if (image->m_kind == kind && pm::equalsNoCase(image->m_source, path))
            return image.get();
    }
    return nullptr;
}

int CImageInfoList::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar.writeObjectList(m_images);
    } else {
        // Destroys the old entries, so pointers FindEntry gave out earlier are dead.
        m_images.clear();
        ar.readObjectList(m_images);
    }
    return 0;
}
