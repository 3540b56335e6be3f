#pragma once

#include "platform/MemoryFile.h"

class CBuildConfig;

namespace pm {

// Keeps a configuration's binary image while a build runs and reads it back
// when the build has ended: what the build changed in the configuration (a
// segment size it raised) is undone on every path out of the build. Without
// a configuration it keeps nothing.
class BuildConfigSnapshot
{
public:
    explicit BuildConfigSnapshot(CBuildConfig *config);
    ~BuildConfigSnapshot() { restore(); }
    BuildConfigSnapshot(const BuildConfigSnapshot &) = delete;
    BuildConfigSnapshot &operator=(const BuildConfigSnapshot &) = delete;

    // Reads the image back (once; later calls do nothing).
    void restore();

private:
    CBuildConfig *m_config;
    MemoryFile m_image{0x8000};
};

} // namespace pm
