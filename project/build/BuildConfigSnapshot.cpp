/*
 * Saves a build configuration through its own Serialize and later loads the image into the same
 * object, which must therefore outlive the snapshot.
 */
#include "project/build/BuildConfigSnapshot.h"

#include "project/build/CBuildConfig.h"

#include "platform/Archive.h"
#include "platform/SoftAssert.h"

namespace pm {

BuildConfigSnapshot::BuildConfigSnapshot(CBuildConfig *config) : m_config(config)
{
    if (m_config == nullptr)
        return;
    Archive ar(m_image, Archive::Store);
    m_config->Serialize(ar);
}

void BuildConfigSnapshot::restore()
{
    if (m_config == nullptr)
        return;
    m_image.seekToBegin();
    Archive ar(m_image, Archive::Load);
    m_config->Serialize(ar);
    PM_CHECK(ar.ok(), {});
    // Makes the destructor's call do nothing after an explicit restore.
    m_config = nullptr;
}

} // namespace pm
