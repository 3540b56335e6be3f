#pragma once

#include "platform/Replaceable.h"

// For branches that cannot happen: logs file and line and lets the caller bail
// out, so a bug spoils one operation rather than the whole session.
//     PM_CHECK(index < size, return false);

namespace pm {

// Where a failed check is reported: the default writes one line on standard
// error; the tests install one that fails the running test.
class SoftAssertReport
{
public:
    virtual ~SoftAssertReport() = default;
    virtual void failed(const char *condition, const char *file, int line);
};

template <>
SoftAssertReport &defaultService<SoftAssertReport>();

void softAssertFailed(const char *condition, const char *file, int line);

} // namespace pm

#define PM_CHECK(cond, action)                                                  \
    if (cond) {                                                                 \
    } else {                                                                    \
        ::pm::softAssertFailed(#cond, __FILE__, __LINE__);                      \
        action;                                                                 \
    }                                                                           \
    do {                                                                        \
    } while (0)
