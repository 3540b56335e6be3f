#include "platform/SoftAssert.h"

#include <cstdio>

namespace pm {

void softAssertFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "pellmoor: assertion \"%s\" failed in %s:%d\n", condition, file, line);
}

} // namespace pm
