/*
 * Hands a failed check to the current reporter and returns, so the check's own action then runs.
 */
#include "platform/SoftAssert.h"

#include <cstdio>

namespace pm {

void SoftAssertReport::failed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "pellmoor: assertion \"%s\" failed in %s:%d\n", condition, file, line);
}

template <>
SoftAssertReport &defaultService<SoftAssertReport>()
{
    // Built on the first call, so it depends on no initialization order between source files.
    static SoftAssertReport toStandardError;
    return toStandardError;
}

void softAssertFailed(const char *condition, const char *file, int line)
{
    Replaceable<SoftAssertReport>::current().failed(condition, file, line);
}

} // namespace pm
